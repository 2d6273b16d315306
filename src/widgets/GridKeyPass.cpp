/*
 * Reads a grid's row keys and sums in one pass over the result. ReadGridKeys first tries a sorted
 * pass planned from a simple order over the unordered statement. Failing that, it falls back to
 * orderedKeyPass, which selects the candidate key columns and sum fields from the ordered
 * statement and collects each candidate's keys in row order. NarrowKeyCandidates can drop
 * candidates beforehand by sampling rows for non-integer or repeated values.
 */
#include "widgets/GridKeyPass.h"

#include "storage/RawStatement.h"
#include "storage/SqlText.h"
#include "widgets/GridSort.h"
#include "widgets/GridSums.h"

#include <QSet>

namespace {

// The statement's own order, whatever it is: SQLite sorts, the keys come in order.
bool orderedKeyPass(const GridFields &fields, const Sql &statement, const QList<int> &candidates,
    const QStringList &sums, GridPass &pass, QString *error)
{
    // Column layout: the candidates sit at 0 to n-1 and the sums after them from n, which the
    // reading loop relies on.
    QStringList selected;
    for (int c : candidates)
        selected.append(fields.quoted(c));
    // Sum fields arrive as names and are quoted here; candidates are field indexes that fields
    // quotes.
    for (const QString &f : sums)
        selected.append(QuotedSqlName(f));
    const Sql sql = Sql(QStringLiteral("Select %1 From (").arg(selected.join(QLatin1String(", "))))
        + statement + Sql(")");
    RawStatement st;
    if (!st.prepare(sql, error))
        return false;
    sqlite3_stmt *s = st.handle();
    const int n = int(candidates.size());
    pass.keys.assign(n, {});
    // A candidate stays valid only while every row holds an integer. One text, real or null value
    // rules it out.
    pass.valid.assign(n, true);
    std::vector<SumOfColumn> sum(sums.size());
    while (st.next()) {
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
                pass.keys[c].push_back(sqlite3_column_int64(s, c));
            else
                pass.valid[c] = false;
        }
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i].add(s, n + int(i));
        ++pass.rows;
    }
    if (!st.finished(error))
        return false;
    for (const SumOfColumn &s : sum)
        pass.sums.push_back(s.result());
    // choose sets pass.chosen, which ReadGridKeys reads as a position in candidates, negative for
    // none.
    pass.choose();
    return true;
}

} // namespace

QList<int> NarrowKeyCandidates(const GridFields &fields, const Sql &unordered, const QList<int> &candidates)
{
    // With zero or one candidate there is nothing to choose between, so no query runs.
    if (candidates.size() < 2)
        return candidates;
    QStringList selected;
    for (int c : candidates)
        selected.append(fields.quoted(c));
    RawStatement st;
    // Only the first 1000 rows are sampled, so a candidate whose value repeats later still passes.
    // A failed prepare keeps every candidate.
    if (!st.prepare(Sql(QStringLiteral("Select %1 From (").arg(selected.join(QLatin1String(", "))))
                + unordered + Sql(") Limit 1000"),
            nullptr))
        return candidates;
    std::vector<QSet<qint64>> seen(candidates.size());
    std::vector<bool> keep(candidates.size(), true);
    while (st.next()) {
        for (size_t c = 0; c < seen.size(); ++c) {
            if (!keep[c])
                continue;
            const qint64 v = sqlite3_column_int64(st.handle(), int(c));
            // A non-integer value, or a value repeated within the sample, rules the candidate out
            // for the rest of the sample.
            if (sqlite3_column_type(st.handle(), int(c)) != SQLITE_INTEGER || seen[c].contains(v))
                keep[c] = false;
            else
                seen[c].insert(v);
        }
    }
    // A failed read keeps every candidate rather than trusting a partial sample; the result may
    // otherwise be empty.
    if (!st.finished(nullptr))
        return candidates;
    QList<int> kept;
    for (size_t c = 0; c < keep.size(); ++c) {
        if (keep[c])
            kept.append(candidates[qsizetype(c)]);
    }
    return kept;
}

bool ReadGridKeys(const GridFields &fields, const Sql &statement, const Sql &unordered,
    const QList<int> &candidates, const QStringList &sums, qsizetype expectedRows, GridKeys *out,
    QString *error)
{
    *out = GridKeys();
    GridPass pass;
    std::vector<qint64> ordered;
    PassResult sorted = PassResult::NotApplicable;
    QList<OrderTerm> order;
    SortedPassPlan plan;
    // The sorted pass is tried only when the statement's order is simple and a plan exists;
    // expectedRows is passed through to it.
    if (SimpleOrder(statement, &order) && PlanSortedPass(fields, candidates, order, sums, &plan))
        sorted = RunSortedPass(plan, unordered, expectedRows, pass, &ordered, error);
    // Failed ends the read and NotApplicable falls back. Any other result keeps the sorted pass's
    // keys in ordered.
    if (sorted == PassResult::Failed)
        return false;
    if (sorted == PassResult::NotApplicable) {
        // Reset so that nothing from a sorted pass that declined carries into the fallback.
        pass = GridPass();
        ordered.clear();
        if (!orderedKeyPass(fields, statement, candidates, sums, pass, error))
            return false;
        if (pass.chosen >= 0)
            ordered = std::move(pass.keys[size_t(pass.chosen)]);
    }
    out->rows = pass.rows;
    out->sums = std::move(pass.sums);
    // Resized to one sum per requested field, so callers can index sums by position.
    out->sums.resize(size_t(sums.size()));
    // Without a chosen key, keyField and keys keep the defaults of GridKeys().
    if (pass.chosen >= 0) {
        out->keyField = candidates[pass.chosen];
        out->keys = std::move(ordered);
    }
    return true;
}
