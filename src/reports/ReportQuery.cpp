/*
 * Turns the report dialog's choices into SQL fragments for a query over Account joined with
 * MoneyTable. It also checks the amount bounds before they are used and maps sort choices to Order
 * By clauses. Each fragment starts with " And", so they chain after the fixed join condition in
 * ReportGridSql. The sort labels and the order clauses are parallel lists matched by position.
 */
#include "reports/ReportQuery.h"

#include "storage/PublicFunction.h"

#include <QVariantList>

namespace {
// " And Column In (…)" of the selected items, when the list's current item is not "所有".
Sql listCondition(const char *column, const QString &current, const QStringList &selected)
{
    // An empty selection adds no condition, just as a current "所有" does.
    if (current == Texts::AllItems || selected.isEmpty())
        return {};
    QVariantList values;
    for (const QString &item : selected)
        values.append(item);
    return Sql(" And ") + Sql(column) + Sql(" In ") + Sql::list(values);
}

Sql equalsCondition(const char *column, const QString &value)
{
    // Only the literal "所有" adds nothing; an empty combo text filters on an empty column value.
    if (value == Texts::AllItems)
        return {};
    return Sql(" And (") + Sql(column) + Sql(" = ") + Sql::value(value) + Sql(")");
}

Sql containsCondition(const char *column, const QString &text)
{
    // instr gives the 1-based position of the text, so a match anywhere in the column passes.
    return Sql(" And (instr(") + Sql(column) + Sql(", ") + Sql::value(text) + Sql(") > 0)");
}

bool isAmountText(const QString &text)
{
    // One leading minus is allowed; "-12.5" is checked as "12.5".
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (!IsNumericText(digits))
        return false;
    // "1.2.3" and "." are digits and full stops but no number.
    bool ok = false;
    digits.toDouble(&ok);
    return ok;
}
} // namespace

ReportConditions BuildReportConditions(const ReportChoices &c)
{
    ReportConditions out;
    Sql &sql = out.condition;
    if (c.timeRange) {
        sql += Sql(" And (MoneyCreateTime Between ") + Sql::value(c.startDate) + Sql(" And ")
            + Sql::value(c.endDate) + Sql(")");
        // startDate is set only with a time range; otherwise it stays empty.
        out.startDate = ShortDateText(c.startDate);
    }
    if (c.amountRange) {
        // Both bounds are strict and apply to the absolute value. With 100 and 500, entries of
        // exactly 100, -100 or 500 are left out. Either bound may be given alone.
        if (!c.lowerBound.isEmpty())
            sql += Sql(" And (ABS(MoneySum) > ") + Sql::value(AmountBound(c.lowerBound)) + Sql(")");
        if (!c.upperBound.isEmpty())
            sql += Sql(" And (ABS(MoneySum) < ") + Sql::value(AmountBound(c.upperBound)) + Sql(")");
    }
    // The account part is also kept on its own, because the daily statistics apply it alone to
    // their opening balance.
    out.accountCondition = listCondition("AccountName", c.currentAccount, c.selectedAccounts);
    sql += out.accountCondition;
    sql += listCondition("MoneyReason", c.currentReason, c.selectedReasons);
    sql += equalsCondition("MoneyType", c.type);
    sql += equalsCondition("MoneyToken", c.voucher);
    // An emptied customer box is not "所有": it keeps the entries that name any customer.
    if (c.customer != Texts::AllItems)
        sql += containsCondition("MoneyUser", c.customer);
    sql += equalsCondition("MoneyMan", c.salesman);
    if (c.documentKind == ReportTexts::IncomeDocuments)
        sql += Sql(" And (MoneySum > 0)");
    else if (c.documentKind == ReportTexts::ExpenseDocuments)
        sql += Sql(" And (MoneySum < 0)");
    if (c.transferKind == ReportTexts::NoTransfers)
        sql += Sql(" And (Not (instr(MoneyReason, ") + Sql::value(ReportTexts::TransferMark) + Sql(") > 0))");
    else if (c.transferKind == ReportTexts::OnlyTransfers)
        sql += containsCondition("MoneyReason", ReportTexts::TransferMark);
    if (!c.remark.isEmpty())
        sql += containsCondition("MoneyRemark", c.remark);
    if (!c.serial.isEmpty())
        sql += containsCondition("MoneySerial", c.serial);
    return out;
}

AmountBoundsCheck CheckAmountBounds(const QString &lower, const QString &upper)
{
    // Checks the lower box, then the upper. An empty box is skipped, and the first failure returns
    // its box with a message.
    for (const auto &[box, text] : {std::pair(AmountBox::Lower, lower), std::pair(AmountBox::Upper, upper)}) {
        if (text.isEmpty())
            continue;
        if (!isAmountText(text))
            return {box, ReportTexts::AmountMalformed};
        if (!IsAmountInRange(AmountBound(text)))
            return {box, Texts::AmountOutOfRange};
    }
    return {};
}

double AmountBound(const QString &text)
{
    // Gives 0 for text that is not a number, so callers check the text first.
    return text.toDouble();
}

const QStringList &ReportSortChoices()
{
    static const QStringList choices
        = {QStringLiteral("按时间排"), QStringLiteral("按帐户排"), QStringLiteral("按金额排"),
            QStringLiteral("按编号排"), QStringLiteral("按客户排"), QStringLiteral("按业务员")};
    return choices;
}

Sql ReportOrderClause(const QString &sortChoice)
{
    static const char *const orders[] = {
        " Order By MoneyCreateTime,MoneyIndex",
        " Order By AccountName Collate pinyin,MoneyCreateTime,MoneyIndex",
        " Order By MoneySum Desc,MoneyCreateTime,MoneyIndex",
        " Order By MoneyIndex",
        " Order By MoneyUser Collate pinyin,MoneyCreateTime,MoneyIndex",
        " Order By MoneyMan Collate pinyin,MoneyCreateTime,MoneyIndex",
    };
    // The position in ReportSortChoices picks the clause, so both lists must keep the same order
    // and length. An unknown choice gives no ordering.
    const qsizetype index = ReportSortChoices().indexOf(sortChoice);
    return index < 0 ? Sql() : Sql(orders[index]);
}

Sql ReportGridSql(const Sql &accountBookFilter, const Sql &moneyOwnerFilter, const Sql &reportCondition,
    const QString &sortChoice)
{
    return Sql("Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount)") + accountBookFilter
        + moneyOwnerFilter + reportCondition + ReportOrderClause(sortChoice);
}
