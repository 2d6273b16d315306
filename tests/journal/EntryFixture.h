/*
 * Seeds and reads ledger rows with plain SQL on the shared data module's connection, so a test can
 * prepare rows before the entry form runs and check what it stored afterwards. A test builds a
 * Ledger first, which scripts the seam's today, opens the Default ledger through a test data
 * module, fills the session and adds one account, and then a Forms, whose request is filled by
 * newEntry or editEntry. show registers the test's dialog script under the form's class name and
 * then shows the form modally, so the script drives the form while it is up. The query helpers see
 * whatever ledger that connection has open.
 */
#pragma once

// A ledger for the entry form's tests: the program folder's Default ledger on the shared
// connection, the seams scripted, a cashier logged in with every right, and helpers that
// write and read rows outside the program's own routines.

#include "journal/GetPayForm.h"
#include "platform/Seams.h"
#include "receivables/GetPayForm4.h"
#include "storage/ShareDM.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace EntryTest {
using namespace TestSupport;

// Entry kinds as stored in MoneyKind; addEntry counts only an exact Income as money in and any
// other kind as money out.
inline const QString Income = QStringLiteral("财务收入");
inline const QString Expense = QStringLiteral("财务支出");

// Runs one statement with its "?" values on the shared connection; the new row's key.
inline qint64 exec(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery q(ShareDataModule->connection());
    // A failed prepare or exec logs the statement with the driver's error text and returns -1, so
    // -1 is the failure value.
    if (!q.prepare(statement)) {
        qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        return -1;
    }
    // Values bind positionally, in list order, to the statement's ? marks.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        return -1;
    }
    // For a statement that inserts nothing the insert id is invalid and converts to 0.
    return q.lastInsertId().toLongLong();
}

