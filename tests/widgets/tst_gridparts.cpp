/*
 * Checks the grid's helper parts against SQLite and against fixed cases. The sorted pass must put
 * T's keys in the same order as SQLite's Order By, count every row and sum Amount, and it must
 * decline any order it cannot apply. Other slots cover the distinct-key check, the block cache's
 * eviction and read-ahead, the SQL scanner, removal of a trailing Order By, and the parsing of
 * simple orders. Before each slot, init builds a fresh database holding table T with 60 rows, and
 * cleanup drops it afterwards, so no slot sees another's updates.
 */
#include "storage/ShareDM.h"
#include "storage/SqlText.h"
#include "support/CoreTestMain.h"
#include "widgets/GridBlockCache.h"
#include "widgets/GridFields.h"
#include "widgets/GridSort.h"
#include "widgets/GridSums.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

namespace {

// The rows of the table the sort is checked on: texts in Chinese and Latin of both cases, an
// empty text and nulls; reals of both signs with repeats, -0 and nulls; whole numbers; and a
// column of whole and fractional numbers together.
QVariantList rowValues(int i)
{
    // Nine names, taken by i % 9. They include a null QVariant and an empty QString, so the sort
    // must place nulls apart from empty text.
    static const QVariantList names = {QStringLiteral("华东商贸"), QStringLiteral("Alpha"), QVariant(),
        QStringLiteral("个人"), QStringLiteral("alpha"), QString(""), QStringLiteral("Zed"),
        QStringLiteral("ä"), QStringLiteral("华")};
    // Amount is null when i % 11 == 5 (i = 5, 16, 27, 38, 49) and -0.0 when i == 7. Otherwise it
    // is (i % 7 - 3) * 12.5, so i = 2 gives -12.5 and i = 6 gives 37.5. Because the pattern
    // repeats every seven rows, many values occur more than once.
    const QVariant amount = i % 11 == 5 ? QVariant() : i == 7 ? QVariant(-0.0) : QVariant((i % 7 - 3) * 12.5);
    // Odd rows store a whole number i % 5 - 2 (i = 3 gives 1). Even rows store a real i * 0.75 - 9
    // (i = 4 gives -6, i = 6 gives -4.5). The Mixed column therefore holds both kinds.
    const QVariant mixed = i % 2 ? QVariant(qint64(i % 5 - 2)) : QVariant(i * 0.75 - 9);
    // Num runs over -2..2; for example, i = 1 gives 7 % 5 - 2 = 0.
    return {names[i % names.size()], amount, qint64((i * 7) % 5 - 2), mixed};
}

} // namespace

// Each slot gets its own temporary folder and data module from init(), and cleanup() releases
// both.
class TestGridParts : public QObject
{
    Q_OBJECT

private:
    // The temporary folder holds the database file. It is released after dm in cleanup(), so the
    // connection is closed before the folder goes away.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TShareDataModule> dm;

