/*
 * Builds the account action dialog and routes each of its buttons. 收入, 支出 and 平调 emit a request
 * signal carrying the account name and then close. 当月记录 writes the month's report conditions into
 * the session, emits monthRecordsRequested and closes. 修改帐户 runs the shared account dialog's edit
 * and closes only after a save or a delete. FormShow runs on each show made by the program: it
 * copies the caller's Request into the two labels and shows or hides each action by the session's
 * rights, so Request must be assigned before the dialog is shown.
 */
#include "accounts/AccountForm2.h"

#include "accounts/AccountForm.h"
#include "accounts/AccountOverview.h"
#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Sets WindowText, the role a QLabel draws its text with, on a copy of the label's palette and
// puts the copy back, so only this label turns blue.
void makeBlue(QLabel *label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
}

// Visibility and enabled state are set together, so a denied action is both absent and unable to
// fire; QAction::trigger does nothing on a disabled action.
void allow(QAction *action, bool allowed)
{
    action->setVisible(allowed);
    action->setEnabled(allowed);
}
} // namespace

// accountDialog is kept only to run EditAccount for 修改帐户; the name and balance labels start empty
// and are filled by FormShow at each show.
TFormAccount2::TFormAccount2(TFormAccount *accountDialog, QWidget *parent)
    : QDialog(parent), accountDialog(accountDialog)
{
    setObjectName(QStringLiteral("TFormAccount2"));
    setWindowTitle(QStringLiteral("帐户操作"));

    nameLabel = MakeLabel(this, QString(), "LabelAccountName");
    balanceLabel = MakeLabel(this, QString(), "LabelAccountBalance");
    makeBlue(nameLabel);
    makeBlue(balanceLabel);
    auto *figures = new QGridLayout;
    figures->addWidget(BuddyLabel(QStringLiteral("帐户名称："), nameLabel, this), 0, 0);
    figures->addWidget(nameLabel, 0, 1);
    figures->addWidget(BuddyLabel(QStringLiteral("帐户余额："), balanceLabel, this), 1, 0);
    figures->addWidget(balanceLabel, 1, 1);
    figures->setColumnStretch(1, 1);

    // FormShow later shows or hides the first five actions by the user's rights; 取消操作 is never
    // hidden, so the dialog can always be left.
    actionGet = NewAction(this, "ActionGet", QStringLiteral("收入"));
    actionPay = NewAction(this, "ActionPay", QStringLiteral("支出"));
    actionDraw = NewAction(this, "ActionDraw", QStringLiteral("平调"));
    actionSearch = NewAction(this, "ActionSearch", QStringLiteral("当月记录"));
    actionEditAccount = NewAction(this, "ActionEditAccount", QStringLiteral("修改帐户"));
    QAction *actionCancel = NewAction(this, "ActionCancel", QStringLiteral("取消操作"));
    // The three entry actions share answer. It takes the signal as a pointer to member, so one
    // body both emits the signal and closes the dialog for each of them.
    connect(actionGet, &QAction::triggered, this, [this] { answer(&TFormAccount2::incomeRequested); });
    connect(actionPay, &QAction::triggered, this, [this] { answer(&TFormAccount2::expenseRequested); });
    connect(actionDraw, &QAction::triggered, this, [this] { answer(&TFormAccount2::transferRequested); });
    connect(actionSearch, &QAction::triggered, this, &TFormAccount2::monthRecords);
    connect(actionEditAccount, &QAction::triggered, this, &TFormAccount2::editAccount);
    connect(actionCancel, &QAction::triggered, this, &QDialog::reject);

    auto *buttons = new QGridLayout;
    // Row-major placement: index i goes to row i / 3, column i % 3. 收入, 支出 and 平调 fill the first
    // row and 当月记录, 修改帐户 and 取消操作 the second; for example, i = 4 gives row 1, column 1.
    QAction *order[] = {actionGet, actionPay, actionDraw, actionSearch, actionEditAccount, actionCancel};
    for (int i = 0; i < 6; ++i)
        buttons->addWidget(ActionButton(order[i], this), i / 3, i % 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addLayout(buttons);
    resize(320, 150);
}

void TFormAccount2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only a show made by the program reloads the labels and the rights.
    if (!event->spontaneous())
        FormShow();
}

// Reads Request and the rights as they are at this show, so a change of user or a new Request
// takes effect the next time the dialog opens.
void TFormAccount2::FormShow()
{
    nameLabel->setText(Request.AccountName);
    balanceLabel->setText(Request.BalanceText);
    const SessionValues &s = Session();
    allow(actionGet, s.RightIncome);
    allow(actionPay, s.RightExpense);
    allow(actionDraw, s.RightTransfer);
    allow(actionSearch, s.RightReports);
    allow(actionEditAccount, s.RightEdit);
}

// request is one of incomeRequested, expenseRequested and transferRequested; each of them receives
// the account name from Request.
void TFormAccount2::answer(void (TFormAccount2::*request)(const QString &))
{
    // The owner shows the entry or transfer form from the signal, so this dialog closes after it.
    emit(this->*request)(Request.AccountName);
    reject();
}

void TFormAccount2::monthRecords()
{
    // The conditions must be in the shared session before the signal goes out, because the report
    // refresh it triggers reads them. The month is taken from the session's CurrentDay, not from
    // the system date.
    Accounts::SetMonthRecordConditions(Session(), Request.AccountName, Session().CurrentDay);
    emit monthRecordsRequested();
    reject();
}

void TFormAccount2::editAccount()
{
    // The edit dialog runs modally inside this call. Cancelled, NameTaken and Failed leave this
    // dialog open, so the user can choose another action for the same account.
    switch (accountDialog->EditAccount(Request.AccountName)) {
    case TFormAccount::EditOutcome::Saved:
    case TFormAccount::EditOutcome::Deleted:
        reject();
        break;
    case TFormAccount::EditOutcome::Cancelled:
    case TFormAccount::EditOutcome::NameTaken:
    case TFormAccount::EditOutcome::Failed:
        break;
    }
}

namespace Accounts {
// For a day in February of a leap year, the range runs from the 1st to the 29th, both days
// inclusive, and ReportStartDate becomes the short text of the 1st.
void SetMonthRecordConditions(SessionValues &session, const QString &accountName, const QDate &day)
{
    const QDate first = FirstDayOfMonth(day);
    // The account condition is stored on its own and also appended to ReportCondition. A reader
    // can therefore use the account filter alone or together with the month range.
    session.ReportAccountCondition = Sql(" And (AccountName = ") + Sql::value(accountName) + Sql(")");
    session.ReportCondition = Sql(" And (MoneyCreateTime Between ") + Sql::value(first) + Sql(" And ")
        + Sql::value(LastDayOfMonth(day)) + Sql(")") + session.ReportAccountCondition;
    session.ReportStartDate = ShortDateText(first);
}
} // namespace Accounts
