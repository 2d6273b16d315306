#pragma once

// Reading the text of a statement without parsing it: where its top-level words stand, where its
// placeholders are, and what its trailing Order By says. Quoted text, quoted names and comments
// are skipped, so a word inside them never counts.

#include "storage/Sql.h"

#include <QList>
#include <QString>

// A name written as an SQL identifier: in double quotes, inner quotes doubled.
QString QuotedSqlName(const QString &name);

// Words at parenthesis depth 0 (in lower case, with where they start) and the positions of the
// "?" placeholders.
struct ScannedSql {
    struct Word {
        QString lower;
        qsizetype at;
    };
    QList<Word> topWords;
    QList<qsizetype> placeholders;
};

ScannedSql ScanSql(const QString &text);

// The first length characters of a statement with the values of the placeholders in them.
Sql SqlPrefix(const Sql &statement, const ScannedSql &scanned, qsizetype length);

// The statement without the spaces and semicolons that may close it: it is wrapped in others.
Sql WithoutClosingSemicolons(const Sql &statement);

// The statement without a trailing Order By (and the values bound inside it), for aggregates
// that do not depend on the order; SQLite can then read only the columns it sums. A statement
// whose order feeds a Limit is returned unchanged.
Sql WithoutTrailingOrderBy(const Sql &statement);

// One term of a trailing Order By made of a field name only, in the column's own collating
// sequence or in the pinyin one (storage/Collation.h).
struct OrderTerm {
    QString field;
    bool descending = false;
    bool pinyin = false;

    friend bool operator==(const OrderTerm &a, const OrderTerm &b)
    {
        return a.field == b.field && a.descending == b.descending && a.pinyin == b.pinyin;
    }
};

// The trailing Order By of a statement when it is made of field names of the result only,
// each ascending or descending, optionally "Collate pinyin": such an order can be applied to
// the rows after reading them. False for an expression, a column by position, another
// collating sequence or a value in the order.
bool SimpleOrder(const Sql &statement, QList<OrderTerm> *terms);
