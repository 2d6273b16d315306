/*
 * A transfer dialog that moves an amount from one account to another. Each show started from code
 * runs FormShow. FormShow takes over the one-shot Request and fills both combos with the accounts
 * whose index is above 1 and that pass the current book filter. A request with a fixed source
 * shows only that name, in a disabled combo. On saving, saveTransfer checks the choices and looks
 * up the source with its base amount. It computes the source's balance on the transfer day and
 * asks before an overdraft. It then looks up the target, inserts the transfer, asks for a refresh
 * of every view and closes. OpenTransfer refuses to open while the all-accounts book is chosen.
 */
#include "journal/DrawForm.h"

#include "accounts/AccountOverview.h"
#include "accounts/AccountStore.h"
#include "journal/EntryRules.h"
#include "journal/EntryStore.h"
#include "journal/TransferRules.h"
#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {
// Reads the account with this name; false after its message ("找不到…" when there is none).
bool lookUp(const QString &name, const QString &notFound, TransferAccount *account, double *base = nullptr)
{
    Query query;
    // On Failed no message is shown here; the database-open text goes to FindAccount instead.
    // Missing shows the caller's not-found text.
    switch (Accounts::FindAccount(query, name, Texts::DatabaseOpenFailed)) {
    case Accounts::Lookup::Failed:
        return false;
    case Accounts::Lookup::Missing:
        Platform::ShowMessage(notFound);
        return false;
    case Accounts::Lookup::Found:
        break;
    }
    account->index = query.integer(QStringLiteral("AccountIndex"));
    account->name = name;
    account->type = int(query.integer(QStringLiteral("AccountType")));
    // The base is read only for callers that ask for it; the target lookup passes none.
    if (base)
        *base = query.number(QStringLiteral("AccountBase"));
    return true;
}
} // namespace

TFormDraw::TFormDraw(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormDraw"));
    setWindowTitle(QStringLiteral("平调"));

    sourceCombo = MakeComboBox(this, "ComboBox1");
    targetCombo = MakeComboBox(this, "ComboBox2");
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(QStringLiteral("Edit2"));
    amountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateEdit = MakeDateBox(this, "DateTimePicker1");
    remarkEdit = new QLineEdit(this);
    remarkEdit->setObjectName(QStringLiteral("Edit3"));
    KeepWholeText(remarkEdit);

    auto *fields = new QGridLayout;
    int row = 0;
    // Each caption becomes row 0 to 4 of a two-column grid, and its label is made the buddy of its
    // control.
    for (auto [caption, control] : {std::pair<QString, QWidget *> {QStringLiteral("由"), sourceCombo},
             {QStringLiteral("调出至"), targetCombo}, {QStringLiteral("金额"), amountEdit},
             {QStringLiteral("时间"), dateEdit}, {QStringLiteral("备注"), remarkEdit}}) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(control);
        fields->addWidget(label, row, 0);
        fields->addWidget(control, row, 1);
        ++row;
    }
    fields->setColumnStretch(1, 1);

    transferButton = MakeButton(this, "BitBtn1", QStringLiteral("平调"));
    transferButton->setDefault(true);
    cancelButton = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(transferButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(340, 230);

    QWidget *order[]
        = {sourceCombo, targetCombo, amountEdit, dateEdit, remarkEdit, transferButton, cancelButton};
    // Links each widget to the next: seven widgets give six setTabOrder calls, from the source
    // combo through to Cancel.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(transferButton, &QPushButton::clicked, this, &TFormDraw::saveTransfer);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDraw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows from the window system, such as restoring a minimized window, skip
    // FormShow, so the fields the user has typed are kept.
    if (!event->spontaneous())
        FormShow();
}

