#pragma once

// Statements run on the shared connection's own SQLite handle, for code that reads every row
// of a large result: QtSql's cost per row would be most of such a pass.

#include "storage/Sql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sqlite3.h>
#include <vector>

class QSqlDatabase;

// The SQLite handle of an open connection, or null.
sqlite3 *SqliteHandleOf(const QSqlDatabase &db);
// The SQLite handle of the shared connection, or null when no ledger is open.
sqlite3 *SharedSqliteHandle();

// One statement on the shared connection, finalized when it goes out of scope, so that none
// outlives the call that runs it.
class RawStatement
{
public:
    RawStatement() = default;
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;
    ~RawStatement() { finish(); }

    // Prepares sql and binds its values, then the extra integers after them.
    bool prepare(const Sql &sql, QString *error, const std::vector<qint64> &extra = {});
    bool next()
    {
        m_rc = sqlite3_step(m_stmt);
        return m_rc == SQLITE_ROW;
    }
    // After next() gave false: whether the statement ran to its end.
    bool finished(QString *error);
    void finish()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    sqlite3_stmt *handle() const { return m_stmt; }
    sqlite3 *db() const { return m_db; }
    int columnCount() const { return sqlite3_column_count(m_stmt); }

    // A column of the current row as QtSql would give it.
    QVariant value(int column) const;

private:
    int bind(int at, const QVariant &v);
    bool dbError(QString *error);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// Every remaining row of the statement, each with all its columns.
bool ReadAllRows(RawStatement &statement, QList<QVariantList> *rows, QString *error);
