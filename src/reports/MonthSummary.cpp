/*
 * Writes a per-account summary into the PrintTable pool. For each account in scope it gives the
 * opening balance, income, expense, net and closing figures, followed by a grand-total row. Three
 * reads come first: the accounts in scope, entry sums before the start date, and income and
 * expense sums within the range. The last two are grouped by account and merged into a hash keyed
 * by account index. The pool is then rewritten in one transaction: rows are reused in key order,
 * new ones appended as needed, and every row after the last one written is switched off.
 */
#include "reports/MonthSummary.h"

#include "accounts/AccountOverview.h"
#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"

#include <QHash>

namespace MonthSummary {

namespace {

// Holds the five figures of one account; add sums them field by field, which is how the total row
// is built.
struct Figures {
    double opening = 0;
    double income = 0;
    double expense = 0;
    double net = 0;
    double closing = 0;

    void add(const Figures &other)
    {
        opening += other.opening;
        income += other.income;
        expense += other.expense;
        net += other.net;
        closing += other.closing;
    }
};

ColumnValues poolRow(const QString &name, const Figures &f)
{
    // PrintValue7 to PrintValue10 are blanked on every written row, so earlier contents of a
    // reused row in those columns are not printed.
    return {{QStringLiteral("PrintEnable"), true}, {QStringLiteral("PrintValue1"), name},
        {QStringLiteral("PrintValue2"), RoundMoney(f.opening)},
        {QStringLiteral("PrintValue3"), RoundMoney(f.income)},
        {QStringLiteral("PrintValue4"), RoundMoney(f.expense)},
        {QStringLiteral("PrintValue5"), RoundMoney(f.net)},
        {QStringLiteral("PrintValue6"), RoundMoney(f.closing)}, {QStringLiteral("PrintValue7"), QString()},
        {QStringLiteral("PrintValue8"), QString()}, {QStringLiteral("PrintValue9"), QString()},
        {QStringLiteral("PrintValue10"), QString()}};
}

} // namespace

Scope ScopeFromChoice(bool accountRange, const QStringList &selected, bool dateRange, const QDate &start,
    const QDate &end, const QDate &currentDay)
{
    Scope scope;
    // A ticked account range with nothing selected gives an empty list, which WritePool reads as
    // every account in view.
    if (accountRange)
        scope.accounts = selected;
    if (dateRange) {
        scope.start = start;
        scope.end = end;
    } else {
        scope.start = Accounts::FirstDayOfMonth(currentDay);
        scope.end = Accounts::LastDayOfMonth(currentDay);
    }
    return scope;
}

Outcome WritePool(const Scope &scope, const std::function<void(int)> &progress)
{
    auto report = [&progress](int position) {
        if (progress)
            progress(position);
    };
    report(25);
    const SessionValues &s = Session();
    Sql accountCondition;
    if (!scope.accounts.isEmpty())
        accountCondition = Sql(" And AccountName In ")
            + Sql::list(QVariantList(scope.accounts.begin(), scope.accounts.end()));
    // Ordered, so that every run lists the accounts alike.
    Query accounts;
    if (!RunQuery(accounts,
            Sql("Select AccountIndex, AccountName, AccountBase From Account Where (AccountIndex > 1)")
                + accountCondition + s.AccountBookFilter + Sql(" Order By AccountIndex"),
            Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    // NoAccounts is returned before any pool change.
    if (accounts.isEmpty())
        return Outcome::NoAccounts;

    // The three sums of every account in scope, each grouped in one pass instead of one query
    // per account and figure.
    const Sql joined
        = Sql(" From Account,MoneyTable Where (AccountIndex > 1) And (AccountIndex = MoneyAccount)")
        + accountCondition + s.AccountBookFilter + s.MoneyOwnerFilter;
    Query before;
    // Only entries strictly before the start date count here. Accounts with no such entries get no
    // row and stay at zero in the hash.
    if (!RunQuery(before,
            Sql("Select MoneyAccount, Round(Sum(MoneySum),2) As TotalMoney") + joined
                + Sql(" And (MoneyCreateTime < ") + Sql::value(scope.start) + Sql(") Group By MoneyAccount"),
            Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    Query within;
    // Income and expense are summed and rounded per account, with expense turned positive by Abs.
    // Between includes both end dates.
    if (!RunQuery(within,
            Sql("Select MoneyAccount, Round(Sum(iif(MoneySum > 0, MoneySum, 0)),2) As Income, "
                "Round(Abs(Sum(iif(MoneySum < 0, MoneySum, 0))),2) As Expense")
                + joined + Sql(" And (MoneyCreateTime Between ") + Sql::value(scope.start) + Sql(" And ")
                + Sql::value(scope.end) + Sql(") Group By MoneyAccount"),
            Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    QHash<qint64, Figures> sums;
    for (before.first(); !before.eof(); before.next())
        sums[before.integer(QStringLiteral("MoneyAccount"))].opening
            = before.number(QStringLiteral("TotalMoney"));
    for (within.first(); !within.eof(); within.next()) {
        Figures &f = sums[within.integer(QStringLiteral("MoneyAccount"))];
        f.income = within.number(QStringLiteral("Income"));
        f.expense = within.number(QStringLiteral("Expense"));
    }

    Transaction change;
    if (!change.isActive()) {
        Platform::ShowMessage(Texts::SqlCommandFailed);
        return Outcome::Failed;
    }
    Query pool;
    if (!RunQuery(
            pool, Sql("Select PrintIndex From PrintTable Order By PrintIndex"), Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    // A pool too small for the accounts in scope grows, so that no account and no total is
    // left out of the print.
    qint64 lastWritten = 0;
    // lastWritten keeps the key of the most recent row, updated or inserted; the final update uses
    // it to switch off later rows.
    auto write = [&pool, &lastWritten](const ColumnValues &row) {
        if (pool.eof()) {
            lastWritten = InsertRow(QStringLiteral("PrintTable"), row);
            return lastWritten > 0;
        }
        lastWritten = pool.integer(QStringLiteral("PrintIndex"));
        pool.next();
        return UpdateRow(QStringLiteral("PrintTable"), QStringLiteral("PrintIndex"), lastWritten, row);
    };
    pool.first();
    Figures totals;
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        // QHash::value gives a zeroed Figures for accounts without entries, so they still get a
        // row showing their base. Example: a base of 500, 200 before the start, and 300 income and
        // 120 expense within gives opening 700, net 180 and closing 880.
        Figures f = sums.value(accounts.integer(QStringLiteral("AccountIndex")));
        f.opening += accounts.number(QStringLiteral("AccountBase"));
        f.net = f.income - f.expense;
        f.closing = f.net + f.opening;
        totals.add(f);
        if (!write(poolRow(accounts.text(QStringLiteral("AccountName")), f)))
            return Outcome::Failed;
    }
    if (!write(poolRow(TotalRowName, totals)))
        return Outcome::Failed;
    report(75);
    bool switchedOff = false;
    // Every row keyed above the total row's is switched off, so a pool longer than this report
    // prints only the accounts and the total.
    ExecSql(Sql("Update PrintTable Set PrintEnable = 0 Where PrintIndex > ") + Sql::value(lastWritten),
        &switchedOff);
    if (!switchedOff)
        return Outcome::Failed;
    if (!change.commit()) {
        Platform::ShowMessage(Texts::SqlCommandFailed);
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace MonthSummary
