#pragma once

// Finding a grid's row by the value of a field, as SQL would compare them: a number typed as
// text ("123") finds the stored number.

#include "storage/Sql.h"
#include "widgets/GridFields.h"

#include <QVariant>

#include <vector>

// Whether a stored value and a looked-for value are the same.
bool SameGridValue(const QVariant &a, const QVariant &b);

// The row whose key is the value, or -1.
int RowOfKey(const std::vector<qint64> &keys, const QVariant &value);

// The first row, in the order of keys, whose field holds the value; -1 when none does.
int FirstRowWithValue(const Sql &unordered, const GridFields &fields, int keyField, int field,
    const QVariant &value, const std::vector<qint64> &keys);

// Reads the field alone, in the statement's order, until the value turns up; SQLite then reads
// no other column. The row found, -1 when no row holds the value, -2 when the read failed.
int RowOfValueInOrder(const Sql &statement, const GridFields &fields, int field, const QVariant &value);

// Walks the rows in bounded blocks of the same form as the blocks shown, for when the field
// alone came in another order than the rows as read (rows that tie in the order may, when
// SQLite picks another plan). The row found or -1.
int WalkForRow(const Sql &statement, int field, const QVariant &value, int rows);
