/*
 * Finds a grid's row by a field's value in several ways. RowOfKey scans keys already read.
 * FirstRowWithValue lets SQLite filter the unordered statement and maps the matching keys back
 * through the key order. RowOfValueInOrder steps through one column of the ordered statement.
 * WalkForRow reads whole rows in blocks. SameGridValue is the loose comparison the stepping
 * searches share.
 */
#include "widgets/GridFind.h"

#include "storage/RawStatement.h"

#include <QSet>

#include <algorithm>
#include <cmath>

bool SameGridValue(const QVariant &a, const QVariant &b)
{
    // Null matches only null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    };
    const bool na = numeric(a);
    const bool nb = numeric(b);
    if (na && nb) {
        // Two integer types compare as 64-bit integers, which keeps values above 2^53 exact. A
        // float on either side makes it a double comparison.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double
            && a.typeId() != QMetaType::Float && b.typeId() != QMetaType::Float)
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (na || nb) {
        // A key typed as text ("123") still finds the stored number, as SQL comparison does.
        bool ok = false;
        const double d = (na ? b : a).toString().trimmed().toDouble(&ok);
        return ok && d == (na ? a : b).toDouble();
    }
    // Neither value is numeric: the texts compare case-sensitively, so "abc" does not find "ABC".
    return a.toString() == b.toString();
}

int RowOfKey(const std::vector<qint64> &keys, const QVariant &value)
{
    qint64 key = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Only a finite, whole double within qint64 range can be a key. Example: 12.0 finds key
        // 12, while 12.5 finds nothing.
        ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18;
        key = qint64(d);
        break;
    }
    default:
        // A key typed as text ("123") still finds the stored number, as SQL comparison does.
        key = value.toString().trimmed().toLongLong(&ok);
        // Example: "42.0" fails as an integer, then parses as the double 42 and finds key 42.
        if (!ok) {
            const double d = value.toString().trimmed().toDouble(&ok);
            ok = ok && d == std::trunc(d) && std::fabs(d) < 9.2e18;
            key = qint64(d);
        }
    }
    if (!ok)
        return -1;
    // The scan is linear, because keys are in grid order rather than sorted, and the index found
    // is the row.
    const auto it = std::find(keys.cbegin(), keys.cend(), key);
    return it == keys.cend() ? -1 : int(it - keys.cbegin());
}

int FirstRowWithValue(const Sql &unordered, const GridFields &fields, int keyField, int field,
    const QVariant &value, const std::vector<qint64> &keys)
{
    // The keys of the rows holding the value, then the first of them in the grid's order.
    const Sql sql = Sql(QStringLiteral("Select %1 From (").arg(fields.quoted(keyField))) + unordered
        + Sql(QStringLiteral(") Where %1 = ").arg(fields.quoted(field))) + Sql::value(value);
    // The filter runs on the unordered statement, so SQLite need not sort; the grid's order comes
    // from keys instead.
    RawStatement st;
    if (!st.prepare(sql, nullptr))
        return -1;
    QSet<qint64> matching;
    while (st.next())
        matching.insert(sqlite3_column_int64(st.handle(), 0));
    // A failed read gives -1 here, the same as no match.
    if (!st.finished(nullptr) || matching.isEmpty())
        return -1;
    // Example: with keys {7, 3, 9} and matching {9, 3}, the result is row 1, the first match in
    // grid order rather than the first SQLite returned.
    for (size_t r = 0; r < keys.size(); ++r) {
        if (matching.contains(keys[r]))
            return int(r);
    }
    return -1;
}

int RowOfValueInOrder(const Sql &statement, const GridFields &fields, int field, const QVariant &value)
{
    const Sql sql = Sql(QStringLiteral("Select %1 From (").arg(fields.quoted(field))) + statement + Sql(")");
    RawStatement st;
    if (!st.prepare(sql, nullptr))
        return -2;
    int row = 0;
    while (st.next()) {
        if (SameGridValue(st.value(0), value))
            return row; // the statement is finished as it goes out of scope
        ++row;
    }
    // Stepping has ended. The result is -1 when every row was read without a match, and -2 when
    // the read stopped on an error.
    return st.finished(nullptr) ? -1 : -2;
}

int WalkForRow(const Sql &statement, int field, const QVariant &value, int rows)
{
    // Example: with 12000 rows the walk prepares blocks at offsets 0, 5000 and 10000, and it stops
    // at the first match.
    const int step = 5000;
    for (int offset = 0; offset < rows; offset += step) {
        const Sql block = Sql("Select * From (") + statement + Sql(") Limit ") + Sql::value(step)
            + Sql(" Offset ") + Sql::value(offset);
        RawStatement st;
        if (!st.prepare(block, nullptr))
            return -1;
        // r carries the absolute row, because each block's rows restart at its offset.
        int r = offset;
        while (st.next()) {
            if (SameGridValue(st.value(field), value))
                return r;
            ++r;
        }
    }
    return -1;
}
