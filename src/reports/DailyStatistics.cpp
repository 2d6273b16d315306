/*
 * Builds the daily-statistics pool from per-day figures. It first works out an opening balance:
 * the sum of the account bases, plus all entries dated before the report start. It then reads the
 * income and expense counts and sums of each day, grouped by MoneyCreateTime. From these it writes
 * a brought-forward row, one row per day with a running balance, and a total row. Every PrintDay
 * change happens in one transaction opened after all reads, so a failed read never touches the
 * pool.
 */
#include "reports/DailyStatistics.h"

#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"

namespace DailyStatistics {

namespace {

// Every row is written with DayEnable set, so only rows written by this run come out switched on.
// An empty string leaves a column blank, as in the brought-forward row's counts and the total
// row's balance.
ColumnValues poolRow(const QString &name, const QString &getNum, const QString &getSum, const QString &payNum,
    const QString &paySum, const QString &balance)
{
    return {{QStringLiteral("DayEnable"), true}, {QStringLiteral("DayName"), name},
        {QStringLiteral("DayGetNum"), getNum}, {QStringLiteral("DayGetSum"), getSum},
        {QStringLiteral("DayPayNum"), payNum}, {QStringLiteral("DayPaySum"), paySum},
        {QStringLiteral("DayBalance"), balance}};
}

} // namespace

Outcome WritePool(const SessionValues &s)
{
    // The balance brought forward follows the account choice alone.
    Query bases;
    if (!RunQuery(bases,
            Sql("Select Round(Sum(AccountBase),2) As TotalSum From Account Where (AccountIndex > 1)")
                + s.ReportAccountCondition,
            Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    double opening = bases.number(QStringLiteral("TotalSum"));
    // Without a start date, that is without a time range, the opening is the bases alone, because
    // the day rows then cover every entry.
    if (!s.ReportStartDate.isEmpty()) {
        // A start text that does not parse as year-month-day is compared as its raw text instead
        // of as a date.
        const QDate start = QDate::fromString(s.ReportStartDate, QStringLiteral("yyyy-M-d"));
        Query before;
        if (!RunQuery(before,
                Sql("Select Round(Sum(MoneySum),2) As TotalSum From Account,MoneyTable Where "
                    "(AccountIndex = MoneyAccount)")
                    + s.ReportAccountCondition + Sql(" And (MoneyCreateTime < ")
                    + (start.isValid() ? Sql::value(start) : Sql::value(s.ReportStartDate)) + Sql(")"),
                Texts::DatabaseOpenFailed))
            return Outcome::Failed;
        opening += before.number(QStringLiteral("TotalSum"));
    }

    Query days;
    if (!RunQuery(days,
            Sql("Select MoneyCreateTime, Sum(iif(MoneySum > 0, 1, 0)) As DayGetNum, "
                "Sum(iif(MoneySum > 0, MoneySum, 0)) As DayGetSum, Sum(iif(MoneySum < 0, 1, 0)) As "
                "DayPayNum, "
                "Sum(iif(MoneySum < 0, -MoneySum, 0)) As DayPaySum From Account,MoneyTable Where "
                "(AccountIndex = MoneyAccount)")
                + s.AccountBookFilter + s.MoneyOwnerFilter + s.ReportCondition
                + Sql(" Group By MoneyCreateTime Order By MoneyCreateTime"),
            Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    // When the filters match no entries, nothing is written and the pool keeps its previous
    // contents.
    if (days.isEmpty())
        return Outcome::NoDays;

    Transaction change;
    if (!change.isActive()) {
        Platform::ShowMessage(Texts::SqlCommandFailed);
        return Outcome::Failed;
    }
    bool cleared = false;
    // Switching every row off first is what hides pool rows beyond the last one written below;
    // each write turns its own row back on.
    ExecSql(Sql("Update PrintDay Set DayEnable = 0"), &cleared);
    if (!cleared)
        return Outcome::Failed;
    Query pool;
    if (!RunQuery(pool, Sql("Select DayIndex From PrintDay Order By DayIndex"), Texts::DatabaseOpenFailed))
        return Outcome::Failed;
    pool.first();
    // Walks the pool in DayIndex order, overwriting the next existing row on each call. Once the
    // rows run out it inserts, and counts as done when InsertRow returns a positive key. Example:
    // with 3 pool rows and 2 days, the four writes update 3 rows and insert 1.
    auto write = [&pool](const ColumnValues &row) {
        if (pool.eof())
            return InsertRow(QStringLiteral("PrintDay"), row) > 0;
        const qint64 index = pool.integer(QStringLiteral("DayIndex"));
        pool.next();
        return UpdateRow(QStringLiteral("PrintDay"), QStringLiteral("DayIndex"), index, row);
    };

    if (!write(poolRow(BroughtForwardName, {}, {}, {}, {}, RoundMoney(opening))))
        return Outcome::Failed;
    // Held unrounded; rendered only when written.
    double balance = opening;
    qint64 getNum = 0;
    qint64 payNum = 0;
    double getSum = 0;
    double paySum = 0;
    for (days.first(); !days.eof(); days.next()) {
        const qint64 dayGetNum = days.integer(QStringLiteral("DayGetNum"));
        const qint64 dayPayNum = days.integer(QStringLiteral("DayPayNum"));
        const double dayGetSum = days.number(QStringLiteral("DayGetSum"));
        const double dayPaySum = days.number(QStringLiteral("DayPaySum"));
        getNum += dayGetNum;
        payNum += dayPayNum;
        getSum += dayGetSum;
        paySum += dayPaySum;
        // Example: an opening of 1000 and a day with 300 income and 50 expense gives 1250. A next
        // day with 100 expense gives 1150. The total row then shows 300 and 150, with no balance.
        balance = balance + dayGetSum - dayPaySum;
        if (!write(poolRow(ShortDateText(days.date(QStringLiteral("MoneyCreateTime"))),
                QString::number(dayGetNum), RoundMoney(dayGetSum), QString::number(dayPayNum),
                RoundMoney(dayPaySum), RoundMoney(balance))))
            return Outcome::Failed;
    }
    if (!write(poolRow(TotalRowName, QString::number(getNum), RoundMoney(getSum), QString::number(payNum),
            RoundMoney(paySum), QString())))
        return Outcome::Failed;
    // Every return before this point leaves the transaction uncommitted.
    if (!change.commit()) {
        Platform::ShowMessage(Texts::SqlCommandFailed);
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace DailyStatistics