void TFormDraw::FormShow()
{
    // The request serves this show only.
    const DrawRequest request = std::exchange(Request, DrawRequest {});

    QStringList names;
    Query accounts;
    // If the query fails, the name list stays empty and both combos end up with no items.
    if (RunQuery(accounts,
            Sql("Select * From Account Where (AccountIndex > 1)") + Session().AccountBookFilter
                + Sql(" Order By AccountIndex"),
            TransferTexts::AccountsLoadFailed))
        for (accounts.first(); !accounts.eof(); accounts.next())
            names.append(accounts.text(QStringLiteral("AccountName")));

    sourceCombo->clear();
    if (!request.FixedOutAccountName.isEmpty()) {
        sourceCombo->setEnabled(false);
        sourceCombo->addItem(request.FixedOutAccountName);
        sourceCombo->setCurrentIndex(0);
    } else {
        sourceCombo->setEnabled(true);
        sourceCombo->addItems(names);
        // An index of -1 leaves the combo with no choice, so the user has to pick a source.
        sourceCombo->setCurrentIndex(-1);
    }
    // Every listed account is a target, the source included.
    targetCombo->clear();
    targetCombo->addItems(names);
    targetCombo->setCurrentIndex(-1);

    amountEdit->clear();
    remarkEdit->clear();
    dateEdit->setDate(Session().CurrentDay);
    if (sourceCombo->isEnabled())
        sourceCombo->setFocus();
    else
        targetCombo->setFocus();
}

void TFormDraw::focusField(TransferField field)
{
    switch (field) {
    case TransferField::Source:
        sourceCombo->setFocus();
        break;
    case TransferField::Target:
        targetCombo->setFocus();
        break;
    case TransferField::Amount:
        amountEdit->setFocus();
        break;
    case TransferField::None:
        break;
    }
}

void TFormDraw::saveTransfer()
{
    // Without a selection the name is empty, whatever text the combo shows, and
    // CheckTransferChoices reports it.
    const QString sourceName = sourceCombo->currentIndex() < 0 ? QString() : sourceCombo->currentText();
    const QString targetName = targetCombo->currentIndex() < 0 ? QString() : targetCombo->currentText();
    const TransferCheck check = CheckTransferChoices(sourceName, targetName, amountEdit->text());
    if (!check.passed()) {
        Platform::ShowMessage(check.message);
        // TransferField::None leaves the focus where it is.
        focusField(check.field);
        return;
    }

    TransferValues transfer;
    // Falls back to 0 when the text does not parse.
    transfer.amount = ParseAmountText(amountEdit->text()).value_or(0);
    transfer.day = dateEdit->date();
    double sourceBase = 0;
    if (!lookUp(sourceName, TransferTexts::SourceNotFound, &transfer.source, &sourceBase))
        return;

    // The source's balance at the end of the transfer day, over the entries this user may see.
    const SessionValues &s = Session();
    Query sum;
    if (!RunQuery(sum, Accounts::AccountBalanceSql(transfer.source.index, transfer.day, s.MoneyOwnerFilter),
            TransferTexts::BalanceFailed))
        return;
    // The balance is the base plus the summed entries; for example, a base of 100 and entries
    // totalling 50 give 150. When ExceedsBalance says the amount is over this, answering No
    // cancels the save.
    const double balance = sourceBase + sum.number(QStringLiteral("TotalMoney"));
    if (ExceedsBalance(transfer.amount, balance)
        && !Platform::AskYesNo(TransferTexts::Overdraft, QString::fromUtf8(Platform::CaptionNotice)))
        return;

    // The target is looked up only after the overdraft question, so a missing target is reported
    // after the user has answered it.
    if (!lookUp(targetName, TransferTexts::TargetNotFound, &transfer.target))
        return;
    // The record day is today's date, kept apart from transfer.day, which comes from the picker.
    transfer.recordDay = Platform::Today();
    transfer.remark = remarkEdit->text();
    transfer.user = s.CurrentUser;
    // If the insert fails, the dialog stays open with its fields intact.
    if (!InsertTransfer(transfer))
        return;

    Platform::ShowMessage(TransferTexts::Done);
    ShareDataModule->RequestRefreshAll();
    accept();
}

bool OpenTransfer(TFormDraw *form)
{
    // The stored book setting is read with "1" as its default, and it must differ from the
    // all-accounts text for the dialog to open.
    if (ReadSetting(Settings::AccountBook, QStringLiteral("1")) == TransferTexts::AllAccountsBook) {
        Platform::ShowMessage(TransferTexts::NotInAllAccounts);
        return false;
    }
    // Clearing the request means no fixed source. The result is true only when the dialog was
    // accepted, which happens only after a transfer has been saved.
    form->Request = {};
    return Platform::ShowModal(form) == QDialog::Accepted;
}
