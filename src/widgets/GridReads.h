#pragma once

// The grid's bounded reads of rows, each with a statement of its own that is finished before
// it returns: a block by position, the rows of some keys, the leading rows, the aggregates.

#include "storage/Sql.h"
#include "widgets/GridFields.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

using GridRowList = QList<QVariantList>;

// The rows of block number, blockSize rows each, by position in the statement's order.
bool ReadBlockAt(const Sql &statement, int number, int blockSize, GridRowList *rows, QString *error);

// The rows whose key field holds the keys, in the order of the keys; a key whose row is gone
// (deleted since the keys were read) gives an empty row.
bool ReadRowsByKey(const Sql &unordered, const GridFields &fields, int keyField,
    const std::vector<qint64> &keys, GridRowList *rows, QString *error);

// The result's rows from its start, at most limit + 1 of them. When it ends within the limit
// (*whole), *sums holds the sums of the fields named, taken from those rows.
bool ReadLeadingRows(const Sql &statement, const GridFields &fields, int limit, const QStringList &sumFields,
    GridRowList *rows, bool *whole, std::vector<QVariant> *sums, QString *error);

// Counts the rows when count is given, and sums the fields named, in one aggregate statement.
bool ReadAggregates(const Sql &unordered, int *count, const QStringList &sumFields,
    std::vector<QVariant> *sums, QString *error);
