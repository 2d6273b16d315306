/*
 * Provides plain helpers for the account panels. They work out where each panel slot sits in the
 * grid, build the SQL for the sort order, the balance and the month sum, and do the paging
 * arithmetic and the month bounds. They also pick the picture, icon and label text from an
 * account's type and balance. None of them runs a query or touches a widget: callers execute the
 * returned Sql and apply the returned files and texts. The sign and the label text both go through
 * RoundMoney, so the icon never contradicts the shown amount.
 */
#include "accounts/AccountOverview.h"

#include "storage/PublicFunction.h"

namespace Accounts {

QRect AccountSlotRect(const PanelGrid &grid, int slot)
{
    // Slots fill row by row. With 4 columns, slot 6 lands in column 2, row 1, at x = 2 × pitch +
    // PanelMargin and y = PanelRowPitch + PanelMargin. A column count of zero or less counts as
    // one column, so the modulo never divides by zero.
    const int columns = grid.columns > 0 ? grid.columns : 1;
    return QRect((slot % columns) * grid.pitch + PanelMargin, (slot / columns) * PanelRowPitch + PanelMargin,
        grid.width, PanelHeight);
}

Sql AccountOrderText(int sortBy, int direction)
{
    // sortBy 1 sorts by type, 2 by name in pinyin collation, and any other value by creation
    // index. direction 1 means descending and any other value ascending. The AccountIndex
    // tie-break carries no direction, so it stays ascending even when the types are descending.
    Sql order;
    switch (sortBy) {
    case 1:
        order = Sql(" Order By AccountType");
        break;
    case 2:
        order = Sql(" Order By AccountName Collate pinyin");
        break;
    default:
        order = Sql(" Order By AccountIndex");
        break;
    }
    order += direction == 1 ? Sql(" Desc") : Sql(" Asc");
    // Accounts of one type keep the order they were created in.
    if (sortBy == 1)
        order += Sql(", AccountIndex");
    return order;
}

bool AccountPageHasNext(int rowCount, int pageSize, int page)
{
    // Pages are zero-based. A next page exists when (page + 1) × pageSize rows are fewer than
    // rowCount: 40 rows in pages of 20 give true on page 0 and false on page 1. The product is
    // taken in 64 bits so that a large page number cannot overflow.
    return pageSize > 0 && qint64(page + 1) * pageSize < rowCount;
}

int AccountPageShown(int rowCount, int pageSize, int page)
{
    // Clamps the requested page to the last page that has rows. With 41 rows in pages of 20, last
    // = 2, so a request for page 5 shows page 2. No rows, a page size of zero or less, or a page
    // of zero or less all give page 0.
    if (rowCount <= 0 || pageSize <= 0 || page <= 0)
        return 0;
    const int last = (rowCount - 1) / pageSize;
    return page > last ? last : page;
}

Sql AccountBalanceSql(qint64 accountIndex, const QDate &day, const Sql &ownerFilter)
{
    // The balance as of day is every entry of the account up to and including day, rounded to two
    // places. ownerFilter is appended unchanged as the caller's extra condition. In SQL, Sum over
    // no rows gives NULL, not 0.
    return Sql("Select round(Sum(MoneySum),2) As TotalMoney From MoneyTable Where (MoneyAccount = ")
        + Sql::value(accountIndex) + Sql(") And (MoneyCreateTime <= ") + Sql::value(day) + Sql(")")
        + ownerFilter;
}

Sql AccountMonthSql(qint64 accountIndex, const QDate &day, const Sql &ownerFilter)
{
    // The same sum, limited to the calendar month of day, with both bounds inclusive.
    return Sql("Select round(Sum(MoneySum),2) As TotalMoney From MoneyTable Where (MoneyAccount = ")
        + Sql::value(accountIndex) + Sql(") And (MoneyCreateTime Between ") + Sql::value(FirstDayOfMonth(day))
        + Sql(" And ") + Sql::value(LastDayOfMonth(day)) + Sql(")") + ownerFilter;
}

QDate FirstDayOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate LastDayOfMonth(const QDate &day)
{
    // Adding a month to the first day and then stepping back one day gives the month's last day
    // without a table. For February of a leap year, the 1st plus one month is the 1st of March,
    // and one day back is the 29th.
    return FirstDayOfMonth(day).addMonths(1).addDays(-1);
}

QString BookPictureFile(const QString &accountType)
{
    // The type arrives as text: it is trimmed and read as a number. Text that is not a number maps
    // to -1, and both -1 and every type other than 0, 1, 2 and 5 get an empty file name.
    bool numeric = false;
    const int type = accountType.trimmed().toInt(&numeric);
    switch (numeric ? type : -1) {
    case 0:
        return QStringLiteral("Res/EmptyAccount.bmp");
    case 1:
        return QStringLiteral("Res/CompanyAccount2.bmp");
    case 2:
        return QStringLiteral("Res/CompanyAccount3.bmp");
    case 5:
        return QStringLiteral("Res/CompanyAccount.bmp");
    default:
        return QString();
    }
}

QString AccountTypeText(int accountType)
{
    // Only types 1 and 2 have a caption; every other value, 0 included, gives empty text.
    switch (accountType) {
    case 1:
        return QStringLiteral("银行帐");
    case 2:
        return QStringLiteral("现金帐");
    default:
        return QString();
    }
}

BalanceSign SignOfBalance(double balance)
{
    // The same rounding as the balance label, so icon, colour and text always agree.
    const double shown = RoundMoney(balance).toDouble();
    // Balances that the label rounds to zero therefore count as Zero, not as Negative or Positive.
    if (shown < 0)
        return BalanceSign::Negative;
    if (shown > 0)
        return BalanceSign::Positive;
    return BalanceSign::Zero;
}

QString AccountIconFile(int accountType, double balance, double entriesSum)
{
    // Negative and zero balances get a fixed icon whatever the type. A positive balance builds its
    // name from a colour stem for the type and one to three plus signs for entriesSum. For
    // example, a bank account with entriesSum 50000 gives Res/Yellow++.ico, and above 100000 it
    // gives Res/Yellow+++.ico. Types other than 1 and 2 have no stem, which gives names such as
    // Res/+.ico.
    switch (SignOfBalance(balance)) {
    case BalanceSign::Negative:
        return QStringLiteral("Res/Money-.ico");
    case BalanceSign::Zero:
        return QStringLiteral("Res/Money0.ico");
    case BalanceSign::Positive:
        break;
    }
    QString stem = accountType == 1 ? QStringLiteral("Yellow")
        : accountType == 2          ? QStringLiteral("Purple")
                                    : QString();
    QString plus = QStringLiteral("+");
    if (entriesSum > 30000)
        plus += QLatin1Char('+');
    if (entriesSum > 100000)
        plus += QLatin1Char('+');
    return QStringLiteral("Res/") + stem + plus + QStringLiteral(".ico");
}

QString MoneyLabelText(double amount)
{
    // The rounded amount followed by the unit 元. This is the form a panel's balance text takes
    // when the account action dialog receives it.
    return RoundMoney(amount) + QStringLiteral(" 元");
}

} // namespace Accounts
