#include "widgets/GridSort.h"

#include "storage/Collation.h"
#include "storage/RawStatement.h"
#include "storage/SqlText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Distinct texts of a pass, each stored once; their ranks in byte order (SQL's BINARY
// collating sequence over UTF-8) replace them in the rows to be sorted.
class TextDictionary
{
public:
    static constexpr quint32 Full = 0xffffffffu;
    static constexpr size_t MaxTexts = 250000;

    // The text's id (1, 2, …), or Full when there are too many distinct texts; *stored is the
    // dictionary's own copy.
    quint32 idOf(std::string_view text, std::string_view *stored)
    {
        const auto it = ids.find(text);
        if (it != ids.end()) {
            *stored = it->first;
            return it->second;
        }
        if (ids.size() >= MaxTexts)
            return Full;
        *stored = store(text);
        const quint32 id = quint32(ids.size() + 1);
        ids.emplace(*stored, id);
        return id;
    }
    // rank[id] for every id handed out, in the pinyin order of storage/Collation.h when
    // pinyin, else in byte order.
    std::vector<quint32> ranks(bool pinyin) const
    {
        if (pinyin)
            return pinyinRanks();
        std::vector<std::pair<std::string_view, quint32>> sorted(ids.cbegin(), ids.cend());
        std::sort(sorted.begin(), sorted.end());
        std::vector<quint32> rank(ids.size() + 1, 0);
        for (size_t r = 0; r < sorted.size(); ++r)
            rank[sorted[r].second] = quint32(r + 1);
        return rank;
    }

private:
    std::vector<quint32> pinyinRanks() const
    {
        QList<QString> decoded;
        std::vector<quint32> idAt;
        decoded.reserve(qsizetype(ids.size()));
        idAt.reserve(ids.size());
        for (const auto &[text, id] : ids) {
            decoded.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
            idAt.push_back(id);
        }
        const std::vector<int> order = Collation::PinyinOrder(decoded);
        std::vector<quint32> rank(ids.size() + 1, 0);
        for (size_t r = 0; r < order.size(); ++r)
            rank[idAt[size_t(order[r])]] = quint32(r + 1);
        return rank;
    }

    std::string_view store(std::string_view text)
    {
        char *at = nullptr;
        if (text.size() > ChunkSize / 4) {
            // A long text gets a piece of its own.
            chunks.push_back(std::make_unique<char[]>(text.size()));
            at = chunks.back().get();
        } else {
            if (!current || used + text.size() > ChunkSize) {
                chunks.push_back(std::make_unique<char[]>(ChunkSize));
                current = chunks.back().get();
                used = 0;
            }
            at = current + used;
            used += text.size();
        }
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        return std::string_view(at, text.size());
    }

    static constexpr size_t ChunkSize = 1 << 20;
    std::unordered_map<std::string_view, quint32> ids;
    std::vector<std::unique_ptr<char[]>> chunks;
    char *current = nullptr;
    size_t used = 0;
};

// A number as an unsigned integer in the same order (null, 0, stays below every number).
quint64 orderedNumber(double d)
{
    if (d == 0)
        d = 0; // -0 sorts as 0
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
}

quint64 orderedKey(qint64 key)
{
    return quint64(key) ^ (quint64(1) << 63);
}

qint64 keyOfOrdered(quint64 value)
{
    return qint64(value ^ (quint64(1) << 63));
}

struct SortColumn {
    int slot = 0;
    bool descending = false;
};

template<int Width> struct SortRow {
    quint64 v[Width];
};

// The rows of a sorted pass reach this through an aggregate function of the pass's statement:
// SQLite then hands over each row as it does to Sum(), without returning it from a step.
class RowCollector
{
public:
    virtual ~RowCollector() = default;
    // False stops the pass (the rows cannot be sorted here).
    virtual bool add(int argc, sqlite3_value **argv) = 0;

