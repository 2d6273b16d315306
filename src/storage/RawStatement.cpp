/*
 * Runs statements straight on the SQLite handle behind the shared QtSql connection. A caller calls
 * prepare, loops on next, reads value for each column, and then calls finished to tell the end of
 * the rows from a failure. Every error path stores a message through setError and finalizes the
 * statement, so a failed RawStatement holds no statement. ReadAllRows runs this loop and collects
 * each row as a list of values.
 */
#include "storage/RawStatement.h"

#include "storage/ShareDM.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace {

// Always returns false, so callers can return its result directly.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

sqlite3 *SharedSqliteHandle()
{
    if (!ShareDataModule || !ShareDataModule->isConnected())
        return nullptr;
    return SqliteHandleOf(ShareDataModule->connection());
}

// For the QSQLITE driver, handle() holds a sqlite3* whose type name is "sqlite3*". Any other
// driver or type gives null here instead of a bad cast.
sqlite3 *SqliteHandleOf(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool RawStatement::prepare(const Sql &sql, QString *error, const std::vector<qint64> &extra)
{
    // Any statement prepared earlier is finalized first, so one RawStatement can be prepared
    // again.
    finish();
    m_db = SharedSqliteHandle();
    if (!m_db)
        return setError(error, QStringLiteral("no database is open"));
    const QByteArray text = sql.text().toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        return dbError(error);
    // SQLite gives no statement, without an error, when the text is empty or only a comment.
    if (!m_stmt)
        return setError(error, QStringLiteral("no statement to run"));
    // Parameters are numbered from 1: the Sql values first, then extra. For example, two values
    // and extra {5} bind 5 at position 3.
    int at = 1;
    for (const QVariant &v : sql.values()) {
        if (bind(at++, v) != SQLITE_OK)
            return dbError(error);
    }
    for (qint64 v : extra) {
        if (sqlite3_bind_int64(m_stmt, at++, v) != SQLITE_OK)
            return dbError(error);
    }
    return true;
}

bool RawStatement::finished(QString *error)
{
    // m_rc is the code from the last next(). Only SQLITE_DONE counts as success; an error code, or
    // SQLITE_ROW when rows are left unread, is reported through dbError.
    if (m_rc == SQLITE_DONE) {
        finish();
        return true;
    }
    return dbError(error);
}

QVariant RawStatement::value(int c) const
{
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, c));
    case SQLITE_NULL:
        // SQL NULL becomes a null QVariant of type QString, so isNull() is true and the variant
        // still has a type.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, c));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, c));
    }
    // This covers SQLITE_TEXT. The byte count is read after the text call, so it is the length of
    // the UTF-8 form.
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, c));
    }
    }
}

int RawStatement::bind(int at, const QVariant &v)
{
    // A null QVariant of any type binds SQL NULL. Bool binds as the integer 0 or 1.
    if (v.isNull())
        return sqlite3_bind_null(m_stmt, at);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(m_stmt, at, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(m_stmt, at, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is gone when
        // bind returns.
        return sqlite3_bind_blob(m_stmt, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text(m_stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

bool RawStatement::dbError(QString *error)
{
    // The message is read before finish(), while the handle still holds it.
    const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    finish();
    return setError(error, text.isEmpty() ? QStringLiteral("the statement failed") : text);
}

// Rows are added after any already in rows, which is not cleared. The column count is read once,
// before the first step.
bool ReadAllRows(RawStatement &st, QList<QVariantList> *rows, QString *error)
{
    const int n = st.columnCount();
    while (st.next()) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(st.value(c));
        rows->append(std::move(row));
    }
    return st.finished(error);
}
