#pragma once

// What the grid learns of a column while it reads the rows anyway: its sum, and whether a key
// column names each row once.

#include <QByteArray>
#include <QVariant>

#include <sqlite3.h>
#include <vector>

// A column's sum as SQL's Sum() gives it: whole numbers stay whole, nothing summed is null.
struct SumOfColumn {
    double real = 0;
    qint64 whole = 0;
    bool approximate = false;
    bool any = false;

    void add(sqlite3_stmt *st, int c) { add(sqlite3_column_value(st, c)); }
    void add(sqlite3_value *v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return;
        case SQLITE_INTEGER:
            addWhole(sqlite3_value_int64(v));
            return;
        case SQLITE_FLOAT:
            addReal(sqlite3_value_double(v));
            return;
        default: {
            // Text that reads as a number counts as that number, as in SQL.
            const QByteArray text
                = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v))
                      .trimmed();
            bool ok = false;
            const qint64 w = text.toLongLong(&ok);
            if (ok)
                addWhole(w);
            else
                addReal(sqlite3_value_double(v));
        }
        }
    }
    void addWhole(qint64 v)
    {
        any = true;
        real += double(v);
        if (!approximate && __builtin_add_overflow(whole, v, &whole))
            approximate = true;
    }
    void addReal(double v)
    {
        any = true;
        real += v;
        approximate = true;
    }
    QVariant result() const
    {
        if (!any)
            return {};
        return approximate ? QVariant(real) : QVariant(qlonglong(whole));
    }
};

// Whether no key occurs twice. A bitmap over the keys' range when it is small (the usual
// auto-numbered keys), a sorted copy otherwise.
bool AllDistinct(const std::vector<qint64> &keys);

// What one pass over the result found: the keys of each candidate field in the order read, the
// row count and the sums of the fields asked for.
struct GridPass {
    std::vector<std::vector<qint64>> keys; // per candidate
    std::vector<bool> valid; // per candidate: every value a whole number
    std::vector<QVariant> sums; // per field summed
    qint64 rows = 0;
    int chosen = -1; // the first valid candidate whose keys are all distinct

    void choose()
    {
        chosen = -1;
        for (size_t c = 0; c < keys.size(); ++c) {
            if (valid[c] && AllDistinct(keys[c])) {
                chosen = int(c);
                return;
            }
        }
    }
};
