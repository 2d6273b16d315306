#pragma once

// The key pass of a grid's run: one pass over the whole result reads the key of every row, in
// the statement's order, with the row count and the footer sums on the way. Rows are then read
// in blocks by key, and finding a row by key needs no SQL.

#include "storage/Sql.h"
#include "widgets/GridFields.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <vector>

struct GridKeys {
    int keyField = -1; // the candidate whose values name one row each, -1 when none does
    std::vector<qint64> keys; // the key of every row, in the statement's order
    qint64 rows = 0;
    std::vector<QVariant> sums; // per field asked for (null: no rows)
};

// The candidates whose first rows hold distinct whole numbers: the fields that repeat (the
// "one" side of a join) are ruled out before the pass over the whole result.
QList<int> NarrowKeyCandidates(const GridFields &fields, const Sql &unordered, const QList<int> &candidates);

// Reads the keys of the candidates, counts the rows and sums the fields named. A trailing order
// of field names only is applied here (see GridSort.h); any other is SQLite's. unordered is
// the statement without its trailing Order By; expectedRows sizes the pass.
bool ReadGridKeys(const GridFields &fields, const Sql &statement, const Sql &unordered,
    const QList<int> &candidates, const QStringList &sums, qsizetype expectedRows, GridKeys *out,
    QString *error);
