/*
 * Tests for the DataGrid table widget, its DataGridModel, and the ChartView chart, run against a
 * fresh ledger fixture for each test. Helpers insert journal entries into MoneyTable under one
 * account in a single transaction, then open a grid over a statement that joins Account and
 * MoneyTable. The tests compare the grid's rows, footers, selection and painted pixels with what
 * the same SQL returns directly. They also use SQLite's VACUUM INTO as evidence that reading
 * blocks of rows leaves no statement open. The chart tests build pie and bar series from signed
 * values and check labels, legend percentages, mark layout and the saved bitmap.
 */
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/ChartView.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"

#include <QAbstractItemModelTester>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QImageReader>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Ordered by the row key, so a row's position equals its rank among MoneyIndex values. Block and
// reselection arithmetic in the tests relies on this.
const Sql JournalStatement(
    "Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount) Order By MoneyIndex");

// Every test column is centred. The footer defaults to an empty GridFooter, so a column made
// without one shows no figure.
GridColumn column(const char *field, const char *caption, int width, GridFooter footer = {})
{
    return GridColumn::make(
        QString::fromUtf8(field), QString::fromUtf8(caption), width, footer, Qt::AlignCenter);
}

QList<GridColumn> journalColumns()
{
    // Column indexes used throughout the tests: 0 record number with a row count, 1 customer with
    // fixed text, 2 income, 3 expense in red, 4 amount in blue, 5 remark without a footer.
    return {column("MoneyIndex", "记录号", 60, GridFooter::rowCount(QStringLiteral("条"))),
        column("MoneyUser", "客户名称", 90, GridFooter::staticText(QStringLiteral("合计"))),
        column("MoneyIn", "收入", 70, GridFooter::sum()),
        column("MoneyOut", "支出", 70, GridFooter::sum(Qt::red)),
        column("MoneySum", "合计", 70, GridFooter::sum(Qt::blue)), column("MoneyRemark", "备注", 120)};
}

// Whether any pixel of the area is close to the colour (glyph cores of text drawn in it).
bool hasInk(const QImage &image, const QRect &area, const QColor &color)
{
    // Clipping to the image keeps pixelColor inside bounds. A clip with no overlap yields an empty
    // rect whose bottom is above its top, so neither loop runs and the result is false.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // Manhattan distance over RGB below 90 counts as ink. For pure red, pixel (220,20,10)
            // scores 35+20+10=65 and matches, while (200,30,20) scores 105 and does not.
            // Anti-aliased glyph edges fail the test, but glyph cores pass.
            if (qAbs(p.red() - color.red()) + qAbs(p.green() - color.green()) + qAbs(p.blue() - color.blue())
                < 90)
                return true;
        }
    }
    return false;
}