// Every row of a statement, each as column → value.
inline QList<QVariantMap> rows(const QString &statement, const QVariantList &values = {})
{
    QList<QVariantMap> out;
    QSqlQuery q(ShareDataModule->connection());
    // The prepare result is not checked; if the statement cannot run, exec fails below, it only
    // warns, and the loop finds no rows, so the result is empty.
    q.prepare(statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    while (q.next()) {
        QVariantMap row;
        // Keys come from the query's own field names, so an alias such as N in count or M in
        // lastEntryIndex becomes the map key.
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
        out.append(row);
    }
    return out;
}

// Only the first row; with no rows value(0) gives an empty map, whose lookups yield invalid
// variants.
inline QVariantMap row(const QString &statement, const QVariantList &values = {})
{
    return rows(statement, values).value(0);
}

// One MoneyTable row by its key, an empty map when absent.
inline QVariantMap entry(qint64 moneyIndex)
{
    return row(QStringLiteral("Select * From MoneyTable Where MoneyIndex = ?"), {moneyIndex});
}

// One GetPay record by its key, an empty map when absent.
inline QVariantMap record(qint64 getPayIndex)
{
    return row(QStringLiteral("Select * From GetPay Where GetPayIndex = ?"), {getPayIndex});
}

// tableAndCondition is pasted after From as it is, e.g. "MoneyTable Where MoneyGetPay = ?" with
// the value bound; if the query fails the missing N converts to 0.
inline int count(const QString &tableAndCondition, const QVariantList &values = {})
{
    return row(QStringLiteral("Select Count(*) As N From ") + tableAndCondition, values)
        .value(QStringLiteral("N"))
        .toInt();
}

// Max over an empty table is NULL, which converts to 0.
inline qint64 lastEntryIndex()
{
    return row(QStringLiteral("Select Max(MoneyIndex) As M From MoneyTable"))
        .value(QStringLiteral("M"))
        .toLongLong();
}

// Defaults give type 1, base 0 and the cashier as owner, with an empty remark; returns the new key
// or -1.
inline qint64 addAccount(const QString &name, int type = 1, double base = 0, const QString &power = Cashier)
{
    return exec(QStringLiteral("Insert Into Account (AccountName, AccountBase, AccountRemark, AccountType, "
                               "AccountPower) Values (?, ?, '', ?, ?)"),
        {name, base, type, power});
}

inline qint64 addRecord(
    const QString &user, const QString &kind, double due, const QString &time = "2026-06-01")
{
    // A record with nothing settled: GetPaySum2 is 0 and GetPaySum3 equals due, so due 300 stores
    // 300, 0 and 300; reason, remark and man are empty and the cashier owns it.
    return exec(
        QStringLiteral("Insert Into GetPay (GetPayTime, GetPayUser, GetPayKind, GetPaySum, GetPaySum2, "
                       "GetPaySum3, GetPayReason, GetPayRemark, GetPayMan, GetPayPower) "
                       "Values (?, ?, ?, ?, 0, ?, '', '', '', ?)"),
        {time, user, kind, due, due, Cashier});
}

// Column values of one MoneyTable row, defaulting to an expense with no linked record (getPay 0)
// and account 0; amount is the size without sign, and addEntry derives the in, out and sum columns
// from kind.
struct StoredEntry {
    QString kind = Expense;
    qint64 getPay = 0;
    QString serial;
    qint64 account = 0;
    QString user;
    QString recordTime = QStringLiteral("2026-06-01");
    QString createTime = QStringLiteral("2026-06-10");
    double amount = 0;
    QString reason = QStringLiteral("办公费用");
    QString man = QStringLiteral("本人");
    QString type = QStringLiteral("日常收支");
    QString token = QStringLiteral("现金");
    QString remark;
    QString power = Cashier;
};

inline qint64 addEntry(const StoredEntry &e)
{
    const bool income = e.kind == Income;
    // An Income of 80 stores in 80, out 0 and sum 80; any other kind of 80 stores in 0, out 80 and
    // sum -80.
    return exec(QStringLiteral("Insert Into MoneyTable (MoneyKind, MoneyGetPay, MoneySerial, MoneyAccount, "
                               "MoneyUser, MoneyRecordTime, MoneyCreateTime, MoneyIn, MoneyOut, MoneySum, "
                               "MoneyReason, MoneyMan, MoneyType, MoneyToken, MoneyRemark, MoneyPower) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {e.kind, e.getPay, e.serial, e.account, e.user, e.recordTime, e.createTime, income ? e.amount : 0.0,
            income ? 0.0 : e.amount, income ? e.amount : -e.amount, e.reason, e.man, e.type, e.token,
            e.remark, e.power});
}

inline void click(QObject *dialog, const char *button)
{
    // Does nothing when no button of that object name exists.
    if (auto *b = child<QAbstractButton>(dialog, button))
        b->click();
}

inline void choose(QObject *dialog, const char *combo, const QString &text)
{
    // Selects by exact item text; a missing combo or text is only warned about and the current
    // selection stays.
    auto *c = child<QComboBox>(dialog, combo);
    const int index = c ? c->findText(text) : -1;
    if (index < 0)
        qWarning("%s offers no %s", combo, qPrintable(text));
    else
        c->setCurrentIndex(index);
}

inline void type(QObject *dialog, const char *edit, const QString &text)
{
    // setText emits textChanged but not textEdited, so only handlers of the former see the typing.
    if (auto *e = child<QLineEdit>(dialog, edit))
        e->setText(text);
}

inline QStringList items(QObject *dialog, const char *combo)
{
    QStringList list;
    // Items in list order; the list is empty when the combo is not found.
    if (auto *c = child<QComboBox>(dialog, combo))
        for (int i = 0; i < c->count(); ++i)
            list.append(c->itemText(i));
    return list;
}

// The Default ledger with one bank account of the cashier, who holds every right.
struct Ledger {
    // Members are built in declaration order, so folder and seams exist before the constructor
    // makes the data module from the folder; destruction runs in reverse, ending data before seams
    // and folder.
    TestSupport::ProgramFolder folder;
    TestSupport::Seams seams;
    std::unique_ptr<TestSupport::DataModule> data;
    // Key of the account the constructor adds, -1 if that insert failed.
    qint64 bank = 0;

    Ledger()
    {
        // The seam's today is set before the data module exists, and it lies five days after the
        // session's CurrentDay set below.
        seams.today = QDate(2026, 6, 20);
        data = std::make_unique<TestSupport::DataModule>(folder);
        // A failed open only warns; the constructor still fills the session and adds the account.
        if (!data->openLedger(QStringLiteral("DataBase/Default.ddb")))
            qWarning("the Default ledger did not open");
        // Session() hands out a reference, and each Ledger overwrites these fields; nothing here
        // resets them afterwards.
        SessionValues &s = Session();
        s.CurrentUser = Cashier;
        s.RightIncome = s.RightExpense = s.RightTransfer = true;
        s.RightOverview = s.RightEdit = s.RightReports = true;
        // Account lists are limited to AccountType 1, the type addAccount gives by default.
        s.AccountBookFilter = Sql(" And (AccountType = 1)");
        s.CurrentDay = QDate(2026, 6, 15);
        // Added once the session is filled; addAccount's default makes the cashier its owner.
        bank = addAccount(QStringLiteral("工商银行"));
    }
};

// The entry form with its matching dialog, as the program wires them.
struct Forms {
    TFormGetPay form;
    TFormGetPay4 match;
    // The form's settled-record chooser calls chooseRecordToSettle on this match object; match is
    // declared after form, so it is destroyed first while form still holds the bound call.
    Forms() { form.setSettledRecordChooser(std::bind_front(&TFormGetPay4::chooseRecordToSettle, &match)); }

    void newEntry(const QString &kind)
    {
        // Only mode and kind are set; EntryIndex keeps whatever it held before.
        form.Request.EntryMode = QStringLiteral("新增");
        form.Request.EntryKind = kind;
    }
    void editEntry(qint64 index, const QString &kind)
    {
        // An edit also names the MoneyTable key of the entry the form loads.
        form.Request.EntryMode = QStringLiteral("修改");
        form.Request.EntryKind = kind;
        form.Request.EntryIndex = index;
    }
};

// Shows the entry form modally with the script driving it.
inline int show(Ledger &ledger, Forms &forms, TestSupport::Seams::DialogScript script)
{
    // The script is registered under the form's class name before ShowModal, and show returns
    // whatever ShowModal returns.
    ledger.seams.onDialog(QStringLiteral("TFormGetPay"), std::move(script));
    return Platform::ShowModal(&forms.form);
}

inline QString focused(QDialog *d)
{
    // Object name of the widget holding focus in d, empty when none has it.
    return d->focusWidget() ? d->focusWidget()->objectName() : QString();
}

} // namespace EntryTest