    // Binds the values by position, in list order. On failure it logs the SQL together with the
    // driver's error and returns false, so the caller's QVERIFY fails and the reason is in the
    // log.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(dm->connection());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        const bool ok = q.exec();
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    // Gives the order of Id that SQLite itself produces for an Order By clause; this is the
    // reference the sorted pass is compared with.
    QList<qint64> keysBySqlite(const QString &order)
    {
        QSqlQuery q(dm->connection());
        // QVERIFY returns from the function it sits in, so it is wrapped in a void lambda. If exec
        // fails, the test is marked failed and the loop below reads nothing, leaving an empty
        // list.
        [&] { QVERIFY(q.exec(QStringLiteral("Select Id From T Order By ") + order)); }();
        QList<qint64> out;
        while (q.next())
            out.append(q.value(0).toLongLong());
        return out;
    }
    // The sorted pass over T in that order, with Amount summed.
    PassResult sortedPass(const QString &order, GridPass *pass, QList<qint64> *keys)
    {
        // The pass is planned from the fields of "Select * From T", with Amount as the one summed
        // field. If describe fails the result is Failed. If SimpleOrder or PlanSortedPass refuses
        // the order the result is NotApplicable, which is exactly what
        // sortDeclinesWhatItCannotOrder expects.
        const Sql table("Select * From T");
        GridFields fields;
        QList<int> candidates;
        QString error;
        if (!fields.describe(table, QString(), &candidates, &error))
            return PassResult::Failed;
        QList<OrderTerm> terms;
        SortedPassPlan plan;
        if (!SimpleOrder(Sql(QStringLiteral("Select * From T Order By ") + order), &terms)
            || !PlanSortedPass(fields, candidates, terms, {QStringLiteral("Amount")}, &plan))
            return PassResult::NotApplicable;
        std::vector<qint64> ordered;
        const PassResult r = RunSortedPass(plan, table, 0, *pass, &ordered, &error);
        *keys = QList<qint64>(ordered.begin(), ordered.end());
        return r;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        const QString path = dir->filePath(QStringLiteral("parts.db"));
        QFile file(path);
        // openDatabase is then given an existing path rather than one it has to create.
        QVERIFY(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
        file.close();
        dm = std::make_unique<TShareDataModule>();
        QString error;
        QVERIFY2(dm->openDatabase(path, &error), qPrintable(error));
        QVERIFY(exec(QStringLiteral("Create Table T (Id Integer Primary Key, Name Text, Amount Real, "
                                    "Num Integer, Mixed Numeric)")));
        // Keys neither in order nor dense, so that the order read is not already the answer.
        for (int i = 0; i < 60; ++i)
            QVERIFY(
                exec(QStringLiteral("Insert Into T (Id, Name, Amount, Num, Mixed) Values (?, ?, ?, ?, ?)"),
                    QVariantList {qint64((i * 37) % 61) * 1000 + 3} + rowValues(i)));
    }
    void cleanup()
    {
        dm.reset();
        dir.reset();
    }

    // Each row gives the order handed to the pass and the order given to SQLite. SQLite's order
    // ends with Id ascending, so rows with equal values must come out of the pass in ascending key
    // order.
    void sortMatchesSqlite_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("sqliteOrder");
        QTest::newRow("text") << "Name"
                              << "Name, Id";
        QTest::newRow("text descending") << "Name Desc"
                                         << "Name Desc, Id";
        QTest::newRow("reals with nulls and -0") << "Amount"
                                                 << "Amount, Id";
        QTest::newRow("reals descending") << "Amount Desc"
                                          << "Amount Desc, Id";
        QTest::newRow("whole numbers") << "Num Desc"
                                       << "Num Desc, Id";
        QTest::newRow("whole and fractional numbers") << "Mixed"
                                                      << "Mixed, Id";
        QTest::newRow("text then number") << "Name, Amount Desc"
                                          << "Name, Amount Desc, Id";
        // Id is unique, so Id Desc settles every tie and Name never takes part in the comparison.
        QTest::newRow("key decides before the last term") << "Num, Id Desc, Name"
                                                          << "Num, Id Desc";
        // Double quotes and brackets both quote a name, and Asc orders the same as giving no
        // direction.
        QTest::newRow("quoted names, ascending said") << "\"Num\" Asc, [Name] Desc"
                                                      << "Num, Name Desc, Id";
        // The pass accepts the pinyin collation, whereas NoCase in the next test is declined.
        QTest::newRow("text in pinyin") << "Name Collate pinyin"
                                        << "Name Collate pinyin, Id";
        QTest::newRow("text in pinyin descending, then bytes") << "Name Collate pinyin Desc, Amount"
                                                               << "Name Collate pinyin Desc, Amount, Id";
    }
    // Besides the order, pass.rows must equal the number of rows SQLite returns, and the single
    // sum must equal SQLite's Sum(Amount), which skips the null amounts.
    void sortMatchesSqlite()
    {
        QFETCH(QString, order);
        QFETCH(QString, sqliteOrder);
        GridPass pass;
        QList<qint64> keys;
        QCOMPARE(sortedPass(order, &pass, &keys), PassResult::Done);
        QCOMPARE(keys, keysBySqlite(sqliteOrder));
        QCOMPARE(pass.rows, qint64(keysBySqlite(sqliteOrder).size()));
        QSqlQuery sum(dm->connection());
        QVERIFY(sum.exec(QStringLiteral("Select Sum(Amount) From T")) && sum.next());
        QCOMPARE(pass.sums.at(0).toDouble(), sum.value(0).toDouble());
    }

