/*
 * A dialog for adding, editing and deleting one account, driven by NewAccount and EditAccount.
 * Those entry points seed the plain fields AccountType and AccountName and run the dialog modally.
 * On each non-spontaneous show, loadForShow fills the widgets, from the database when a name is
 * set. saveAccount validates the widgets and copies them back into the fields before accepting.
 * deleteAccount deletes the account with its entries and also accepts, so EditAccount tells the
 * two apart afterwards by looking the old name up again.
 */
#include "accounts/AccountForm.h"

#include "accounts/AccountOverview.h"
#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace Accounts;

namespace {
const QString RemarkHint = QStringLiteral("备注信息：可填写帐户卡号，开户地址等");
} // namespace

namespace Accounts {
// Parses with the default locale but rejects group separators, so where a comma groups digits,
// "1,000" fails. Infinities and NaN are refused too. On failure, amount is left untouched.
bool ParseOpeningAmount(const QString &text, double *amount)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return false;
    *amount = value;
    return true;
}
} // namespace Accounts

TFormAccount::TFormAccount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAccount"));
    setWindowTitle(QStringLiteral("新增帐户"));

    bankBox = new QCheckBox(QStringLiteral("银行帐户"), this);
    bankBox->setObjectName(QStringLiteral("CheckBox1"));
    cashBox = new QCheckBox(QStringLiteral("现金帐户"), this);
    cashBox->setObjectName(QStringLiteral("CheckBox2"));
    typeImage = new QLabel(this);
    typeImage->setObjectName(QStringLiteral("Image4"));
    typeImage->setFixedSize(72, 72);
    typeImage->setScaledContents(true);
    typeImage->setAccessibleName(QStringLiteral("帐户类型图片"));

    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("Edit1"));
    KeepWholeText(nameEdit);
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(QStringLiteral("Edit2"));
    remarkMemo = new QPlainTextEdit(this);
    remarkMemo->setObjectName(QStringLiteral("Memo1"));
    remarkMemo->setPlaceholderText(RemarkHint);
    remarkMemo->setToolTip(RemarkHint);
    remarkMemo->setTabChangesFocus(true);

    saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("SpeedButton1"));
    saveButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("SpeedButton2"));
    deleteButton = new QPushButton(QStringLiteral("删除"), this);
    deleteButton->setObjectName(QStringLiteral("SpeedButton3"));
    deleteButton->setVisible(false);

    auto *types = new QVBoxLayout;
    types->addWidget(bankBox);
    types->addWidget(cashBox);
    types->addStretch();
    auto *typeRow = new QHBoxLayout;
    typeRow->addLayout(types);
    typeRow->addStretch();
    typeRow->addWidget(typeImage);

    auto *form = new QFormLayout;
    form->addRow(BuddyLabel(QStringLiteral("帐户名称："), nameEdit, this), nameEdit);
    form->addRow(BuddyLabel(QStringLiteral("期初金额："), amountEdit, this), amountEdit);
    form->addRow(BuddyLabel(QStringLiteral("备注信息："), remarkMemo, this), remarkMemo);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    setTabOrder(bankBox, cashBox);
    setTabOrder(cashBox, nameEdit);
    setTabOrder(nameEdit, amountEdit);
    setTabOrder(amountEdit, remarkMemo);
    setTabOrder(remarkMemo, saveButton);
    setTabOrder(saveButton, cancelButton);
    setTabOrder(cancelButton, deleteButton);

    // toggled also fires when ShowAccountType sets a box; the guard keeps that from counting
    // as a click.
    connect(bankBox, &QCheckBox::toggled, this, [this] { TypeBoxToggled(1); });
    connect(cashBox, &QCheckBox::toggled, this, [this] { TypeBoxToggled(2); });
    connect(saveButton, &QPushButton::clicked, this, &TFormAccount::saveAccount);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteButton, &QPushButton::clicked, this, &TFormAccount::deleteAccount);
}

