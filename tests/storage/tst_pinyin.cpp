/*
 * Tests the pinyin helpers of the widget-free core. Pinyin::Readings gives the readings of one
 * character. Pinyin::Matches and a prebuilt Pinyin::Key decide whether typed letters pick out an
 * item. Collation orders names by pinyin both in the program's own sort and as a SQLite collation
 * named pinyin. Each slot with a _data partner runs once per row, with QFETCH reading that row's
 * columns.
 */
#include "storage/Collation.h"
#include "storage/Pinyin.h"
#include "support/CoreTestMain.h"

#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

class TestPinyin : public QObject
{
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QStringList>("expected"); // among its readings
        // A row passes when every listed reading is present, so a character with more readings
        // than listed still passes.
        QTest::newRow("银") << u"银"_s << QStringList {u"yin"_s};
        QTest::newRow("行, both readings") << u"行"_s << QStringList {u"hang"_s, u"xing"_s};
        QTest::newRow("长, simplified, both readings") << u"长"_s << QStringList {u"chang"_s, u"zhang"_s};
        QTest::newRow("重, both readings") << u"重"_s << QStringList {u"zhong"_s, u"chong"_s};
        QTest::newRow("绿, ü typed as v") << u"绿"_s << QStringList {u"lv"_s};
        // An empty list is the one case that checks for absence; without the isEmpty branch below,
        // an empty expectation would pass whatever came back.
        QTest::newRow("a letter has none") << u"A"_s << QStringList {};
    }
    void readings()
    {
        QFETCH(QString, character);
        QFETCH(QStringList, expected);
        // front() takes the first code point. Each row's character is a single one, so the list is
        // never empty. The views are copied into a QStringList so contains and join can be used on
        // them.
        const QList<QLatin1StringView> found = Pinyin::Readings(character.toUcs4().front());
        QStringList texts;
        for (QLatin1StringView r : found)
            texts.append(r);
        if (expected.isEmpty())
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u',')));
        // The failure message lists every reading found, so a missing one shows what came instead.
        for (const QString &r : expected)
            QVERIFY2(texts.contains(r), qPrintable(texts.join(u',')));
    }

    void matches_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Trace for the shared item: "gsyh" takes the initial of each of the first four
        // characters, "gongsh" is a whole syllable then the start of the next one, and "gsyhjbhx"
        // fails because seven characters give at most seven letters, leaving the eighth with
        // nothing to match.
        const QString bank = u"工商银行基本户"_s;
        QTest::newRow("initials") << bank << u"gsyh"_s << true;
        QTest::newRow("initials, upper case") << bank << u"GSYH"_s << true;
        QTest::newRow("full pinyin prefix") << bank << u"gongshang"_s << true;
        QTest::newRow("full pinyin cut in a syllable") << bank << u"gongsh"_s << true;
        QTest::newRow("full and initials mixed") << bank << u"gongsyh"_s << true;
        QTest::newRow("initials further in") << bank << u"jbh"_s << true;
        QTest::newRow("initials out of order") << bank << u"sgyh"_s << false;
        QTest::newRow("letters past the end") << bank << u"gsyhjbhx"_s << false;
        QTest::newRow("行 as hang") << u"银行"_s << u"yh"_s << true;
        QTest::newRow("行 as xing") << u"行政部"_s << u"xzb"_s << true;
        QTest::newRow("重 as zhong") << u"重建"_s << u"zj"_s << true;
        QTest::newRow("重 as chong") << u"重建"_s << u"cj"_s << true;
        QTest::newRow("长 as chang") << u"长城"_s << u"changc"_s << true;
        QTest::newRow("长 as zhang") << u"长城"_s << u"zhangc"_s << true;
        QTest::newRow("company initials") << u"东方电子科技"_s << u"dfdz"_s << true;
        // Letters and digits of the item match themselves without regard to case: "ABC", then "my"
        // from two initials, "2", and "h".
        QTest::newRow("digits and letters of the item") << u"ABC贸易2号"_s << u"abcmy2h"_s << true;
        QTest::newRow("full-width digit of the item") << u"仓库１"_s << u"ck1"_s << true;
        QTest::newRow("punctuation passed over") << u"工商银行（基本户）"_s << u"gsyhjbh"_s << true;
        QTest::newRow("Chinese substring") << bank << u"银行"_s << true;
        QTest::newRow("Chinese not in it") << bank << u"建设"_s << false;
        QTest::newRow("Latin substring") << u"Visa卡"_s << u"isa"_s << true;
        QTest::newRow("no match") << bank << u"xyz"_s << false;
        // Empty input matches every item.
        QTest::newRow("nothing typed") << bank << QString() << true;
        // The space is compared as a character, and the item has none, so no match.
        QTest::newRow("a space typed is text") << bank << u"gs yh"_s << false;
    }
    void matches()
    {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(Pinyin::Matches(item, typed), matches);
        // Both the direct match and the reusable key must give the expected answer on every row.
        QCOMPARE(Pinyin::Key(item).matches(typed), matches);
    }

    // Names for reading sort by pinyin (阿 a, 农 nong, 中 zhong), in SQLite's Order By as in
    // the program's own sort, and texts the collator holds alike still keep one order.
    void pinyinOrder()
    {
        // The list holds a duplicate and mixed-case Latin names, so the expected order must keep
        // both copies and place "alpha" before "Beta".
        const QStringList names {
            u"中国银行"_s, u"农业银行"_s, u"阿里"_s, u"Beta"_s, u"alpha"_s, u"中国银行"_s, u"工商银行"_s};
        // Chinese names first, as the Chinese dictionaries' order has them, then Latin ones.
        const QStringList expected {
            u"阿里"_s, u"工商银行"_s, u"农业银行"_s, u"中国银行"_s, u"中国银行"_s, u"alpha"_s, u"Beta"_s};
        QStringList sorted;
        // PinyinOrder returns indexes into names, not texts, so the sorted list is built back from
        // them.
        for (const int i : Collation::PinyinOrder(names))
            sorted.append(names[i]);
        QCOMPARE(sorted, expected);

        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        // The guard closes the database on every exit, including the early return of a failed
        // QCOMPARE.
        const auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
        // The collation must be registered before the prepare below names it; otherwise that
        // prepare fails.
        QVERIFY(Collation::RegisterPinyin(db));
        QCOMPARE(sqlite3_exec(db, "Create Table T (Name Text)", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const QString &name : names) {
            const QByteArray insert = "Insert Into T Values ('" + name.toUtf8() + "')";
            QCOMPARE(sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        QStringList fromSqlite;
        sqlite3_stmt *st = nullptr;
        // A length of -1 makes SQLite read the statement up to its terminating NUL.
        QCOMPARE(sqlite3_prepare_v2(db, "Select Name From T Order By Name Collate pinyin", -1, &st, nullptr),
            SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            fromSqlite.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        // The statement is finalized before the guard closes the database; SQLite refuses to close
        // a connection while statements on it are still open.
        sqlite3_finalize(st);
        QCOMPARE(fromSqlite, expected);
        QVERIFY(Collation::ComparePinyin(u"阿", u"中") < 0);
        // "a" and "A" compare unequal, so texts the collator otherwise treats alike still keep a
        // fixed order.
        QVERIFY(Collation::ComparePinyin(u"a", u"A") != 0);
    }
};

// Uses a QCoreApplication main, so this test runs without any widgets.
QUILL_CORE_TEST_MAIN(TestPinyin)
#include "tst_pinyin.moc"
