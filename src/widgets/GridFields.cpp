/*
 * Describes a statement's result by preparing it as a subquery and reading SQLite's column
 * metadata into parallel per-field lists and two name indexes. describe clears everything first,
 * so a failed prepare leaves no fields. indexOf consults the exact spelling before the lower-case
 * index.
 */
#include "widgets/GridFields.h"

#include "storage/RawStatement.h"
#include "storage/SqlText.h"

void GridFields::clear()
{
    m_names.clear();
    m_real.clear();
    m_binary.clear();
    m_lowerIndex.clear();
    m_exactIndex.clear();
}

int GridFields::indexOf(const QString &field) const
{
    // Exact spelling wins, so fields "Id" and "ID" stay apart. Only when there is no exact match
    // does the first case-insensitive match stand in.
    const auto exact = m_exactIndex.constFind(field);
    if (exact != m_exactIndex.constEnd())
        return *exact;
    return m_lowerIndex.value(field.toLower(), -1);
}

QString GridFields::quoted(int field) const
{
    return QuotedSqlName(m_names.value(field));
}

bool GridFields::describe(
    const Sql &statement, const QString &keyField, QList<int> *candidates, QString *error)
{
    clear();
    RawStatement st;
    // Preparing alone is enough: SQLite knows column names, declared types and origins without
    // stepping the statement.
    if (!st.prepare(Sql("Select * From (") + statement + Sql(")"), error))
        return false;
    sqlite3_stmt *s = st.handle();
    const int n = st.columnCount();
    QHash<QString, int> seen;
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
        m_names.append(name);
        const QByteArray declared = QByteArray(sqlite3_column_decltype(s, c)).toUpper();
        // Example: "DOUBLE PRECISION" and "FLOAT8" count as real. An expression column has no
        // declared type, so it does not.
        m_real.append(declared.contains("REAL") || declared.contains("FLOA") || declared.contains("DOUB"));
        if (!m_exactIndex.contains(name))
            m_exactIndex.insert(name, c);
        const QString key = name.toLower();
        if (!m_lowerIndex.contains(key))
            m_lowerIndex.insert(key, c);
        seen[key] += 1;

        bool binary = true;
        bool rowKey = false;
        const char *database = sqlite3_column_database_name(s, c);
        const char *table = sqlite3_column_table_name(s, c);
        const char *origin = sqlite3_column_origin_name(s, c);
        // Expression columns have no origin table, so they keep the byte comparison default and
        // never become row-key candidates.
        if (database && table && origin) {
            const char *type = nullptr;
            const char *collation = nullptr;
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            if (sqlite3_table_column_metadata(st.db(), database, table, origin, &type, &collation, &notNull,
                    &primaryKey, &autoIncrement)
                == SQLITE_OK) {
                binary = !collation || qstricmp(collation, "BINARY") == 0;
                // Only a declared INTEGER PRIMARY KEY counts, the column SQLite keeps as the
                // rowid.
                rowKey = primaryKey && type && qstricmp(type, "INTEGER") == 0;
            }
        }
        m_binary.append(binary);
        // With no keyField, at most four candidates are gathered, in column order.
        if (keyField.isEmpty() && rowKey && candidates->size() < 4)
            candidates->append(c);
    }
    if (!keyField.isEmpty()) {
        candidates->clear();
        const int f = indexOf(keyField);
        if (f >= 0)
            candidates->append(f);
    }
    // Example: a join of two tables that each have an "id" key gives two "id" fields. seen counts
    // 2 for "id", so neither stays a candidate, and keyField does not either when it names "id".
    candidates->removeIf([&](int c) { return seen.value(m_names[c].toLower()) > 1; });
    return true;
}
