/*
 * Cuts and inspects SQL text without parsing it fully. ScanSql makes one pass that records each ?
 * placeholder and each word outside parentheses, quotes and comments. SqlPrefix cuts a statement
 * at a position and keeps the bound values only for placeholders before the cut. The remaining
 * functions use these two to drop closing semicolons or a final top-level ORDER BY, or to read a
 * simple ORDER BY into terms.
 */
#include "storage/SqlText.h"

#include "storage/Collation.h"

// Each double quote is doubled: my"col becomes "my""col".
QString QuotedSqlName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Quoted text and comments are skipped whole, and an unclosed one runs to the end. Words are
// lower-cased and recorded only at depth 0. For "Select a From (Select b) Order By c", the words
// are select, a, from, order, by and c, but not b.
ScannedSql ScanSql(const QString &t)
{
    ScannedSql out;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n) {
        const QChar c = t[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            // A doubled quote inside is an escape; scanning it as close-then-open is the same.
            const qsizetype end = t.indexOf(close, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && t[i + 1] == QLatin1Char('-')) {
            const qsizetype end = t.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && t[i + 1] == QLatin1Char('*')) {
            const qsizetype end = t.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c == QLatin1Char('?')) {
            out.placeholders.append(i);
            ++i;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < n && (t[i].isLetterOrNumber() || t[i] == QLatin1Char('_') || t[i] == QLatin1Char('$')))
                ++i;
            if (depth == 0)
                out.topWords.append({t.mid(start, i - start).toLower(), start});
        } else {
            ++i;
        }
    }
    return out;
}

// Each ? before length is replaced, in order, by the matching bound value. Placeholders at or
// after the cut drop their values. For "a=? and b=? order by ?" with values 1, 2 and 3, cutting at
// "order" keeps 1 and 2.
Sql SqlPrefix(const Sql &statement, const ScannedSql &scanned, qsizetype length)
{
    const QString &text = statement.text();
    Sql out;
    qsizetype from = 0;
    int k = 0;
    for (qsizetype at : scanned.placeholders) {
        // If there are more ? than values, the extra ones stay in the text as plain ?.
        if (at >= length || k >= statement.values().size())
            break;
        out += Sql(text.mid(from, at - from));
        out += Sql::value(statement.values()[k++]);
        from = at + 1;
    }
    out += Sql(text.mid(from, length - from));
    return out;
}

// For example, "Select 1; \n;" becomes "Select 1".
Sql WithoutClosingSemicolons(const Sql &statement)
{
    const QString &text = statement.text();
    qsizetype length = text.size();
    while (length > 0 && (text[length - 1].isSpace() || text[length - 1] == QLatin1Char(';')))
        --length;
    return SqlPrefix(statement, ScanSql(text), length);
}

Sql WithoutTrailingOrderBy(const Sql &statement)
{
    const QString &text = statement.text();
    const ScannedSql s = ScanSql(text);
    qsizetype orderAt = -1;
    // The last top-level ORDER BY wins, because each later match overwrites orderAt; one inside a
    // subquery is at depth above 0 and is never seen.
    for (qsizetype w = 0; w + 1 < s.topWords.size(); ++w) {
        if (s.topWords[w].lower == QLatin1String("order") && s.topWords[w + 1].lower == QLatin1String("by"))
            orderAt = s.topWords[w].at;
    }
    if (orderAt < 0)
        return statement;
    for (const ScannedSql::Word &w : s.topWords) {
        // A LIMIT after the ORDER BY leaves the statement unchanged, since the rows LIMIT keeps
        // depend on that order.
        if (w.at > orderAt && w.lower == QLatin1String("limit"))
            return statement;
    }
    return SqlPrefix(statement, s, orderAt);
}

// Returns true only when every term after the last top-level ORDER BY is a plain or quoted column
// name, optionally followed by Collate pinyin and then Asc or Desc. For example, Order By "Name"
// Collate pinyin Desc, Id gives (Name, pinyin, descending) and (Id). On false, terms may already
// hold the terms read before the failure.
bool SimpleOrder(const Sql &statement, QList<OrderTerm> *terms)
{
    const QString &text = statement.text();
    const ScannedSql s = ScanSql(text);
    qsizetype orderAt = -1;
    qsizetype byEnd = -1;
    for (qsizetype w = 0; w + 1 < s.topWords.size(); ++w) {
        if (s.topWords[w].lower == QLatin1String("order") && s.topWords[w + 1].lower == QLatin1String("by")) {
            orderAt = s.topWords[w].at;
            byEnd = s.topWords[w + 1].at + 2;
        }
    }
    if (orderAt < 0)
        return false;
    // A placeholder inside the ORDER BY gives false, because its value would not be in the terms.
    for (qsizetype at : s.placeholders) {
        if (at > orderAt)
            return false;
    }
    const QString order = text.mid(byEnd);
    qsizetype i = 0;
    const qsizetype n = order.size();
    auto skipSpace = [&] {
        while (i < n && order[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= n)
            return false;
        OrderTerm term;
        const QChar c = order[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (order[i] == close) {
                    // Inside "…" or `…` a doubled closing mark stands for one such character;
                    // brackets have no escape.
                    if (close != QLatin1Char(']') && i + 1 < n && order[i + 1] == close) {
                        term.field += close;
                        i += 2;
                        continue;
                    }
                    break;
                }
                term.field += order[i++];
            }
            if (i >= n)
                return false;
            ++i;
        } else {
            const qsizetype start = i;
            while (i < n && (order[i].isLetterOrNumber() || order[i] == QLatin1Char('_')))
                ++i;
            term.field = order.mid(start, i - start);
            bool number = false;
            term.field.toLongLong(&number);
            // The field is empty when the term starts with something else, such as "(" or "-".
            // "Order By 2" gives a number, which is a column position.
            if (term.field.isEmpty() || number)
                return false; // an expression, or a column by its position
        }
        const auto nextWord = [&] {
            skipSpace();
            const qsizetype start = i;
            while (i < n && (order[i].isLetterOrNumber() || order[i] == QLatin1Char('_')))
                ++i;
            return order.mid(start, i - start).toLower();
        };
        QString word = nextWord();
        if (word == QLatin1String("collate")) {
            // Any collation other than pinyin gives false.
            if (nextWord() != QLatin1String(Collation::PinyinName))
                return false;
            term.pinyin = true;
            word = nextWord();
        }
        if (word == QLatin1String("desc"))
            term.descending = true;
        else if (!word.isEmpty() && word != QLatin1String("asc"))
            return false;
        terms->append(term);
        skipSpace();
        if (i >= n)
            return true;
        // Anything but a comma after a term gives false, as for "a + b". A trailing comma also
        // gives false, at the empty-term check above.
        if (order[i] != QLatin1Char(','))
            return false;
        ++i;
    }
}