    // An order the pass cannot apply leaves it to SQLite.
    void sortDeclinesWhatItCannotOrder_data()
    {
        // The update, when present, changes the row with Id 3 so that the column holds a value the
        // pass cannot compare; an empty update leaves T as init built it.
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("order");
        QTest::newRow("text among numbers") << "Update T Set Mixed = 'x' Where Id = 3"
                                            << "Mixed";
        QTest::newRow("a blob") << "Update T Set Name = x'00ff' Where Id = 3"
                                << "Name";
        // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold exactly.
        QTest::newRow("a whole number just beyond doubles")
            << "Update T Set Num = 9007199254740993 Where Id = 3"
            << "Num";
        QTest::newRow("a negative whole number just beyond doubles")
            << "Update T Set Num = -9007199254740993 Where Id = 3"
            << "Num";
        QTest::newRow("an expression") << ""
                                       << "Num + 1";
        QTest::newRow("a collating sequence") << ""
                                              << "Name Collate NoCase";
        // "2" names the second result column by position, not a field.
        QTest::newRow("a column by position") << ""
                                              << "2";
    }
    void sortDeclinesWhatItCannotOrder()
    {
        QFETCH(QString, update);
        QFETCH(QString, order);
        if (!update.isEmpty())
            QVERIFY(exec(update));
        GridPass pass;
        QList<qint64> keys;
        QCOMPARE(sortedPass(order, &pass, &keys), PassResult::NotApplicable);
    }