// The horizontal span of the red pixels in the area, or an empty pair.
QPair<int, int> redSpan(const QImage &image, const QRect &area)
{
    // Both ends start at -1, so a region with no red pixel returns (-1,-1). Callers test the first
    // value for this.
    int left = -1, right = -1;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // A loose notion of red, meant to catch text drawn in Qt::red while ignoring black,
            // blue and grey pixels.
            if (p.red() > 150 && p.green() < 90 && p.blue() < 90) {
                left = left < 0 ? x : qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

// Each test gets a new fixture and ledger from init and loses it in cleanup, so rows added in one
// test never reach another.
class TestWidgets : public TestSupport::FixtureTest
{
    Q_OBJECT

private:
    // Key of the account created in init. Every entry from addEntries refers to it, so the
    // journal's join on AccountIndex = MoneyAccount keeps those entries.
    qint64 account = -1;

    // One entry per amount: income for a positive amount, expense for a negative one.
    void addEntries(const QList<double> &amounts)
    {
        // All inserts share one transaction and become visible together on commit. An open grid
        // sees them only after it reads again.
        Transaction t;
        for (double a : amounts) {
            // The sign picks the kind and splits the amount into income or expense, while MoneySum
            // keeps the signed value. For example, -30.5 stores income 0, expense 30.5, sum -30.5.
            const qint64 key = InsertRow(QStringLiteral("MoneyTable"),
                {{"MoneyKind", a >= 0 ? QStringLiteral("财务收入") : QStringLiteral("财务支出")},
                    {"MoneyAccount", account}, {"MoneyUser", QStringLiteral("客户")},
                    {"MoneyCreateTime", QDate(2026, 6, 15)}, {"MoneyRecordTime", QDate(2026, 6, 15)},
                    {"MoneyIn", a >= 0 ? a : 0.0}, {"MoneyOut", a < 0 ? -a : 0.0}, {"MoneySum", a},
                    {"MoneyRemark", QStringLiteral("备注")}});
            QVERIFY(key > 0);
        }
        QVERIFY(t.commit());
    }
    // Every third amount, starting with the first, is negative and equals its one-based position.
    // For count 5 this gives -1, 2, 3, -4, 5.
    void addEntries(int count)
    {
        QList<double> amounts;
        for (int i = 0; i < count; ++i)
            amounts.append(i % 3 == 0 ? -(i + 1) : i + 1);
        addEntries(amounts);
    }
    QVariant firstKey()
    {
        Query q;
        // QVERIFY returns from the enclosing function on failure, which compiles only in a void
        // function. The lambda gives it one here, so the query runs inside it and q is used
        // afterwards.
        [&] {
            QVERIFY(
                RunQuery(q, Sql("Select Min(MoneyIndex) As K From MoneyTable Where MoneyIndex > 1"), "x"));
        }();
        // Smallest key above 1. Tests add offsets to it to name the key of the n-th entry they
        // inserted, relying on keys of one batch being consecutive.
        return q.value("K");
    }
    std::unique_ptr<DataGrid> shownGrid(const QList<GridColumn> &columns, int blockSize = 200)
    {
        auto grid = std::make_unique<DataGrid>();
        // Block size and columns are set before open, so the first read already uses them.
        grid->gridModel()->setBlockSize(blockSize);
        grid->setColumns(columns);
        grid->resize(560, 300);
        // Same lambda pattern as firstKey, because this helper returns the grid.
        [&] { QVERIFY(grid->open(JournalStatement)); }();
        grid->show();
        // Waiting until the window is exposed makes later grab() calls paint real rows, footers
        // and selection.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(grid.get())); }();
        return grid;
    }
    // Entries that tie and differ in every sort column: several days, customers (Chinese,
    // Latin, none), amounts of both signs with repeats.
    void addVariedEntries(int count)
    {
        // Two spellings of one Latin name, two Chinese names and a null user. These exercise case,
        // collation and null ordering in the sort tests.
        static const QList<QVariant> users = {QStringLiteral("华东商贸"), QStringLiteral("Alpha"), QVariant(),
            QStringLiteral("个人"), QStringLiteral("alpha")};
        // A second account, so that ordering by AccountName has two distinct values to sort on.
        const qint64 second = InsertRow(QStringLiteral("Account"),
            {{"AccountName", QStringLiteral("银行")}, {"AccountBase", 0}, {"AccountType", 1}});
        QVERIFY(second > 0);
        Transaction t;
        for (int i = 0; i < count; ++i) {
            // i % 7 - 3 runs -3..3, giving amounts -37.5, -25, -12.5, 0, 12.5, 25, 37.5. Repeats
            // every seven entries create ties and zero sums.
            const double a = (i % 7 - 3) * 12.5;
            // (i * 5) % 9 visits day offsets 0, 5, 1, 6, 2, 7, 3, 8, 4, so nine consecutive
            // entries cover nine different days.
            const QDate day = QDate(2026, 5, 28).addDays((i * 5) % 9);
            const qint64 key = InsertRow(QStringLiteral("MoneyTable"),
                {{"MoneyKind", a >= 0 ? QStringLiteral("财务收入") : QStringLiteral("财务支出")},
                    {"MoneyAccount", i % 3 == 0 ? second : account}, {"MoneyUser", users[i % users.size()]},
                    {"MoneyMan", i % 4 == 0 ? QStringLiteral("张三") : QStringLiteral("李四")},
                    {"MoneyCreateTime", day}, {"MoneyRecordTime", day}, {"MoneyIn", a >= 0 ? a : 0.0},
                    {"MoneyOut", a < 0 ? -a : 0.0}, {"MoneySum", a}});
            QVERIFY(key > 0);
        }
        QVERIFY(t.commit());
    }
    // Whether a consistent copy of the open ledger can be made: no statement is left open.
    bool copyWorks()
    {
        // The old copy is removed first so that QFile::exists afterwards proves this run wrote the
        // file.
        const QString copy = folder->filePath(QStringLiteral("copy.ddb"));
        QFile::remove(copy);
        bool ok = false;
        // VACUUM INTO writes a consistent snapshot of the ledger. Its success is the signal this
        // helper uses for no statement being left open.
        ExecSql(Sql("VACUUM INTO ") + Sql::value(copy), &ok);
        return ok && QFile::exists(copy);
    }
    // The footer cell of a column in grid coordinates.
    QRect footerCell(DataGrid *grid, int column)
    {
        const QRect bar = grid->footerBar()->geometry();
        const QHeaderView *h = grid->horizontalHeader();
        // The header's viewport position already includes horizontal scrolling, so adding it to
        // the footer bar's left edge lines the cell up with the column as it is currently drawn.
        return QRect(
            bar.left() + h->sectionViewportPosition(column), bar.top(), h->sectionSize(column), bar.height());
    }

private slots:
    void init()
    {
        // The fixture must exist before the ledger file can be opened inside it.
        QVERIFY(makeFixture());
        QVERIFY(data->openLedger(QStringLiteral("DataBase/Default.ddb")));
        // One account is inserted per test; its key feeds addEntries.
        account = InsertRow(QStringLiteral("Account"),
            {{"AccountName", QStringLiteral("现金")}, {"AccountBase", 0}, {"AccountType", 2}});
        QVERIFY(account > 0);
    }
    void cleanup() { dropFixture(); }

    void footersShowTheirFiguresAndFollowRefresh_data()
    {
        // Each row gives a footer, the field it summarises, and its expected text before and after
        // two more entries.
        QTest::addColumn<GridFooter>("footer");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Entries 100, -30.5, 20 first; then 7.25 and -0.25 are added.
        QTest::newRow("static text") << GridFooter::staticText(QStringLiteral("合计")) << "MoneyUser"
                                     << "合计"
                                     << "合计";
        // A count suffix is appended to the number, while a text containing %1 has the count
        // substituted into it.
        QTest::newRow("count with suffix") << GridFooter::rowCount(QStringLiteral("条")) << "MoneyIndex"
                                           << "3条"
                                           << "5条";
        QTest::newRow("count in a sentence")
            << GridFooter::rowCount(QStringLiteral("共 %1 条记录"), Qt::blue) << "MoneyUser"
            << "共 3 条记录"
            << "共 5 条记录";
        // Income of 100, -30.5, 20 is 100+0+20=120. Adding 7.25 and -0.25 gives 127.25.
        QTest::newRow("sum, black") << GridFooter::sum() << "MoneyIn"
                                    << "120"
                                    << "127.25";
        // Expense is 30.5, then 30.5+0.25=30.75.
        QTest::newRow("sum, red") << GridFooter::sum(Qt::red) << "MoneyOut"
                                  << "30.5"
                                  << "30.75";
        // Signed sum 100-30.5+20=89.5, then 89.5+7.25-0.25=96.5.
        QTest::newRow("sum, blue") << GridFooter::sum(Qt::blue) << "MoneySum"
                                   << "89.5"
                                   << "96.5";
    }
    void footersShowTheirFiguresAndFollowRefresh()
    {
        QFETCH(GridFooter, footer);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Three entries before the grid opens, so the first figures cover exactly these.
        addEntries({100, -30.5, 20});
        GridColumn c = column("MoneyIndex", "记录号", 60);
        // A generic column is retargeted to the row's field and footer, so one test body covers
        // every footer kind at column index 1.
        c.field = field;
        c.footer = footer;
        auto grid = shownGrid({column("MoneyCreateTime", "录入时间", 80), c});
        QCOMPARE(grid->footerText(1), before);
        // The footer reports the colour its GridFooter was made with, and the painted cell must
        // show ink of that colour.
        QCOMPARE(grid->footerColor(1), footer.color);
        QVERIFY(hasInk(grid->grab().toImage(), footerCell(grid.get(), 1), footer.color));

        // Written after the grid has opened, so these rows exist only in the table until the grid
        // refreshes.
        addEntries({7.25, -0.25});
        QCOMPARE(grid->footerText(1), before); // rows are read again only on refresh
        QVERIFY(grid->refresh());
        // Refresh reruns the statement: three rows plus two new ones.
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->footerText(1), after);
        QCOMPARE(grid->column(1).field, field); // the columns stay
        QVERIFY(hasInk(grid->grab().toImage(), footerCell(grid.get(), 1), footer.color));
    }

    void footersOfAnEmptyResult()
    {
        // No entries were added, so the join returns no rows while the grid still counts as open.
        auto grid = shownGrid(journalColumns());
        QVERIFY(grid->isOpen());
        QCOMPARE(grid->rowCount(), 0);
        // Count footers show 0 and sum footers show 0 on an empty result. There is no current row,
        // and field values read as null.
        QCOMPARE(grid->footerText(0), QStringLiteral("0条"));
        QCOMPARE(grid->footerText(2), QStringLiteral("0"));
        QCOMPARE(grid->currentRow(), -1);
        QVERIFY(grid->value(QStringLiteral("MoneyIndex")).isNull());
    }

    // Counts and sums come from SQL over the statement, whatever its Order By, Limit, quoted
    // text or bound values.
    void aggregatesRespectTheStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sum");
        const QString base
            = QStringLiteral("Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount)");
        // Entries 10..50 give five rows and income 10+20+30+40+50=150.
        QTest::newRow("order by") << base + " Order By MoneyIndex" << QVariantList() << "5条"
                                  << "150";
        // The Limit must apply to the aggregate as well: the two largest are 50+40=90 over 2 rows.
        QTest::newRow("order by with limit")
            << base + " Order By MoneyIn Desc Limit 2" << QVariantList() << "2条"
            << "90";
        // The quoted literal contains "Order By" and a closing parenthesis; SQL treats it as text.
        // No remark equals it, so all five rows remain.
        QTest::newRow("order by in quoted text")
            << base + " And (MoneyRemark <> 'a) Order By (x') Order By MoneyIndex;" << QVariantList() << "5条"
            << "150";
        // With 30 bound, the rows are 30, 40, 50: three rows summing to 120.
        QTest::newRow("value before order by")
            << base + " And (MoneyIn >= ?) Order By MoneyIndex" << QVariantList {30} << "3条"
            << "120";
        // Two bound values, one of them after Order By. MoneyIn >= 20 keeps 20..50, which is 4
        // rows and 140, and the second value affects only order.
        QTest::newRow("value inside order by")
            << base + " And (MoneyIn >= ?) Order By iif(MoneyIn > ?, 0, 1), MoneyIndex"
            << QVariantList {20, 25} << "4条"
            << "140";
        // The inner Limit picks the three smallest, 10, 20, 30, so the count is 3 and the sum 60,
        // even though the outer order differs.
        QTest::newRow("limited subquery")
            << "Select * From (" + base + " Order By MoneyIn Limit 3) Order By MoneyIndex" << QVariantList()
            << "3条"
            << "60";
    }
    void aggregatesRespectTheStatement()
    {
        QFETCH(QString, text);
        QFETCH(QVariantList, values);
        QFETCH(QString, count);
        QFETCH(QString, sum);
        addEntries({10, 20, 30, 40, 50});
        // The text is split at each '?' and each piece is joined with the matching value as an Sql
        // literal. "a ? b ? c" with values x, y becomes a, x, b, y, c.
        Sql statement(text.section(QLatin1Char('?'), 0, 0));
        for (int i = 0; i < values.size(); ++i)
            statement += Sql::value(values[i]) + Sql(text.section(QLatin1Char('?'), i + 1, i + 1));
        DataGrid grid;
        grid.gridModel()->setBlockSize(2); // so the count cannot come from the first block
        grid.setColumns(journalColumns());
        QString error;
        QVERIFY2(grid.open(statement, &error), qPrintable(error));
        QCOMPARE(grid.footerText(0), count);
        QCOMPARE(grid.footerText(2), sum);
    }

    // A grouped result has no row key: it is read by position, whole when it fits in the blocks
    // kept, block by block when it does not; either way every row, the count and the sums are
    // the statement's.
    void groupedResultReadByPosition_data()
    {
        QTest::addColumn<int>("blocksKept");
        QTest::newRow("fits in the blocks kept") << 16;
        QTest::newRow("larger than the blocks kept") << 1;
    }
    void groupedResultReadByPosition()
    {
        QFETCH(int, blocksKept);
        // 30 appears twice, so grouping by MoneyIn gives five groups with totals 10, 20, 60, 40,
        // 50.
        addEntries({10, 20, 30, 40, 50, 30});
        DataGrid grid;
        grid.gridModel()->setBlockSize(2);
        // A limit of 1 block of 2 rows cannot hold the 5 grouped rows, so reading must go block by
        // block. A limit of 16 holds them all.
        grid.gridModel()->setCachedBlockLimit(blocksKept);
        grid.setColumns({GridColumn::make(QStringLiteral("Amount"), QStringLiteral("金额"), 60,
                             GridFooter::rowCount(QStringLiteral("条"))),
            GridColumn::make(QStringLiteral("Total"), QStringLiteral("合计"), 60, GridFooter::sum())});
        QString error;
        // Sorted by total descending: 60, 50, 40, 20, 10. The Amount shown per row is therefore
        // 30, 50, 40, 20, 10.
        QVERIFY2(
            grid.open(Sql("Select MoneyIn As Amount, Sum(MoneySum) As Total From Account,MoneyTable "
                          "Where (AccountIndex = MoneyAccount) Group By MoneyIn Order By Sum(MoneySum) Desc"),
                &error),
            qPrintable(error));
        // Count of groups is 5 and the sum of totals is 10+20+60+40+50=180, the same as the sum of
        // all six entries.
        QCOMPARE(grid.footerText(0), QStringLiteral("5条"));
        QCOMPARE(grid.footerText(1), QStringLiteral("180"));
        const QStringList shown = {"30", "50", "40", "20", "10"};
        QCOMPARE(grid.rowCount(), shown.size());
        for (int row = 0; row < grid.rowCount(); ++row)
            QCOMPARE(grid.displayText(row, 0), shown[row]);
    }

    void beforeDrawCallbackColoursCells_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("color");
        QTest::newRow("income") << 12.5 << "12.5" << QColor(Qt::black);
        QTest::newRow("expense") << -0.6 << "-0.6" << QColor(Qt::red);
        QTest::newRow("zero") << 0.0 << "0" << QColor(Qt::black);
    }
    void beforeDrawCallbackColoursCells()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(QColor, color);
        // The amount under test sits in row 1, between two positive entries.
        addEntries({1, amount, 2});
        auto grid = shownGrid(journalColumns());
        QList<CellInfo> seen;
        // The callback records every cell it is given and turns negative MoneySum text red through
        // the fontColor reference.
        grid->setBeforeDrawCell([&seen](const CellInfo &cell, QColor &fontColor) {
            seen.append(cell);
            if (cell.field == QLatin1String("MoneySum") && cell.displayText.startsWith(QLatin1Char('-')))
                fontColor = Qt::red;
        });
        grid->setCurrentRow(2); // row 1 is drawn unselected
        const QImage image = grid->grab().toImage();
        // Column 4 is MoneySum in journalColumns.
        const QModelIndex cell = grid->model()->index(1, 4);
        QCOMPARE(grid->model()->data(cell).toString(), shown);
        // The model's foreground for the cell reflects the callback's colour, so red appears only
        // for the negative amount.
        QCOMPARE(grid->model()->data(cell, Qt::ForegroundRole).value<QColor>(), color);
        // The callback ran while the cell was drawn and learnt what it shows.
        const auto it = std::find_if(
            seen.cbegin(), seen.cend(), [](const CellInfo &c) { return c.row == 1 && c.column == 4; });
        QVERIFY(it != seen.cend());
        QCOMPARE(it->field, QStringLiteral("MoneySum"));
        QCOMPARE(it->displayText, shown);
        QCOMPARE(it->value.toDouble(), amount);
        // visualRect is in viewport coordinates, and the grab is of the whole grid, so the rect is
        // shifted by the viewport's position.
        const QRect drawn = grid->visualRect(cell).translated(grid->viewport()->pos());
        QVERIFY(hasInk(image, drawn, color));
        // Red ink is present exactly when the expected colour is red. Black text in the other rows
        // must not look red.
        QCOMPARE(hasInk(image, drawn, Qt::red), color == QColor(Qt::red));
    }

    void selectRowWithKey_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("asText");
        const QString journal = JournalStatement.text();
        const QString listed
            = QStringLiteral("Select Account.*, MoneyTable.* From Account,MoneyTable "
                             "Where (AccountIndex = MoneyAccount) Order By MoneySum Desc, MoneyIndex");
        // Many rows tie in this order, which SQLite may break differently for other columns.
        const QString ties
            = QStringLiteral("Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount) "
                             "Order By MoneyKind");
        // Rows are for 40 entries in blocks of 8: row 3 lies in block 0, row 30 in block 3, and
        // row 39 is the last.
        QTest::newRow("in the first block") << journal << 3 << false;
        QTest::newRow("beyond the first block") << journal << 30 << false;
        QTest::newRow("last row") << journal << 39 << false;
        // The key is passed as a QString, so matching must compare the value rather than require
        // the same type.
        QTest::newRow("key given as text") << journal << 25 << true;
        // Row -1 means the key is built as first plus 1000, beyond every key of the 40 entries, so
        // nothing matches.
        QTest::newRow("no such key") << journal << -1 << false;
        QTest::newRow("select list, beyond the first block") << listed << 33 << false;
        // Row 37 under a sort with ties: the key must be found at the position this grid shows it,
        // not where another read might place it.
        QTest::newRow("ties in the order") << ties << 37 << false;
    }
    void selectRowWithKey()
    {
        QFETCH(QString, statement);
        QFETCH(int, row);
        QFETCH(bool, asText);
        addEntries(40);
        // The key of the row as another grid over the same statement shows it.
        QVariant key = firstKey().toLongLong() + 1000;
        // A separate grid with the default block size reads the key at the row, so the expected
        // key follows the statement's own order.
        if (row >= 0) {
            DataGrid other;
            QVERIFY(other.open(Sql(statement)));
            key = other.value(row, QStringLiteral("MoneyIndex"));
        }
        DataGrid grid;
        // Blocks of 8 make most target rows lie outside the first block read at open.
        grid.gridModel()->setBlockSize(8);
        grid.setColumns(journalColumns());
        QVERIFY(grid.open(Sql(statement)));
        QCOMPARE(grid.rowCount(), 40);
        QCOMPARE(grid.gridModel()->cachedBlockCount(), 1); // only the first block was read
        QCOMPARE(grid.currentRow(), 0);
        const QVariant first = grid.value(QStringLiteral("MoneyIndex"));
        const QVariant wanted = asText ? QVariant(key.toString()) : key;
        // The call reports success only if the key is found.
        QCOMPARE(grid.selectRowWithKey(QStringLiteral("MoneyIndex"), wanted), row >= 0);
        // After a miss the current row stays where open put it, row 0, and the value stays the
        // first row's key.
        QCOMPARE(grid.currentRow(), row < 0 ? 0 : row);
        QCOMPARE(grid.value(QStringLiteral("MoneyIndex")), row < 0 ? first : key);
        QVERIFY(grid.selectionModel()->isRowSelected(grid.currentRow(), QModelIndex()));
    }

    // After an edit the grid is refreshed and the edited row selected again by its key.
    void reselectAfterRefresh_data()
    {
        QTest::addColumn<int>("removedBefore"); // rows removed ahead of it before the refresh
        QTest::addColumn<int>("expected");
        // The target is the entry at first+30, row 30 in the key-ordered journal. Deleting n rows
        // ahead of it moves it to 30-n.
        QTest::newRow("same place") << 0 << 30;
        QTest::newRow("one row up") << 1 << 29;
        // Deleting 7 moves it to row 23, in block 2 (rows 16..23) instead of block 3 (rows 24..31)
        // with blocks of 8.
        QTest::newRow("into the block before") << 7 << 23;
    }
    void reselectAfterRefresh()
    {
        QFETCH(int, removedBefore);
        QFETCH(int, expected);
        addEntries(40);
        const qint64 first = firstKey().toLongLong();
        DataGrid grid;
        grid.gridModel()->setBlockSize(8);
        QVERIFY(grid.open(JournalStatement));
        QVERIFY(grid.selectRowWithKey(QStringLiteral("MoneyIndex"), first + 30));
        // Deletes first+2, first+3, and so on, all ahead of the target.
        for (int i = 0; i < removedBefore; ++i)
            ExecSql(Sql("Delete From MoneyTable Where MoneyIndex = ") + Sql::value(first + 2 + i));
        QVERIFY(grid.refresh());
        // Refresh returns the current row to 0, so the test must reselect by key.
        QCOMPARE(grid.currentRow(), 0);
        QVERIFY(grid.selectRowWithKey(QStringLiteral("MoneyIndex"), first + 30));
        QCOMPARE(grid.currentRow(), expected);
        QCOMPARE(grid.value(QStringLiteral("MoneyIndex")).toLongLong(), first + 30);
    }

    // The current row shows as selected, every cell of it, from the first screen on: also while
    // another control has the focus, before any click into the grid.
    void currentRowSelectedWithoutAClick()
    {
        // Five rows, enough for a first screen with a current row.
        addEntries(5);
        auto grid = shownGrid(journalColumns());
        QLineEdit elsewhere;
        elsewhere.show();
        // Another window takes activation and focus, so the grid is inactive when its selection is
        // checked.
        elsewhere.activateWindow();
        elsewhere.setFocus();
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
        // Selection covers every column of the current row, not just one cell.
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), grid->columnCount());
        const QPalette colours = grid->palette();
        // Equal inactive and active highlight colours make the selection look the same without
        // focus.
        QCOMPARE(colours.color(QPalette::Inactive, QPalette::Highlight),
            colours.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(colours.color(QPalette::Inactive, QPalette::HighlightedText),
            colours.color(QPalette::Active, QPalette::HighlightedText));
    }

    void noStatementStaysOpen()
    {
        // 300 rows in blocks of 16 force many block reads as the view scrolls.
        addEntries(300);
        auto grid = shownGrid(journalColumns(), 16);
        // Scrolling to row 150 and then to the bottom, with a grab after each, makes the view
        // request rows from different blocks.
        grid->scrollTo(grid->model()->index(150, 0));
        grid->grab();
        grid->scrollToBottom();
        grid->grab();
        QVERIFY(grid->gridModel()->cachedBlockCount() > 1);
        QVERIFY(grid->selectRowWithKey(QStringLiteral("MoneyIndex"), firstKey().toLongLong() + 40));
        // Row 250 through the row interface with a lower-case field name: lookup ignores case and
        // reads an entry's remark.
        QCOMPARE(grid->rows().value(250, QStringLiteral("moneyremark")).toString(), QStringLiteral("备注"));
        const QString copy = folder->filePath(QStringLiteral("copy.ddb"));
        bool ok = false;
        // Run after scrolling, selecting and reading by row, so any statement left open by those
        // steps would show here.
        ExecSql(Sql("VACUUM INTO ") + Sql::value(copy), &ok);
        QVERIFY2(ok, qPrintable(seams->lastMessage()));
        QVERIFY(QFile::exists(copy));
    }

    // Whatever the order, the grid shows the statement's rows in the statement's order, at the
    // end as at the start, and leaves no statement open after any step.
    void rowsInTheStatementsOrder_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("keyField");
        const QString report
            = QStringLiteral("Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount)");
        QTest::newRow("by time") << report + " Order By MoneyCreateTime,MoneyIndex"
                                 << "MoneyIndex";
        QTest::newRow("by account") << report + " Order By AccountName,MoneyCreateTime,MoneyIndex"
                                    << "MoneyIndex";
        QTest::newRow("by amount") << report + " Order By MoneySum Desc,MoneyCreateTime,MoneyIndex"
                                   << "MoneyIndex";
        QTest::newRow("by number") << report + " Order By MoneyIndex"
                                   << "MoneyIndex";
        QTest::newRow("by customer") << report + " Order By MoneyUser,MoneyCreateTime,MoneyIndex"
                                     << "MoneyIndex";
        QTest::newRow("by salesman") << report + " Order By MoneyMan,MoneyCreateTime,MoneyIndex"
                                     << "MoneyIndex";
        QTest::newRow("by account in pinyin")
            << report + " Order By AccountName Collate pinyin,MoneyCreateTime,MoneyIndex"
            << "MoneyIndex";
        QTest::newRow("by customer in pinyin, descending")
            << report + " Order By MoneyUser Collate pinyin Desc,MoneyIndex"
            << "MoneyIndex";
        QTest::newRow("no order") << report << "MoneyIndex";
        // Both '?' are bound to 0: rows with MoneySum 0 are dropped (6 of 45, where i % 7 == 3),
        // negatives come first, then key descending.
        QTest::newRow("condition and order on values")
            << report + " And (MoneySum <> ?) Order By iif(MoneySum < ?, 0, 1), MoneyIndex Desc"
            << "MoneyIndex";
        // Without MoneyIndex in the select list there is no key, so the model is expected to
        // report an empty key field.
        QTest::newRow("no key field")
            << QStringLiteral("Select MoneySum, MoneyUser From MoneyTable Order By MoneySum, MoneyUser Desc")
            << "";
        // With no join condition every entry appears once per account, so MoneyIndex repeats and
        // cannot serve as a key.
        QTest::newRow("key repeated by the join")
            << QStringLiteral("Select MoneyIndex, MoneySum, AccountName From Account, MoneyTable "
                              "Where MoneyIndex > 1 Order By MoneySum, AccountName, MoneyIndex")
            << "";
    }
    void rowsInTheStatementsOrder()
    {
        QFETCH(QString, statement);
        QFETCH(QString, keyField);
        addVariedEntries(45);
        // Every '?' is bound to 0 the same way aggregatesRespectTheStatement builds its statement.
        Sql sql(statement.section(QLatin1Char('?'), 0, 0));
        for (int i = 1; i <= statement.count(QLatin1Char('?')); ++i)
            sql += Sql::value(0) + Sql(statement.section(QLatin1Char('?'), i, i));
        Query expected;
        QVERIFY(RunQuery(expected, sql, "x"));
        // More than 30 rows means several blocks of 8.
        QVERIFY(expected.rowCount() > 30);
        // Without a key field the row text uses MoneySum instead.
        const QString shownField = keyField.isEmpty() ? QStringLiteral("MoneySum") : keyField;
        // Each row becomes the text of the shown field, customer and account name. Equal lists
        // mean the same rows in the same order.
        auto column = [&](const RowSource &rows) {
            QVariantList out;
            for (int r = 0; r < rows.rowCount(); ++r)
                out.append(rows.value(r, shownField).toString()
                    + rows.value(r, QStringLiteral("MoneyUser")).toString()
                    + rows.value(r, QStringLiteral("AccountName")).toString());
            return out;
        };

        auto grid = std::make_unique<DataGrid>();
        grid->gridModel()->setBlockSize(8);
        grid->resize(560, 200);
        QVERIFY(grid->open(sql));
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // The model's choice of key field must match the case's expectation: MoneyIndex when
        // unique, empty otherwise.
        QCOMPARE(grid->gridModel()->keyField(), keyField);
        QCOMPARE(grid->rowCount(), expected.rowCount());
        QVERIFY(copyWorks());

        grid->scrollToBottom();
        grid->grab();
        const int last = expected.rowCount() - 1;
        QCOMPARE(grid->value(last, shownField).toString(), expected.valueAt(last, shownField).toString());
        QVERIFY(copyWorks());

        // Every row through the row interface, as a print or an export reads them.
        QCOMPARE(column(grid->rows()), column(QueryRows(expected)));
        QVERIFY(copyWorks());

        if (!keyField.isEmpty()) {
            // A row near the end, in the last block, reached by key after a refresh.
            const int wanted = last - 3;
            QVERIFY(grid->refresh());
            QVERIFY(grid->selectRowWithKey(keyField, expected.valueAt(wanted, keyField)));
            QCOMPARE(grid->currentRow(), wanted);
            QVERIFY(copyWorks());
        }
    }

    // Columns set after the statement ran (as the journal and report pages do) show the
    // figures of the rows read in that run: no second aggregate with other rows in it.
    void footersOfColumnsSetAfterTheRun()
    {
        // Footers computed after the run must cover these three rows only.
        addEntries({100, -30.5, 20});
        DataGrid grid;
        QVERIFY(grid.open(JournalStatement));
        addEntries({1000, -500}); // written by someone else; the grid is not refreshed yet
        const QList<GridColumn> columns = journalColumns();
        // Columns are set one by one after open, without a refresh.
        for (int i = 0; i < columns.size(); ++i)
            grid.setColumn(i, columns[i]);
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.footerText(0), QStringLiteral("3条"));
        // Income 100+20=120, expense 30.5, signed sum 89.5, all from the three rows the grid read,
        // not the five now in the table.
        QCOMPARE(grid.footerText(2), QStringLiteral("120"));
        QCOMPARE(grid.footerText(3), QStringLiteral("30.5"));
        QCOMPARE(grid.footerText(4), QStringLiteral("89.5"));
        QVERIFY(grid.refresh());
        QCOMPARE(grid.footerText(0), QStringLiteral("5条"));
        // After refresh the two later entries count: 89.5+1000-500=589.5 over 5 rows.
        QCOMPARE(grid.footerText(4), QStringLiteral("589.5"));
    }

    void footerFollowsTheColumns()
    {
        addEntries(50);
        auto grid = shownGrid(journalColumns());
        // Only the MoneyOut footer (column 3) is red; its text stays inside its column.
        auto check = [&] {
            // Each check grabs anew, so it tests the layout after the latest resize or scroll.
            const QImage image = grid->grab().toImage();
            const QRect cell = footerCell(grid.get(), 3);
            // Only column 3's footer is red, so the red span in the whole footer bar belongs to
            // that column.
            const QPair<int, int> span = redSpan(image, grid->footerBar()->geometry());
            QVERIFY(span.first >= 0);
            QVERIFY(span.first >= cell.left() && span.second <= cell.right());
            // The header section's x plus the viewport offset is where the column title starts.
            // The footer cell must share its left edge and width.
            const QRect title(grid->horizontalHeader()->sectionViewportPosition(3) + grid->viewport()->x(), 0,
                grid->horizontalHeader()->sectionSize(3), 1);
            QCOMPARE(cell.left(), title.left());
            QCOMPARE(cell.width(), title.width());
        };
        check();
        // Widening column 1 by dragging moves column 3 right, and the footer must follow.
        grid->horizontalHeader()->resizeSection(1, 200);
        QCOMPARE(grid->column(1).width, 200); // a dragged width is what the column reports
        check();
        // Horizontal scrolling moves the header sections, and the footer cells must move with
        // them.
        grid->horizontalScrollBar()->setValue(120);
        check();
        // The footer strip does not hide the last row when scrolled to the end.
        grid->scrollToBottom();
        // Row 49 is the last of 50. Its rect must end inside the viewport, and the viewport must
        // end above the footer bar.
        const QRect last = grid->visualRect(grid->model()->index(49, 0));
        QVERIFY2(last.bottom() < grid->viewport()->height(),
            qPrintable(QStringLiteral("%1 >= %2").arg(last.bottom()).arg(grid->viewport()->height())));
        QVERIFY(grid->viewport()->geometry().bottom() < grid->footerBar()->geometry().top());
    }

    void clicksCarryTheColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first cell") << 0 << 0;
        QTest::newRow("inner cell") << 1 << 3;
        QTest::newRow("below the rows") << -1 << 2;
    }
    void clicksCarryTheColumn()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        addEntries(3);
        auto grid = shownGrid(journalColumns());
        QSignalSpy titles(grid.get(), &DataGrid::titleClicked);
        QSignalSpy doubles(grid.get(), &DataGrid::gridDoubleClicked);
        QHeaderView *header = grid->horizontalHeader();
        // Click 10 pixels into the column's header section, vertically centred.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.at(0).at(0).toInt(), column);
        const QRect cellRect = grid->visualRect(grid->model()->index(row < 0 ? 2 : row, column));
        // For the below-the-rows case the double click lands 30 pixels under the bottom of row 2,
        // the last row, in the same column.
        const QPoint at = row < 0 ? QPoint(cellRect.center().x(), cellRect.bottom() + 30) : cellRect.center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(doubles.count(), 1);
        // Row -1 means no row was hit, yet the column is still reported.
        QCOMPARE(doubles.at(0).at(0).toInt(), row);
        QCOMPARE(doubles.at(0).at(1).toInt(), column);
    }

    void columnsAndRowsForReports()
    {
        addEntries({5, -2});
        DataGrid grid;
        grid.setColumns(journalColumns());
        // Hidden before open, and it must stay hidden after open.
        grid.setColumnVisible(5, false);
        QVERIFY(grid.open(JournalStatement));
        QVERIFY(grid.isColumnHidden(5));
        QCOMPARE(grid.column(0).caption, QStringLiteral("记录号"));
        const RowSource &rows = grid.rows();
        QCOMPARE(rows.rowCount(), 2);
        // Every field of the statement, not only the columns shown.
        QVERIFY(rows.columnNames().contains(QStringLiteral("AccountName")));
        QCOMPARE(rows.value(1, QStringLiteral("AccountName")).toString(), QStringLiteral("现金"));
        QCOMPARE(rows.value(1, QStringLiteral("MoneySum")).toDouble(), -2.0);
        // Row 2 is past the two rows, so values there read as null.
        QVERIFY(rows.value(2, QStringLiteral("MoneySum")).isNull());
        // Closing empties rows and footers.
        grid.close();
        QVERIFY(!grid.isOpen());
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.footerText(0), QString());
    }

    // Callers run the statement first and then set the columns one by one.
    void columnsSetAfterOpening()
    {
        addEntries({5, -2, 8});
        DataGrid grid;
        QVERIFY(grid.open(JournalStatement));
        // Before columns are set, every field of the statement is a column.
        QVERIFY(grid.columnCount() > 20); // every field until columns are set
        QCOMPARE(grid.currentRow(), 0);
        // Row 1 becomes current before the columns are replaced.
        grid.selectRowWithKey(QStringLiteral("MoneyIndex"), firstKey().toLongLong() + 1);
        // Clearing leaves no columns; setColumn then adds them back by index.
        grid.clearColumns();
        QCOMPARE(grid.columnCount(), 0);
        const QList<GridColumn> columns = journalColumns();
        for (int i = 0; i < columns.size(); ++i)
            grid.setColumn(i, columns[i]);
        QCOMPARE(grid.columnCount(), columns.size());
        // The current row is selected whole, not only in the column it had when it was chosen.
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), columns.size());
        QCOMPARE(grid.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("支出"));
        QCOMPARE(grid.columnWidth(4), 70);
        QCOMPARE(grid.footerText(0), QStringLiteral("3条"));
        // Entries 5, -2, 8: income 5+8=13, signed sum 5-2+8=11.
        QCOMPARE(grid.footerText(2), QStringLiteral("13"));
        QCOMPARE(grid.footerText(4), QStringLiteral("11"));
        // The current row chosen before clearing survives the column changes.
        QCOMPARE(grid.currentRow(), 1);
        // Replacing a column in place takes its new footer.
        grid.setColumn(2, column("MoneyOut", "支出", 70, GridFooter::sum(Qt::red)));
        // Column 2 now sums expense: only -2 contributes, giving 2.
        QCOMPARE(grid.footerText(2), QStringLiteral("2"));
    }

    // Qt's own checks of the model's answers and signals, at every step of a grid's life.
    void modelAnswersAsQtExpects_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString report
            = QStringLiteral("Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount)");
        QTest::newRow("rows read by key, sort changed")
            << report + " Order By MoneyCreateTime,MoneyIndex"
            << report + " Order By MoneySum Desc,MoneyCreateTime,MoneyIndex";
        QTest::newRow("rows read by position")
            << QStringLiteral(
                   "Select MoneyUser, Sum(MoneySum) As MoneySum From MoneyTable Group By MoneyUser "
                   "Order By MoneyUser")
            << QStringLiteral(
                   "Select MoneyUser, Sum(MoneySum) As MoneySum From MoneyTable Group By MoneyUser "
                   "Order By Sum(MoneySum) Desc");
    }
    void modelAnswersAsQtExpects()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        addVariedEntries(30);
        DataGridModel model;
        model.setBlockSize(4);
        // Blocks of 4, with at most 2 kept, so reading evicts blocks while the tester watches.
        model.setCachedBlockLimit(2);
        // QAbstractItemModelTester checks every signal and answer of the model from here on,
        // failing the test through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QString error;
        QVERIFY2(model.open(Sql(first), &error), qPrintable(error));
        QVERIFY(model.rowCount() > 4);
        const QList<GridColumn> columns = journalColumns();
        for (int i = 0; i < columns.size(); ++i)
            model.setColumn(i, columns[i]);
        // Replacing an existing column in place, after all six were set.
        model.setColumn(1, column("MoneySum", "合计", 70, GridFooter::sum()));
        // New entries before refresh, so refresh changes the row count under the tester.
        addEntries({5, -2});
        QVERIFY2(model.refresh(&error), qPrintable(error));
        QVERIFY2(model.open(Sql(second), &error), qPrintable(error));
        // Cutting to three columns ends with column 2 bound to MoneyIn.
        model.setColumns(journalColumns().mid(0, 3));
        // Data for the last row of column 2 equals GridValueText of that row's MoneyIn value.
        QCOMPARE(model.index(model.rowCount() - 1, 2).data().toString(),
            GridValueText(model.value(model.rowCount() - 1, QStringLiteral("MoneyIn"))));
        model.close();
        QCOMPARE(model.rowCount(), 0);
        // Close drops rows but keeps the columns.
        QCOMPARE(model.columnCount(), 3);
    }

    void failedStatementLeavesGridClosed()
    {
        addEntries(2);
        DataGrid grid;
        grid.setColumns(journalColumns());
        QVERIFY(grid.open(JournalStatement));
        // The grid was open over the journal. A failing statement reports its error text and
        // closes the grid, not leaving the old rows.
        QVERIFY(!RunGridQuery(&grid, Sql("Select * From NoSuchTable"), Texts::DatabaseOpenFailed));
        QCOMPARE(seams->messageTexts(), QStringList {Texts::DatabaseOpenFailed});
        QVERIFY(!grid.isOpen());
        QCOMPARE(grid.rowCount(), 0);
        QVERIFY(grid.value(QStringLiteral("MoneyIndex")).isNull());
    }

    void chartHoldsThePoints_data()
    {
        QTest::addColumn<ChartView::Kind>("kind");
        QTest::newRow("pie") << ChartView::Kind::Pie;
        QTest::newRow("bar") << ChartView::Kind::Bar;
    }
    void chartHoldsThePoints()
    {
        QFETCH(ChartView::Kind, kind);
        ChartView chart;
        chart.setTitle(QStringLiteral("图形数据分析"));
        chart.newSeries(kind);
        chart.addPoint(500, QStringLiteral("甲公司"));
        chart.addPoint(-120, QStringLiteral("乙公司"));
        // A point without a label shows only its value in its mark and legend.
        chart.addPoint(380, QString());
        QCOMPARE(chart.pointCount(), 3);
        QCOMPARE(chart.pointValue(1), -120.0);
        QCOMPARE(chart.markText(0), QStringLiteral("甲公司 500"));
        QCOMPARE(chart.markText(1), QStringLiteral("乙公司 -120"));
        QCOMPARE(chart.markText(2), QStringLiteral("380"));
        // Shares come from magnitudes: 500+120+380=1000, giving 50%, 12%, 38%.
        const QStringList legend {
            QStringLiteral("甲公司 50%"), QStringLiteral("乙公司 12%"), QStringLiteral("38%")};
        QStringList shown;
        for (QLegendMarker *m : chart.chart()->legend()->markers())
            shown.append(m->label());
        QCOMPARE(shown, legend);
        // Neighbouring points get different colours.
        QVERIFY(chart.pointColor(0) != chart.pointColor(1) && chart.pointColor(1) != chart.pointColor(2));
        QCOMPARE(chart.chart()->series().size(), 1);
        if (kind == ChartView::Kind::Pie) {
            auto *pie = qobject_cast<QPieSeries *>(chart.currentSeries());
            QVERIFY(pie);
            QCOMPARE(pie->slices().size(), 3);
            QCOMPARE(pie->slices()[1]->value(), 120.0); // drawn by magnitude
            QCOMPARE(pie->slices()[1]->label(), QStringLiteral("乙公司 -120"));
            QVERIFY(pie->slices()[1]->isLabelVisible());
        } else {
            auto *bars = qobject_cast<QBarSeries *>(chart.currentSeries());
            QVERIFY(bars);
            QCOMPARE(bars->count(), 3);
            QCOMPARE(bars->barSets()[1]->at(0), -120.0);
            chart.resize(640, 480);
            chart.renderImage();
            // The negative bar hangs below the zero line, inside the drawing.
            QChart *c = chart.chart();
            // Scene y grows downward, so a negative bar's end has a larger y than the zero line.
            const qreal zero = c->mapToPosition(QPointF(0, 0), bars).y();
            const qreal end = c->mapToPosition(QPointF(0, -120), bars).y();
            QVERIFY(end > zero);
            QVERIFY(end < c->plotArea().bottom());
        }
        // A new series starts empty.
        chart.newSeries(kind == ChartView::Kind::Pie ? ChartView::Kind::Bar : ChartView::Kind::Pie);
        // The new series replaces the old: one series, no points, no legend markers.
        QCOMPARE(chart.pointCount(), 0);
        QCOMPARE(chart.chart()->series().size(), 1);
        QVERIFY(chart.chart()->legend()->markers().isEmpty());
    }

    // Marks of bars stay readable: none over another, all inside the drawing, however many bars
    // and however long their labels.
    void barMarksStayApart_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<QString>("label");
        QTest::newRow("a few short") << 3 << "甲";
        QTest::newRow("twenty long") << 20 << "华东电子科技有限公司";
    }
    void barMarksStayApart()
    {
        QFETCH(int, bars);
        QFETCH(QString, label);
        ChartView chart;
        chart.setTitle(QStringLiteral("图形数据分析"));
        chart.newSeries(ChartView::Kind::Bar);
        // Every fourth bar from i=3 is negative (-450, -1050, ...); the rest fall from 5000 by 200
        // per bar.
        for (int i = 0; i < bars; ++i)
            chart.addPoint(i % 4 == 3 ? -150.0 * i : 5000.0 - 200 * i, label + QString::number(i));
        chart.resize(720, 420);
        chart.renderImage();
        QList<QRectF> marks;
        for (QGraphicsItem *item : chart.scene()->items()) {
            // A mark too long for the room keeps its value, with its label cut short.
            auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item);
            // A mark is a visible simple text item ending in a space and an integer, which matches
            // even when its label is shortened.
            if (text && text->isVisible()
                && QRegularExpression(QStringLiteral(" -?\\d+$")).match(text->text()).hasMatch())
                marks.append(text->sceneBoundingRect());
        }
        // One mark per bar: none hidden or lost.
        QCOMPARE(marks.size(), bars);
        const QRectF drawing = chart.chart()->geometry();
        for (int i = 0; i < marks.size(); ++i) {
            // Every mark lies inside the chart geometry, and no two overlap.
            QVERIFY(drawing.contains(marks[i]));
            for (int j = i + 1; j < marks.size(); ++j)
                QVERIFY(!marks[i].intersects(marks[j]));
        }
    }

    // The same two kinds as chartHoldsThePoints.
    void chartSavesABitmap_data() { chartHoldsThePoints_data(); }
    void chartSavesABitmap()
    {
        QFETCH(ChartView::Kind, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cake.bmp"));
        {
            // A file with non-bitmap content already at the path must be overwritten.
            QFile old(path); // an older picture is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ChartView chart;
        chart.setTitle(QStringLiteral("图形数据分析"));
        chart.newSeries(kind);
        chart.addPoint(300, QStringLiteral("甲"));
        chart.addPoint(-200, QStringLiteral("乙"));
        QString error;
        QVERIFY2(chart.saveBitmap(path, &error), qPrintable(error));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage image = reader.read();
        QVERIFY(!image.isNull());
        // The saved picture is 640x480 with a white corner, and both point colours appear in it.
        QCOMPARE(image.size(), QSize(640, 480));
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        QVERIFY(hasInk(image, image.rect(), chart.pointColor(0)));
        QVERIFY(hasInk(image, image.rect(), chart.pointColor(1)));

        // A path in a missing folder fails, and an error text is set.
        QVERIFY(!chart.saveBitmap(dir.filePath(QStringLiteral("no/such/folder/Cake.bmp")), &error));
        QVERIFY(!error.isEmpty());
    }
};

// Supplies main for this test class; the moc include follows because the class has Q_OBJECT.
QUILL_TEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
