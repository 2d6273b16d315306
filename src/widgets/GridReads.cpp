/*
 * Each read wraps the caller's statement as a subquery, "Select * From (…)", so its text is used
 * unchanged and the limit, filter or aggregate is applied outside it. Blocks are paged by Limit
 * and Offset in the statement's order. Key reads fetch through an In list and restore the order of
 * the keys with a hash. Leading rows stop one row past the limit, and aggregates come back in a
 * single row.
 */
#include "widgets/GridReads.h"

#include "storage/RawStatement.h"
#include "storage/SqlText.h"
#include "widgets/GridSums.h"

#include <QHash>

bool ReadBlockAt(const Sql &statement, int number, int blockSize, GridRowList *rows, QString *error)
{
    const Sql sql = Sql("Select * From (") + statement + Sql(") Limit ") + Sql::value(blockSize)
        + Sql(" Offset ") + Sql::value(qint64(number) * blockSize);
    RawStatement st;
    rows->reserve(blockSize);
    return st.prepare(sql, error) && ReadAllRows(st, rows, error);
}

bool ReadRowsByKey(const Sql &unordered, const GridFields &fields, int keyField,
    const std::vector<qint64> &keys, GridRowList *rows, QString *error)
{
    // One placeholder per key, with the keys bound by prepare; three keys give "?,?,?".
    QString marks;
    marks.reserve(keys.size() * 2);
    for (size_t i = 0; i < keys.size(); ++i)
        marks += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    const Sql sql = Sql("Select * From (") + unordered
        + Sql(QStringLiteral(") Where %1 In (%2)").arg(fields.quoted(keyField), marks));
    RawStatement st;
    if (!st.prepare(sql, error, keys))
        return false;
    GridRowList found;
    found.reserve(qsizetype(keys.size()));
    if (!ReadAllRows(st, &found, error))
        return false;
    // The rows come in the order SQLite finds them; put each at its key's place.
    QHash<qint64, qsizetype> place;
    place.reserve(qsizetype(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        place.insert(keys[i], qsizetype(i));
    *rows = GridRowList(qsizetype(keys.size()));
    for (QVariantList &row : found) {
        // A returned row whose key is not among the keys is dropped.
        const auto it = place.constFind(row.value(keyField).toLongLong());
        if (it != place.constEnd())
            (*rows)[*it] = std::move(row);
    }
    return true;
}

bool ReadLeadingRows(const Sql &statement, const GridFields &fields, int limit, const QStringList &sumFields,
    GridRowList *rows, bool *whole, std::vector<QVariant> *sums, QString *error)
{
    RawStatement st;
    if (!st.prepare(Sql("Select * From (") + statement + Sql(")"), error))
        return false;
    // A sum field missing from fields gets index -1 and is skipped below, so its sum stays null.
    QList<int> summedFields;
    for (const QString &f : sumFields)
        summedFields.append(fields.indexOf(f));
    std::vector<SumOfColumn> summed(size_t(sumFields.size()));
    const int n = st.columnCount();
    *whole = false;
    // The loop runs while at most limit rows are held, so it reads up to limit + 1 rows (101 for a
    // limit of 100); that extra row is what leaves *whole false. Rows are appended to whatever
    // *rows already holds.
    while (rows->size() <= limit) {
        if (!st.next()) {
            if (!st.finished(error))
                return false;
            *whole = true;
            break;
        }
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(st.value(c));
        rows->append(std::move(row));
        for (size_t i = 0; i < summed.size(); ++i) {
            if (summedFields[qsizetype(i)] >= 0)
                summed[i].add(st.handle(), summedFields[qsizetype(i)]);
        }
    }
    // A cut-off read leaves *sums as it was, because the rows read do not cover the whole result.
    if (!*whole)
        return true;
    sums->clear();
    for (const SumOfColumn &s : summed)
        sums->push_back(s.result());
    return true;
}

bool ReadAggregates(const Sql &unordered, int *count, const QStringList &sumFields,
    std::vector<QVariant> *sums, QString *error)
{
    sums->clear();
    // With nothing to count or sum, no statement runs and *sums stays empty.
    if (!count && sumFields.isEmpty())
        return true;
    // Count(*) is column 0 even when count is null, so the sums are read from column 1 on.
    Sql sql("Select Count(*)");
    for (const QString &f : sumFields)
        sql += Sql(QStringLiteral(", Sum(%1)").arg(QuotedSqlName(f)));
    sql += Sql(" From (") + unordered + Sql(")");
    RawStatement st;
    if (!st.prepare(sql, error))
        return false;
    // An aggregate without Group By returns one row; no row is treated as failure, with *error set
    // by finished when it has one.
    if (!st.next())
        return st.finished(error) && false;
    if (count)
        *count = int(sqlite3_column_int64(st.handle(), 0));
    for (int i = 0; i < sumFields.size(); ++i)
        sums->push_back(st.value(i + 1));
    st.finish();
    return true;
}