    // Each row gives a list of keys and whether all of them differ. The extremes check that min
    // and max of qint64 are handled, and the sparse rows spread keys far beyond any small range.
    void keysDistinct_data()
    {
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<bool>("distinct");
        constexpr qint64 Low = std::numeric_limits<qint64>::min();
        constexpr qint64 High = std::numeric_limits<qint64>::max();
        QTest::newRow("none") << QList<qint64>() << true;
        QTest::newRow("one") << QList<qint64> {42} << true;
        QTest::newRow("small range") << QList<qint64> {5, 3, 4, 1, 2} << true;
        QTest::newRow("small range, a repeat") << QList<qint64> {5, 3, 4, 3, 2} << false;
        QTest::newRow("negative small range, a repeat") << QList<qint64> {-5, 0, 7, -5} << false;
        // The values sit on both sides of the 63/64 boundary, with 64 repeated.
        QTest::newRow("repeat at the ends of a word") << QList<qint64> {0, 63, 64, 127, 64} << false;
        QTest::newRow("sparse") << QList<qint64> {1, qint64(1) << 40, -(qint64(1) << 50), 7} << true;
        QTest::newRow("sparse, a repeat")
            << QList<qint64> {qint64(1) << 40, 1, -(qint64(1) << 50), qint64(1) << 40} << false;
        QTest::newRow("the extremes") << QList<qint64> {High, Low, 0} << true;
        QTest::newRow("the extremes, a repeat") << QList<qint64> {Low, High, Low} << false;
    }
    void keysDistinct()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(bool, distinct);
        QCOMPARE(AllDistinct(std::vector<qint64>(keys.begin(), keys.end())), distinct);
    }

    // Steps: "s3" stores block 3, "f3" uses it; kept is what the cache holds after them.
    void cacheEviction_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("within the limit") << 3 << "s0 s1 s2" << QList<int> {0, 1, 2};
        QTest::newRow("oldest dropped") << 3 << "s0 s1 s2 s3" << QList<int> {1, 2, 3};
        QTest::newRow("a used block stays") << 3 << "s0 s1 s2 f0 s3" << QList<int> {0, 2, 3};
        QTest::newRow("stored again, nothing dropped") << 3 << "s0 s1 s2 s1" << QList<int> {0, 1, 2};
        // With a limit of 1 the cache still holds two blocks. Using 4 keeps it, so storing 6 drops
        // 5.
        QTest::newRow("never fewer than two") << 1 << "s4 f4 s5 f4 s6" << QList<int> {4, 6};
        QTest::newRow("dropped, read again, the next oldest goes") << 2 << "s0 s1 s2 s0" << QList<int> {0, 2};
    }
    // "s3" stores block 3 as one row whose only value is 3, so a later find can tell that the
    // block returned is the right one. After the steps, blocks 0..7 are checked both with contains
    // and with find.
    void cacheEviction()
    {
        QFETCH(int, limit);
        QFETCH(QString, steps);
        QFETCH(QList<int>, kept);
        GridBlockCache cache;
        cache.setLimit(limit);
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            const int number = step.mid(1).toInt();
            if (step.startsWith(QLatin1Char('s'))) {
                cache.store(number, {{QVariant(number)}});
            } else {
                const GridBlockCache::Rows *rows = cache.find(number);
                QVERIFY(rows);
                QCOMPARE(rows->value(0).value(0).toInt(), number);
            }
        }
        for (int number = 0; number < 8; ++number) {
            QCOMPARE(cache.contains(number), kept.contains(number));
            // A block that was dropped is not found: the grid reads it again.
            QCOMPARE(cache.find(number) != nullptr, kept.contains(number));
        }
    }

    // Misses in a row, each at the block after the last read, read more blocks at once.
    void cacheReadsAheadOnAWalk_data()
    {
        QTest::addColumn<QList<int>>("misses");
        QTest::addColumn<QList<int>>("counts");
        // Each miss comes right after the previous read ends, so the count doubles: reading 1 at
        // block 0 ends at 0, so block 1 reads 2 (1..2), block 3 reads 4 (3..6), and so on.
        QTest::newRow("a walk doubles") << QList<int> {0, 1, 3, 7, 15} << QList<int> {1, 2, 4, 8, 16};
        QTest::newRow("up to 32 blocks")
            << QList<int> {0, 1, 3, 7, 15, 31, 63} << QList<int> {1, 2, 4, 8, 16, 32, 32};
        QTest::newRow("a jump starts over") << QList<int> {0, 1, 3, 50, 51} << QList<int> {1, 2, 4, 1, 2};
        // After 90 (one block) and 91 (two blocks, 91..92), the miss at 93 would read 4 but reads
        // only 3, ending at block 95. Block 95 is therefore the last block that may be read.
        QTest::newRow("not past the last block") << QList<int> {90, 91, 93} << QList<int> {1, 2, 3};
    }
    // The limit of 1 keeps the cache at its minimum, so only the blocks it holds regardless of
    // limit survive. Empty rows are stored because only the block numbers matter here.
    void cacheReadsAheadOnAWalk()
    {
        QFETCH(QList<int>, misses);
        QFETCH(QList<int>, counts);
        GridBlockCache cache;
        cache.setLimit(1);
        QList<int> read;
        for (int number : misses) {
            const int count = cache.blocksToRead(number, 95);
            read.append(count);
            for (int b = number; b < number + count; ++b)
                cache.store(b, {});
        }
        QCOMPARE(read, counts);
        // The blocks of the last two reads ahead are kept, whatever the limit.
        const int last = misses.last();
        QVERIFY(cache.contains(last));
        QVERIFY(cache.contains(last + counts.last() - 1));
    }

    // Words at depth 0 and placeholders, not counting quoted text, quoted names and comments.
    void scanSql_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("topWords");
        QTest::addColumn<QList<int>>("placeholders");
        QTest::newRow("plain") << "Select a From t Where b = ?"
                               << "select a from t where b" << QList<int> {26};
        QTest::newRow("quoted text") << "Select 'order by ?' From t"
                                     << "select from t" << QList<int>();
        QTest::newRow("doubled quote inside text") << "Select 'it''s ?' , ? From t"
                                                   << "select from t" << QList<int> {19};
        QTest::newRow("quoted names") << "Select \"a?\", [b (c], `d)` From t"
                                      << "select from t" << QList<int>();
        QTest::newRow("line comment") << "Select a -- order by ?\nFrom t"
                                      << "select a from t" << QList<int>();
        QTest::newRow("block comment") << "Select a /* ( ? */ From t Limit ?"
                                       << "select a from t limit" << QList<int> {32};
        QTest::newRow("nested parentheses") << "Select (x + (y * ?)) As z From (Select ? As x) Order By z"
                                            << "select as z from order by z" << QList<int> {17, 39};
        QTest::newRow("Chinese names") << "Select 金额 From 帐户"
                                       << "select 金额 from 帐户" << QList<int>();
    }
    // Each word's position is checked by reading the same span of text back and lowering it.
    // Placeholders are character offsets into the text: in "Select a From t Where b = ?" the ? is
    // at 26.
    void scanSql()
    {
        QFETCH(QString, text);
        QFETCH(QString, topWords);
        QFETCH(QList<int>, placeholders);
        const ScannedSql scanned = ScanSql(text);
        QStringList words;
        for (const ScannedSql::Word &w : scanned.topWords) {
            words.append(w.lower);
            QCOMPARE(text.mid(w.at, w.lower.size()).toLower(), w.lower);
        }
        QCOMPARE(words.join(QLatin1Char(' ')), topWords);
        QList<int> at;
        for (qsizetype p : scanned.placeholders)
            at.append(int(p));
        QCOMPARE(at, placeholders);
    }

    void withoutTrailingOrderBy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QVariantList>("expectedValues");
        QTest::newRow("trailing order") << "Select * From t Where a = ? Order By b" << QVariantList {1}
                                        << "Select * From t Where a = ? " << QVariantList {1};
        QTest::newRow("values in the order dropped")
            << "Select * From t Where a = ? Order By iif(b > ?, 0, 1)" << QVariantList {1, 2}
            << "Select * From t Where a = ? " << QVariantList {1};
        QTest::newRow("order feeding a limit") << "Select * From t Order By b Limit 3" << QVariantList()
                                               << "Select * From t Order By b Limit 3" << QVariantList();
        QTest::newRow("order inside a subquery only")
            << "Select * From (Select * From t Order By b Limit 2)" << QVariantList()
            << "Select * From (Select * From t Order By b Limit 2)" << QVariantList();
        QTest::newRow("order in quoted text")
            << "Select * From t Where c <> 'order by' Order By b" << QVariantList()
            << "Select * From t Where c <> 'order by' " << QVariantList();
    }
    void withoutTrailingOrderBy()
    {
        QFETCH(QString, text);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        QFETCH(QVariantList, expectedValues);
        // Builds a statement with bound values by splitting the text at each '?'. For "… a = ?
        // Order By b" with {1}, the pieces are "Select * From t Where a = ", then the value 1,
        // then " Order By b".
        Sql statement(text.section(QLatin1Char('?'), 0, 0));
        for (int i = 0; i < values.size(); ++i)
            statement += Sql::value(values[i]) + Sql(text.section(QLatin1Char('?'), i + 1, i + 1));
        const Sql out = WithoutTrailingOrderBy(statement);
        QCOMPARE(out.text(), expected);
        // Values bound inside the removed order are dropped with it, so "values in the order
        // dropped" keeps only 1. The text keeps the space that stood before Order By.
        QCOMPARE(out.values(), expectedValues);
    }

    void simpleOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QStringList>("terms"); // field, with " desc" when descending
        QTest::newRow("names") << "Select * From t Order By a, b Desc, c Asc" << true
                               << QStringList {"a", "b desc", "c"};
        QTest::newRow("quoted names") << "Select * From t Order By \"x \"\"y\"\"\" Desc, [金额]" << true
                                      << QStringList {"x \"y\" desc", "金额"};
        QTest::newRow("the last order by counts")
            << "Select * From (Select * From t Order By a) Order By b" << true << QStringList {"b"};
        QTest::newRow("no order") << "Select * From t" << false << QStringList();
        QTest::newRow("expression") << "Select * From t Order By a + 1" << false << QStringList();
        QTest::newRow("position") << "Select * From t Order By 1" << false << QStringList();
        QTest::newRow("value in the order")
            << "Select * From t Order By iif(a > ?, 0, 1)" << false << QStringList();
        QTest::newRow("collating sequence")
            << "Select * From t Order By a Collate NoCase" << false << QStringList();
        QTest::newRow("trailing comma") << "Select * From t Order By a," << false << QStringList();
    }
    // Each parsed term is rendered as its field name followed by " desc" when descending. Terms
    // are compared only when SimpleOrder accepts the statement.
    void simpleOrder()
    {
        QFETCH(QString, text);
        QFETCH(bool, simple);
        QFETCH(QStringList, terms);
        QList<OrderTerm> order;
        QCOMPARE(SimpleOrder(Sql(text), &order), simple);
        if (!simple)
            return;
        QStringList found;
        for (const OrderTerm &t : order)
            found.append(t.field + (t.descending ? QStringLiteral(" desc") : QString()));
        QCOMPARE(found, terms);
    }
};

QUILL_CORE_TEST_MAIN(TestGridParts)
#include "tst_gridparts.moc"