AccountValues TFormAccount::values() const
{
    return AccountValues {AccountType, AccountName, AccountBase, AccountRemark};
}

void TFormAccount::ShowAccountType()
{
    // Types outside 0 to 2 change nothing. Type 0 still looks up a picture but leaves both boxes
    // unchecked.
    if (AccountType < 0 || AccountType > 2)
        return;
    pictureFile = BookPictureFile(QString::number(AccountType));
    typeImage->setPixmap(QPixmap(Session().ProgramDir + pictureFile));
    // The guard is saved and restored rather than cleared, so it stays as TypeBoxToggled set it
    // when that method is the caller. The setChecked calls below fire toggled at once, and
    // TypeBoxToggled ignores those signals while the guard is set.
    const bool saved = typeGuard;
    typeGuard = true;
    bankBox->setChecked(AccountType == 1);
    cashBox->setChecked(AccountType == 2);
    typeGuard = saved;
}

// Both boxes act as one pair of radio buttons: a click always leaves the clicked box checked.
void TFormAccount::TypeBoxToggled(int type)
{
    if (typeGuard)
        return;
    typeGuard = true;
    // With bank checked, a click on cash arrives here with 2: AccountType becomes 2 and
    // ShowAccountType unchecks bank, whose toggled(false) returns at the guard. A click that
    // unchecks a box arrives with that box's own type, and the box is checked again.
    AccountType = type;
    ShowAccountType();
    typeGuard = false;
}

void TFormAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadForShow();
}

void TFormAccount::loadForShow()
{
    // A non-empty AccountName means edit mode. Defaults are set first, so if the lookup fails or
    // the account is gone, the form still shows the name with amount 0 and an empty remark. A
    // found row overwrites them, including the AccountType the caller seeded.
    if (!AccountName.isEmpty()) {
        setWindowTitle(QStringLiteral("修改帐户"));
        nameEdit->setText(AccountName);
        amountEdit->setText(QStringLiteral("0"));
        remarkMemo->clear();
        // This uses the data module's shared temporary query, so the query's current row is
        // replaced by this lookup.
        Query &query = ShareDataModule->ADOQueryTemp;
        if (FindAccount(query, AccountName, Texts::DatabaseOpenFailed) == Lookup::Found) {
            AccountType = int(query.integer(QStringLiteral("AccountType")));
            nameEdit->setText(query.text(QStringLiteral("AccountName")));
            amountEdit->setText(RoundMoney(query.number(QStringLiteral("AccountBase"))));
            remarkMemo->setPlainText(query.text(QStringLiteral("AccountRemark")));
        }
        deleteButton->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("新增帐户"));
        // Only this branch sets AccountBase and AccountType to 0; NewAccount clears AccountRemark
        // before the dialog opens.
        AccountBase = 0;
        AccountType = 0;
        nameEdit->clear();
        amountEdit->setText(QStringLiteral("0"));
        remarkMemo->clear();
        deleteButton->setVisible(false);
    }
    ShowAccountType();
    nameEdit->setFocus();
}

void TFormAccount::saveAccount()
{
    // Checks run in order: type, empty name, empty amount, parse, range. The first failure shows a
    // message and keeps the dialog open. The fields are written only once all checks pass.
    if (AccountType == 0) {
        Platform::ShowMessage(QStringLiteral("请先选择帐户类型"));
        return;
    }
    // Only emptiness counts: a name of blanks is a name.
    if (nameEdit->text().isEmpty()) {
        Platform::ShowMessage(QStringLiteral("帐户名称不得为空"));
        nameEdit->setFocus();
        return;
    }
    if (amountEdit->text().isEmpty()) {
        Platform::ShowMessage(QStringLiteral("起初金额不得为空"));
        amountEdit->setFocus();
        return;
    }
    double amount = 0;
    if (!ParseOpeningAmount(amountEdit->text(), &amount)) {
        Platform::ShowMessage(QStringLiteral("期初金额格式有误，请重新输入"));
        amountEdit->setFocus();
        amountEdit->selectAll();
        return;
    }
    if (!IsAmountInRange(amount)) {
        Platform::ShowMessage(Texts::AmountOutOfRange);
        amountEdit->setFocus();
        amountEdit->selectAll();
        return;
    }
    AccountName = nameEdit->text();
    AccountBase = amount;
    AccountRemark = remarkMemo->toPlainText();
    accept();
}