    // Runs "Select <function>(columns) From (source)" with this collector behind the function.
    PassResult run(const QStringList &columns, const Sql &source, QString *error)
    {
        sqlite3 *db = SharedSqliteHandle();
        if (!db) {
            if (error)
                *error = QStringLiteral("no database is open");
            return PassResult::Failed;
        }
        static const char *const Name = "quill_grid_rows";
        if (sqlite3_create_function_v2(
                db, Name, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, nullptr, &step, &final, nullptr)
            != SQLITE_OK)
            return PassResult::NotApplicable;
        stopped = false;
        RawStatement st;
        const Sql sql = Sql(QStringLiteral("Select %1(%2) From (")
                                .arg(QLatin1String(Name), columns.join(QLatin1String(", "))))
            + source + Sql(")");
        bool ok = st.prepare(sql, error);
        if (ok) {
            while (st.next()) { }
            ok = st.finished(error);
        }
        st.finish();
        sqlite3_create_function_v2(db, Name, -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (stopped)
            return PassResult::NotApplicable;
        return ok ? PassResult::Done : PassResult::Failed;
    }

private:
    static void step(sqlite3_context *context, int argc, sqlite3_value **argv)
    {
        auto *self = static_cast<RowCollector *>(sqlite3_user_data(context));
        if (!self->stopped && !self->add(argc, argv)) {
            self->stopped = true;
            sqlite3_result_error(context, "stopped", -1);
        }
    }
    static void final(sqlite3_context *context) { sqlite3_result_null(context); }

    bool stopped = false;
};

// Rows of Width slots: the candidate keys, then the order terms that are not candidates.
template<int Width> class SortCollector : public RowCollector
{
public:
    SortCollector(int candidates, const QList<int> &termSlots, const QList<bool> &termIsCandidate,
        int sumColumns, qsizetype expectedRows)
        : candidates(candidates),
          termSlots(termSlots),
          termIsCandidate(termIsCandidate),
          termKind(termSlots.size(), 0),
          lastText(termSlots.size()),
          lastId(termSlots.size(), 0),
          sums(sumColumns),
          valid(candidates, true)
    {
        rows.reserve(size_t(qMax<qsizetype>(expectedRows, 0)));
    }

    bool add(int, sqlite3_value **argv) override
    {
        // 2^53: larger whole numbers lose digits as doubles. Compared as integers: 2^53 + 1 as a
        // double is 2^53 again, and would sort as its equal.
        constexpr qint64 Exact = qint64(1) << 53;
        SortRow<Width> row {};
        int column = 0;
        for (int c = 0; c < candidates; ++c, ++column) {
            if (sqlite3_value_type(argv[column]) == SQLITE_INTEGER)
                row.v[c] = orderedKey(sqlite3_value_int64(argv[column]));
            else
                valid[c] = false;
        }
        for (int t = 0; t < termSlots.size(); ++t) {
            if (termIsCandidate[t])
                continue;
            sqlite3_value *v = argv[column++];
            const int slot = termSlots[t];
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                row.v[slot] = 0;
                break;
            case SQLITE_INTEGER: {
                const qint64 w = sqlite3_value_int64(v);
                if (termKind[t] == 2 || w > Exact || w < -Exact)
                    return false;
                termKind[t] = 1;
                row.v[slot] = orderedNumber(double(w));
                break;
            }
            case SQLITE_FLOAT:
                if (termKind[t] == 2)
                    return false;
                termKind[t] = 1;
                row.v[slot] = orderedNumber(sqlite3_value_double(v));
                break;
            case SQLITE_TEXT: {
                if (termKind[t] == 1)
                    return false;
                termKind[t] = 2;
                const std::string_view text(
                    reinterpret_cast<const char *>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
                // Neighbouring rows often share the text (a day, an account).
                if (lastId[t] == 0 || text != lastText[t]) {
                    lastId[t] = texts.idOf(text, &lastText[t]);
                    if (lastId[t] == TextDictionary::Full)
                        return false;
                }
                row.v[slot] = lastId[t];
                break;
            }
            default:
                return false;
            }
        }
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i].add(argv[column + int(i)]);
        rows.push_back(row);
        return true;
    }

