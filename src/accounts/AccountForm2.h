#pragma once

// The account action dialog, opened by a click on an account panel: the account's name and
// balance, and for that one account a new income or expense, a transfer from it, its entries of
// the current month on the report tab, or its editing. Which actions show follows the user's
// rights at every show.
//
// Created once and reused. A caller assigns a whole Request, then shows the dialog with
// Platform::ShowModal; it always closes with Cancel.

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QShowEvent;
class TFormAccount;
struct SessionValues;

struct AccountActionRequest {
    QString AccountName; // the panel's name label
    QString BalanceText; // the panel's balance label, " 元" included
};

class TFormAccount2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAccount2(TFormAccount *accountDialog, QWidget *parent = nullptr);

    AccountActionRequest Request;

signals:
    // 收入, 支出 and 平调 for the account: the owner shows the entry or transfer form for it, and
    // the dialog closes when that form has closed.
    void incomeRequested(const QString &accountName);
    void expenseRequested(const QString &accountName);
    void transferRequested(const QString &accountName);
    // 当月记录 has set the report conditions: the report grid is to be refreshed and its tab
    // brought to the front.
    void monthRecordsRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void answer(void (TFormAccount2::*request)(const QString &));
    void monthRecords();
    void editAccount();

    TFormAccount *accountDialog;
    QLabel *nameLabel = nullptr;
    QLabel *balanceLabel = nullptr;
    QAction *actionGet = nullptr;
    QAction *actionPay = nullptr;
    QAction *actionDraw = nullptr;
    QAction *actionSearch = nullptr;
    QAction *actionEditAccount = nullptr;
};

namespace Accounts {
// The report conditions of one account's entries in the month of day: the month's range, the
// account by name, and the month's first day as the start date.
void SetMonthRecordConditions(SessionValues &session, const QString &accountName, const QDate &day);
} // namespace Accounts
