// The daily journal's refresh for one day (RefreshMoneyGrid: the label figures and the day's
// rows) over a ledger of 1,000 accounts and 1,000,000 entries, about 900 a day. Prints the
// median over several days (target: at most 50 ms) beside the statements that sum every entry
// before the day, timed on the same ledger and days, and the time to open the ledger while it
// still lacks the money totals (their one-time fill).
//
//   bench_daily_figures [program folder | empty-ledger template]
//
// Without an argument the template comes from the build tree's programfiles folder.

#include "BenchApplication.h"
#include "BenchLedger.h"
#include "app/Session.h"
#include "journal/DailyFigures.h"
#include "journal/DayStatements.h"
#include "journal/JournalPage.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using Bench::Cashier;
constexpr double TargetMs = 50.0;

// Month ends, first days and days inside a month, spread over the ledger's three years.
const QList<QDate> Days = {QDate(2024, 1, 31), QDate(2024, 7, 1), QDate(2025, 3, 15), QDate(2025, 6, 30),
    QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 6, 15), QDate(2026, 9, 30), QDate(2027, 1, 10)};

constexpr int Runs = 3;

struct Refresh {
    DailyJournal::DayFigures figures;
    double figuresMs = 0, figuresCpu = 0, refreshMs = 0, refreshCpu = 0;
    qint64 rows = 0;
};

struct Timing {
    double min = 0, median = 0, max = 0;
};

Timing summary(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms[ms.size() / 2], ms.last()};
}

void print(const char *what, const Timing &t, const char *extra = "")
{
    std::printf("  %-44s median %8.2f ms  (min %.2f, max %.2f)%s\n", what, t.median, t.min, t.max, extra);
}

bool same(const DailyJournal::DayFigures &a, const DailyJournal::DayFigures &b)
{
    return a.previousBalance == b.previousBalance && a.dayBalance == b.dayBalance
        && a.incomeCount == b.incomeCount && a.incomeSum == b.incomeSum && a.expenseCount == b.expenseCount
        && a.expenseSum == b.expenseSum;
}

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (Bench::RunAsGenerator(argc, argv, &exitCode))
        return exitCode;
    // The journal page is measured too, on a window system that draws nowhere.
    Bench::WindowedApplication app(argc, argv);
    Bench::Setup bench("bench_daily_figures", argc, argv);
    if (!bench.prepare())
        return 1;

    QElapsedTimer timer;
    timer.start();
    if (!bench.open())
        return 1;
    const double fill = Bench::MsSince(timer);
    bench.close();
    timer.restart();
    if (!bench.open())
        return 1;
    std::printf("opening the ledger without the money totals (their one-time fill): %.0f ms; "
                "opening it again: %.1f ms\n",
        fill, Bench::MsSince(timer));

    bool allSame = true;
    struct Viewer {
        const char *title;
        bool overview;
    };
    for (const Viewer &viewer : {Viewer {"user with 数据总览", true}, Viewer {"own rows only", false}}) {
        const QString book = QStringLiteral("5");
        const ViewFilters f = MakeViewFilters(book, viewer.overview, Cashier);
        // One pass to warm the page cache, as a running program has.
        for (const QDate &day : Days) {
            DailyJournal::DayFigures figures;
            DailyJournal::ComputeDayFigures(day, f.AccountBookFilter, f.MoneyOwnerFilter, book, figures);
        }
        QList<double> figuresMs, figuresCpu, rowsMs, refreshMs, refreshCpu, fullMs;
        QList<DailyJournal::DayFigures> fast;
        qint64 rows = 0;
        for (const QDate &day : Days) {
            // The best of three refreshes: other work on the machine only ever adds time.
            Refresh best;
            for (int run = 0; run < Runs; ++run) {
                Refresh r;
                timer.restart();
                const double cpu = Bench::CpuMs();
                if (!DailyJournal::ComputeDayFigures(
                        day, f.AccountBookFilter, f.MoneyOwnerFilter, book, r.figures))
                    return bench.failed(QStringLiteral("the day's figures failed"));
                r.figuresMs = Bench::MsSince(timer);
                r.figuresCpu = Bench::CpuMs() - cpu;
                Query grid;
                if (!RunQuery(grid, DailyJournal::DailyGridSql(day, f.AccountBookFilter, f.MoneyOwnerFilter),
                        Texts::DatabaseOpenFailed))
                    return bench.failed(QStringLiteral("the day's rows failed"));
                r.refreshMs = Bench::MsSince(timer);
                r.refreshCpu = Bench::CpuMs() - cpu;
                r.rows = grid.rowCount();
                if (run == 0 || r.refreshMs < best.refreshMs)
                    best = r;
            }
            figuresMs.append(best.figuresMs);
            figuresCpu.append(best.figuresCpu);
            rowsMs.append(best.refreshMs - best.figuresMs);
            refreshMs.append(best.refreshMs);
            refreshCpu.append(best.refreshCpu);
            rows += best.rows;
            fast.append(best.figures);
        }
        // Apart, so that their reading of the whole ledger does not slow the figures above.
        for (qsizetype i = 0; i < Days.size(); ++i) {
            DailyJournal::DayFigures full;
            timer.restart();
            if (!DayStatements::ByFullSums(Days[i], f.AccountBookFilter, f.MoneyOwnerFilter, book, full))
                return bench.failed(QStringLiteral("the full sums failed"));
            fullMs.append(Bench::MsSince(timer));
            if (!same(fast[i], full)) {
                allSame = false;
                std::printf("  %s: figures differ\n", qPrintable(IsoDate(Days[i])));
            }
        }
        const Timing refresh = summary(refreshMs);
        std::printf("\nRefreshMoneyGrid for one day, books \"5\", %s (%d days, the best of %d runs each):\n",
            viewer.title, int(Days.size()), Runs);
        print("the label figures, from the money totals:", summary(figuresMs));
        print("  CPU time:", summary(figuresCpu));
        print("the day's rows:", summary(rowsMs),
            qPrintable(QStringLiteral("  %1 rows a day on average").arg(rows / Days.size())));
        print("together:", refresh,
            refresh.median <= TargetMs ? "  (target <= 50 ms: met)" : "  (target <= 50 ms: MISSED)");
        print("  CPU time:", summary(refreshCpu));
        print("the label figures by summing every entry:", summary(fullMs), "  (one run each)");

        // The whole page step: labels, the grid's rows and its footers, as RefreshAll runs it.
        SessionValues &session = Session();
        session.AccountBookFilter = f.AccountBookFilter;
        session.MoneyOwnerFilter = f.MoneyOwnerFilter;
        JournalPage page(nullptr);
        QList<double> pageMs;
        for (const QDate &day : Days) {
            session.CurrentDay = day;
            double best = 0;
            for (int run = 0; run < Runs; ++run) {
                timer.restart();
                page.Refresh();
                const double ms = Bench::MsSince(timer);
                if (run == 0 || ms < best)
                    best = ms;
            }
            pageMs.append(best);
        }
        const Timing pageRefresh = summary(pageMs);
        print("the journal page's refresh (labels, grid, footers):", pageRefresh,
            pageRefresh.median <= TargetMs ? "  (target <= 50 ms: met)" : "  (target <= 50 ms: MISSED)");
    }
    std::printf("\nthe figures equal the full sums on every day: %s\n\n", allSame ? "yes" : "NO");
    return allSame ? 0 : 1;
}