void TFormAccount::deleteAccount()
{
    // AccountName is still the name the dialog was opened with, whatever has been typed since.
    Query query;
    if (FindAccount(query, AccountName, Texts::DatabaseOpenFailed) != Lookup::Found)
        return;
    if (!Platform::AskYesNo(
            QStringLiteral("删除帐户将删除该帐户下所有记录，确实要删除吗？"), QStringLiteral("删除警告")))
        return;
    // If DeleteAccountWithEntries reports failure, the dialog stays open.
    if (!DeleteAccountWithEntries(query.integer(QStringLiteral("AccountIndex"))))
        return;
    accept();
}

bool TFormAccount::NewAccount()
{
    AccountType = 0;
    AccountName.clear();
    AccountRemark.clear();
    // The name check runs only after the dialog has closed. A taken name ends the call with false
    // and a message, and nothing is inserted.
    if (Platform::ShowModal(this) != QDialog::Accepted)
        return false;
    Query query;
    switch (FindAccount(query, AccountName, LookupFailedText)) {
    case Lookup::Failed:
        return false;
    case Lookup::Found:
        Platform::ShowMessage(NameTakenText);
        return false;
    case Lookup::Missing:
        break;
    }
    // A negative result from InsertAccount counts as failure; no success message or refresh
    // follows.
    if (InsertAccount(values(), Session().CurrentUser) < 0)
        return false;
    Platform::ShowMessage(AccountMessage(AccountName, QStringLiteral("新增成功")));
    ShareDataModule->RequestRefreshAll();
    return true;
}

TFormAccount::EditOutcome TFormAccount::EditAccount(const QString &name)
{
    Query query;
    // The type is seeded before the dialog opens. If the account is missing, AccountType keeps
    // whatever value the previous use left.
    const Lookup found = FindAccount(query, name, LookupFailedText);
    if (found == Lookup::Failed)
        return EditOutcome::Failed;
    if (found == Lookup::Found)
        AccountType = int(query.integer(QStringLiteral("AccountType")));
    AccountName = name;
    if (Platform::ShowModal(this) != QDialog::Accepted)
        return EditOutcome::Cancelled;

    // The new name is looked up only when it differs from the old one. The comparison is exact, so
    // a change of letter case alone also triggers a lookup.
    if (AccountName != name) {
        switch (FindAccount(query, AccountName, LookupFailedText)) {
        case Lookup::Failed:
            return EditOutcome::Failed;
        case Lookup::Found:
            Platform::ShowMessage(NameTakenText);
            return EditOutcome::NameTaken;
        case Lookup::Missing:
            break;
        }
    }

    EditOutcome outcome = EditOutcome::Saved;
    // Looking up the old name again decides the outcome. Found means a save, so the row at its
    // AccountIndex is updated with the edited values. Missing means deleteAccount removed it.
    switch (FindAccount(query, name, LookupFailedText)) {
    case Lookup::Failed:
        return EditOutcome::Failed;
    case Lookup::Missing:
        // The dialog deleted it; its name is still the old one.
        Platform::ShowMessage(AccountMessage(AccountName, QStringLiteral("删除成功")));
        outcome = EditOutcome::Deleted;
        break;
    case Lookup::Found:
        if (!UpdateAccount(query.integer(QStringLiteral("AccountIndex")), values()))
            return EditOutcome::Failed;
        Platform::ShowMessage(AccountMessage(AccountName, QStringLiteral("修改成功")));
        break;
    }
    // Reached for both Saved and Deleted; Failed, NameTaken and Cancelled return earlier without a
    // refresh.
    ShareDataModule->RequestRefreshAll();
    return outcome;
}
