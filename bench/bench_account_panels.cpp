// Refreshing a page of 40 account panels over a large ledger: 1,000 accounts and 1,000,000
// entries. Prints the time of a refresh (target: under 30 ms) and the query plans of the two
// per-account sums, which must read only the covering index.
//
//   bench_account_panels [program folder | empty-ledger template]
//
// Without an argument the template comes from the build tree's programfiles folder.

#include "BenchApplication.h"
#include "BenchLedger.h"
#include "accounts/AccountOverview.h"
#include "accounts/AccountPanels.h"
#include "app/MainLayout.h"
#include "app/Session.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {
constexpr double TargetMs = 30.0;
const QDate Day(2026, 6, 15);
using Bench::Cashier;

bool exec(QSqlQuery &q)
{
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// The plan of a statement; true when it reads the covering index.
bool showPlan(const char *title, const Sql &sql)
{
    QSqlQuery q(ShareDataModule->connection());
    q.prepare(QStringLiteral("Explain Query Plan ") + sql.text());
    for (const QVariant &v : sql.values())
        q.addBindValue(v);
    if (!exec(q))
        return false;
    bool covering = false;
    std::printf("  %s:\n", title);
    while (q.next()) {
        const QString detail = q.value(3).toString();
        covering = covering || detail.contains(QStringLiteral("USING COVERING INDEX"));
        std::printf("    %s\n", qPrintable(detail));
    }
    return covering;
}

struct Figures {
    double first = 0, min = 0, median = 0, max = 0;
};

Figures timeRefreshes(AccountPanels &panels, int runs)
{
    QList<double> times;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        panels.Refresh(Day);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    Figures f;
    f.first = times.takeFirst();
    std::sort(times.begin(), times.end());
    f.min = times.first();
    f.median = times[times.size() / 2];
    f.max = times.last();
    return f;
}
} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (Bench::RunAsGenerator(argc, argv, &exitCode))
        return exitCode;
    Bench::WindowedApplication app(argc, argv);
    Bench::Setup bench("bench_account_panels", argc, argv);
    if (!bench.prepare() || !bench.open())
        return 2;
    SessionValues &s = Session();
    s.CurrentDay = Day;

    // The running program has drawn Chinese text long before its first refresh: load the font
    // now, so the first figure is the database's cold start and not the font's.
    QLabel fontWarmUp(QStringLiteral("名称：金额：当月：银行帐现金帐 元"));
    fontWarmUp.adjustSize();

    QWidget page;
    page.resize(1300, 800);
    int panelPage = 0;
    AccountPanels panels(&page, panelPage);
    panels.CreatePanels();
    panels.PlaceSlots(MainLayout::LayoutFor(Accounts::Mode1440, true)->panels);

    bool ok = true;
    struct Viewer {
        const char *title;
        bool overview;
    };
    for (const Viewer &viewer : {Viewer {"user with 数据总览", true}, Viewer {"own rows only", false}}) {
        const ViewFilters filters = MakeViewFilters(QStringLiteral("5"), viewer.overview, Cashier);
        s.RightOverview = viewer.overview;
        s.AccountBookFilter = filters.AccountBookFilter;
        s.MoneyOwnerFilter = filters.MoneyOwnerFilter;
        const Figures f = timeRefreshes(panels, 30);
        int shown = 0;
        for (int i = 0; i < Accounts::PanelCount; ++i)
            shown += panels.panel(i)->isHidden() ? 0 : 1;
        std::printf(
            "\nRefreshAccountPanels, page of %d (\"1440 * 900\", maximized), %s:\n", shown, viewer.title);
        std::printf("  first %.2f ms; then min %.2f, median %.2f, max %.2f ms (target < %.0f ms: %s)\n",
            f.first, f.min, f.median, f.max, TargetMs, f.median < TargetMs ? "met" : "MISSED");
        ok = ok && shown == Accounts::PanelCount;

        std::printf("  query plans:\n");
        const bool balance = showPlan("balance", Accounts::AccountBalanceSql(2, Day, s.MoneyOwnerFilter));
        const bool month = showPlan("month", Accounts::AccountMonthSql(2, Day, s.MoneyOwnerFilter));
        std::printf("  sums read the covering index: %s\n", balance && month ? "yes" : "NO");
        ok = ok && balance && month;
    }
    std::printf("\n");
    return ok ? 0 : 1;
}