    // Chooses the key, sorts the rows by the order terms and hands back the ordered keys.
    void finish(const QList<bool> &termDescending, const QList<bool> &termPinyin, GridPass &pass,
        std::vector<qint64> *ordered)
    {
        pass.rows = qint64(rows.size());
        pass.sums.clear();
        for (size_t i = 0; i < sums.size(); ++i)
            pass.sums.push_back(sums[i].result());
        pass.valid = valid;
        pass.keys.assign(candidates, {});
        pass.chosen = -1;
        for (int c = 0; c < candidates && pass.chosen < 0; ++c) {
            if (!valid[c])
                continue;
            std::vector<qint64> keys;
            keys.reserve(rows.size());
            for (const SortRow<Width> &r : rows)
                keys.push_back(keyOfOrdered(r.v[c]));
            if (AllDistinct(keys))
                pass.chosen = c;
        }
        if (pass.chosen < 0)
            return;
        // Texts' ids become their ranks, in the order of each term's collating sequence.
        std::vector<quint32> rankOf[2];
        for (int t = 0; t < termSlots.size(); ++t) {
            if (termKind[t] != 2)
                continue;
            std::vector<quint32> &rank = rankOf[termPinyin[t] ? 1 : 0];
            if (rank.empty())
                rank = texts.ranks(termPinyin[t]);
        }
        for (int t = 0; t < termSlots.size(); ++t) {
            if (termKind[t] != 2)
                continue;
            const std::vector<quint32> &rank = rankOf[termPinyin[t] ? 1 : 0];
            const int slot = termSlots[t];
            for (SortRow<Width> &r : rows)
                if (r.v[slot] != 0)
                    r.v[slot] = rank[r.v[slot]];
        }
        // The terms up to the key itself decide; the key breaks every remaining tie.
        std::array<SortColumn, Width + 1> sortBy {};
        int columns = 0;
        bool keyDecides = false;
        for (int t = 0; t < termSlots.size() && !keyDecides; ++t) {
            sortBy[columns++] = {termSlots[t], termDescending[t]};
            keyDecides = termIsCandidate[t] && termSlots[t] == pass.chosen;
        }
        if (!keyDecides)
            sortBy[columns++] = {pass.chosen, false};
        const auto less = [&sortBy, columns](const SortRow<Width> &a, const SortRow<Width> &b) {
            for (int i = 0; i < columns; ++i) {
                const quint64 x = a.v[sortBy[i].slot];
                const quint64 y = b.v[sortBy[i].slot];
                if (x != y)
                    return sortBy[i].descending ? x > y : x < y;
            }
            return false;
        };
        // A ledger is written roughly in date order: rows read in order need no sorting.
        if (!std::is_sorted(rows.cbegin(), rows.cend(), less))
            std::sort(rows.begin(), rows.end(), less);
        ordered->clear();
        ordered->reserve(rows.size());
        for (const SortRow<Width> &r : rows)
            ordered->push_back(keyOfOrdered(r.v[pass.chosen]));
        std::vector<SortRow<Width>>().swap(rows);
    }

private:
    int candidates;
    QList<int> termSlots;
    QList<bool> termIsCandidate;
    std::vector<int> termKind; // 0 nothing yet, 1 numbers, 2 texts
    std::vector<std::string_view> lastText;
    std::vector<quint32> lastId;
    std::vector<SumOfColumn> sums;
    std::vector<bool> valid;
    std::vector<SortRow<Width>> rows;
    TextDictionary texts;
};

template<int Width>
PassResult sortedPass(const QStringList &columns, const Sql &source, int candidates,
    const QList<int> &termSlots, const QList<bool> &termIsCandidate, const QList<bool> &termDescending,
    const QList<bool> &termPinyin, int sumColumns, qsizetype expectedRows, GridPass &pass,
    std::vector<qint64> *ordered, QString *error)
{
    SortCollector<Width> collector(candidates, termSlots, termIsCandidate, sumColumns, expectedRows);
    const PassResult r = collector.run(columns, source, error);
    if (r == PassResult::Done)
        collector.finish(termDescending, termPinyin, pass, ordered);
    return r;
}

} // namespace

bool PlanSortedPass(const GridFields &fields, const QList<int> &candidates, const QList<OrderTerm> &order,
    const QStringList &sums, SortedPassPlan *plan)
{
    if (order.size() > 4)
        return false;
    *plan = SortedPassPlan();
    for (int c : candidates)
        plan->columns.append(fields.quoted(c));
    int slot = int(candidates.size());
    for (const OrderTerm &t : order) {
        const int f = fields.indexOf(t.field);
        // Texts compare by their bytes unless the term names the pinyin sequence.
        if (f < 0 || (!t.pinyin && !fields.comparesBytes(f)) || fields.names().count(fields.names()[f]) > 1)
            return false;
        const int candidate = int(candidates.indexOf(f));
        plan->termIsCandidate.append(candidate >= 0);
        plan->termDescending.append(t.descending);
        plan->termPinyin.append(t.pinyin);
        if (candidate >= 0) {
            plan->termSlots.append(candidate);
        } else {
            plan->termSlots.append(slot++);
            plan->columns.append(fields.quoted(f));
        }
    }
    for (const QString &f : sums)
        plan->columns.append(QuotedSqlName(f));
    plan->candidates = int(candidates.size());
    plan->width = slot;
    plan->sumColumns = int(sums.size());
    return true;
}

PassResult RunSortedPass(const SortedPassPlan &plan, const Sql &source, qsizetype expectedRows,
    GridPass &pass, std::vector<qint64> *ordered, QString *error)
{
    PassResult r = PassResult::NotApplicable;
    // The rows' width is a compile-time constant of the pass: one instance per width in use.
    const auto passOfWidth = [&]<int Width>() {
        r = sortedPass<Width>(plan.columns, source, plan.candidates, plan.termSlots, plan.termIsCandidate,
            plan.termDescending, plan.termPinyin, plan.sumColumns, expectedRows, pass, ordered, error);
        return true;
    };
    const auto runForSlotWidth = [&]<int... Width>(std::integer_sequence<int, Width...>)
    {
        return ((plan.width == Width + 1 && passOfWidth.template operator()<Width + 1>()) || ...);
    };
    if (!runForSlotWidth(std::make_integer_sequence<int, 8> {}))
        return PassResult::NotApplicable;
    return r;
}
