#pragma once

// The grid's sort: one pass reads the candidate keys, the order terms and the sums of every row
// through an SQL aggregate function, in the order SQLite finds cheapest, and the narrow rows are
// then sorted here. That costs a fraction of SQLite sorting the whole rows (or even the narrow
// ones), and the sums come along. The order is SQLite's own: nulls first, numbers by value,
// texts by their bytes (the BINARY collating sequence over UTF-8) or, for a term "Collate
// pinyin", by the pinyin sequence registered on the connection; the key breaking ties.

#include "storage/Sql.h"
#include "storage/SqlText.h"
#include "widgets/GridFields.h"
#include "widgets/GridSums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

enum class PassResult { Done, NotApplicable, Failed };

// How the rows of a sorted pass are laid out: the candidate keys first, then the order terms
// that are not candidates, then the fields summed.
struct SortedPassPlan {
    QStringList columns; // the quoted fields read, in that order
    int candidates = 0;
    int width = 0; // slots of a row: the candidates and the terms not among them
    QList<int> termSlots; // per order term: the slot that holds it
    QList<bool> termIsCandidate;
    QList<bool> termDescending;
    QList<bool> termPinyin;
    int sumColumns = 0;
};

// False when the order cannot be applied after reading: a term that is no single field of the
// result, compares with another collating sequence, or too many terms.
bool PlanSortedPass(const GridFields &fields, const QList<int> &candidates, const QList<OrderTerm> &order,
    const QStringList &sums, SortedPassPlan *plan);

// Reads the plan's columns of every row of source, chooses the first candidate whose values
// are distinct whole numbers and sorts the rows by the order terms. *ordered: the chosen key
// of every row in that order (untouched when no candidate is a key). NotApplicable: the rows
// cannot be sorted here (a term mixing numbers and texts, a blob, too many distinct texts).
PassResult RunSortedPass(const SortedPassPlan &plan, const Sql &source, qsizetype expectedRows,
    GridPass &pass, std::vector<qint64> *ordered, QString *error);
