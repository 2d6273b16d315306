/*
 * Implements the journal entry dialog. The constructor builds and wires the controls. Each show
 * requested by the program runs FormShow, which fills the lists from the database and then either
 * loads the stored entry named by Request.EntryIndex or fills a new one from the request's
 * presets. Save, delete and save-and-continue first validate the controls through checkEntry. They
 * then write inside a Transaction that also updates the sums of the linked receivable or payable
 * record, and ask ShareDataModule to refresh all views. Every step reads Request. FormShow clears
 * its account and preset fields, and done clears EntryGetPay, so a caller assigns a fresh request
 * before each show.
 */
#include "journal/GetPayForm.h"

#include "journal/EntryRules.h"
#include "journal/EntryStore.h"
#include "journal/MoneySerial.h"
#include "journal/ParameterLists.h"
#include "platform/Seams.h"
#include "printing/ReportEngine.h"
#include "storage/Capitals.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {
// Compared with the batch-entry setting, whose default is 关闭, to decide whether save-and-continue
// appears for a new entry.
const QString BatchEntryOn = QStringLiteral("开启");
// The bill-print setting value that makes insertEntry print the new entry's bill right after
// saving; any other value, including an unset one, skips printing.
const QString BillPrintAutomatic = QStringLiteral("开单时自动打印");
} // namespace

TFormGetPay::TFormGetPay(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormGetPay"));
    setWindowTitle(QStringLiteral("财务单据"));

    banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setAlignment(Qt::AlignCenter);

    serialEdit = MakeLineEdit(this, "Edit4");
    accountCombo = MakeComboBox(this, "ComboBox1", false);
    customerCombo = MakeComboBox(this, "ComboBox5", true);
    saveCustomerButton = MakeButton(this, "Button1", QStringLiteral("保存客户"));
    dateEdit = MakeDateBox(this, "DateTimePicker1");
    amountEdit = MakeLineEdit(this, "Edit2");
    amountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reasonCombo = MakeComboBox(this, "ComboBox2", false);
    manCombo = MakeComboBox(this, "ComboBox6", true);
    typeCombo = MakeComboBox(this, "ComboBox3", false);
    tokenCombo = MakeComboBox(this, "ComboBox4", false);
    remarkEdit = MakeLineEdit(this, "Edit3");

    auto *fields = new QGridLayout;
    // Puts a caption label, its control and an optional extra widget, such as the save-customer
    // button, at a logical row and column; AddFormField decides the grid cells.
    const auto addField = [this, fields](int row, int column, const QString &caption, QWidget *control,
                              QWidget *extra = nullptr) {
        AddFormField(fields, row, column, new QLabel(caption, this), control, extra);
    };
    addField(0, 0, QStringLiteral("单据编号"), serialEdit);
    addField(0, 1, QStringLiteral("帐户名称"), accountCombo);
    addField(1, 0, QStringLiteral("客户名称"), customerCombo, saveCustomerButton);
    addField(1, 1, QStringLiteral("录入时间"), dateEdit);
    addField(2, 0, QStringLiteral("金额"), amountEdit);
    addField(2, 1, QStringLiteral("收支种类"), reasonCombo);
    addField(3, 0, QStringLiteral("业务员"), manCombo);
    addField(3, 1, QStringLiteral("款项类别"), typeCombo);
    addField(4, 0, QStringLiteral("凭证"), tokenCombo);
    auto *remarkLabel = new QLabel(QStringLiteral("备注"), this);
    remarkLabel->setBuddy(remarkEdit);
    fields->addWidget(remarkLabel, 5, 0);
    // The remark spans grid columns 1 to 3, so it runs under both field columns.
    fields->addWidget(remarkEdit, 5, 1, 1, 3);
    // Only columns 1 and 3 stretch when the dialog widens.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    saveButton = MakeButton(this, "BitBtn1", QStringLiteral("保存"));
    // As the dialog's default button, save is what Enter triggers.
    saveButton->setDefault(true);
    cancelButton = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
    deleteButton = MakeButton(this, "BitBtn3", QStringLiteral("删除"));
    nextButton = MakeButton(this, "BitBtn4", QStringLiteral("保存并继续"));
    printButton = MakeButton(this, "PrintButton", QStringLiteral("打印单据"));
    // Printing goes through an action added to the dialog, so FormShow and loadEntry can switch it
    // on and off as one command apart from the button's visibility.
    actionPrint = new QAction(QStringLiteral("打印单据"), this);
    actionPrint->setObjectName(QStringLiteral("ActionPrint"));
    addAction(actionPrint);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    // The delete and the save-and-next buttons share one place: never both are shown.
    buttons->addWidget(deleteButton);
    buttons->addWidget(nextButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(520, 330);

    // Tab order follows this list. Each pair of neighbours is chained, starting at index 1 so that
    // order[i - 1] stays in range. Hidden buttons take no focus, so they drop out of the chain.
    QWidget *order[] = {serialEdit, accountCombo, customerCombo, saveCustomerButton, dateEdit, amountEdit,
        reasonCombo, manCombo, typeCombo, tokenCombo, remarkEdit, saveButton, cancelButton, deleteButton,
        nextButton, printButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(saveButton, &QPushButton::clicked, this, &TFormGetPay::saveEntry);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteButton, &QPushButton::clicked, this, &TFormGetPay::deleteEntry);
    connect(nextButton, &QPushButton::clicked, this, &TFormGetPay::saveAndStartNext);
    connect(saveCustomerButton, &QPushButton::clicked, this, &TFormGetPay::saveCustomer);
    // The button only forwards to the action, so both paths end in ActionPrintExecute.
    connect(printButton, &QPushButton::clicked, actionPrint, &QAction::trigger);
    connect(actionPrint, &QAction::triggered, this, &TFormGetPay::ActionPrintExecute);
}

bool TFormGetPay::isNewMode() const
{
    // Only the exact new-mode text counts as new; any other mode, including an empty one, opens
    // EntryIndex as an edit.
    return Request.EntryMode == EntryTexts::ModeNew;
}

QString TFormGetPay::MakeMoneySerial() const
{
    // The proposal depends on the entry kind, the session's current day and the serial scheme
    // setting, which falls back to the by-date scheme when unset.
    return ::MakeMoneySerial(
        Request.EntryKind, Session().CurrentDay, ReadSetting(Settings::SerialScheme, SerialTexts::ByDate));
}

void TFormGetPay::done(int result)
{
    QDialog::done(result);
    // A link chosen or preset for this show never carries over to the next one.
    Request.EntryGetPay = 0;
}

void TFormGetPay::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show asked for by the program reloads the form, so such events do not
    // discard what the user typed.
    if (!event->spontaneous())
        FormShow();
}

void TFormGetPay::FormShow()
{
    ++showCount;
    const QString picture = BannerPicture(Request.EntryMode, Request.EntryKind);
    // An empty picture name clears the banner instead of loading the program directory path as an
    // image.
    banner->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(Session().ProgramDir + picture));
    // The title is the mode text followed by the kind; any mode other than new shows the edit
    // text.
    const QString title = (isNewMode() ? EntryTexts::ModeNew : EntryTexts::ModeEdit) + Request.EntryKind;
    banner->setAccessibleName(title);
    setWindowTitle(title);

    // A fixed account replaces the list with that single name and locks it. It is cleared here, so
    // the next show offers the full list unless the caller sets it again.
    if (!Request.FixedAccountName.isEmpty()) {
        accountCombo->setEnabled(false);
        accountCombo->clear();
        accountCombo->addItem(Request.FixedAccountName);
        accountCombo->setCurrentIndex(0);
        Request.FixedAccountName.clear();
    } else {
        accountCombo->setEnabled(true);
        // Otherwise the list holds the accounts with AccountIndex above 1, narrowed by the
        // session's account-book filter, in index order.
        LoadCombo(accountCombo,
            Sql("Select * From Account Where (AccountIndex > 1)") + Session().AccountBookFilter
                + Sql(" Order By AccountIndex"),
            false, QStringLiteral("AccountName"));
    }
    // The lists are filled before the entry or the presets, because the combo texts set below are
    // chosen from these lists.
    loadLists();

    if (!isNewMode()) {
        if (!loadEntry()) {
            // When the stored entry cannot be read or no longer exists, the dialog is closed
            // through RejectAfterShow, which is given the show counter, and nothing else is
            // filled.
            RejectAfterShow(this, &showCount);
            return;
        }
    } else {
        // A new entry starts on the session's current day with a freshly proposed serial. The
        // presets come from the caller and are cleared afterwards, so a later plain 新增 starts
        // without them.
        serialEdit->setText(MakeMoneySerial());
        customerCombo->setEditText(Request.PresetUser);
        dateEdit->setDate(Session().CurrentDay);
        amountEdit->setText(Request.PresetAmount);
        SelectComboText(reasonCombo, Request.PresetReason);
        SelectComboText(manCombo, Request.PresetMan);
        remarkEdit->setText(Request.PresetRemark);
        saveButton->setVisible(true);
        deleteButton->setVisible(false);
        // A new entry has no stored row yet, so print is hidden and its action disabled.
        printButton->setVisible(false);
        actionPrint->setEnabled(false);
        // Unset, the batch setting reads 关闭, so save-and-continue shows only when it was
        // explicitly set to 开启.
        nextButton->setVisible(ReadSetting(Settings::BatchEntry, QStringLiteral("关闭")) == BatchEntryOn);
        Request.PresetUser.clear();
        Request.PresetAmount.clear();
        Request.PresetReason.clear();
        Request.PresetMan.clear();
        Request.PresetRemark.clear();
    }
    serialEdit->setFocus();
}

void TFormGetPay::loadLists()
{
    const QString column = QStringLiteral("ParameterValue");
    // The reason list depends on the entry kind. The other combos use fixed parameter types: 2 for
    // category, 3 for voucher, 4 for customer and 5 for salesman.
    LoadCombo(reasonCombo, PickLists::ListStatement(ReasonListType(Request.EntryKind)), false, column);
    LoadCombo(typeCombo, PickLists::ListStatement(2), false, column);
    LoadCombo(tokenCombo, PickLists::ListStatement(3), false, column);
    LoadCombo(customerCombo, PickLists::ListStatement(4), false, column);
    LoadCombo(manCombo, PickLists::ListStatement(5), false, column);
}

bool TFormGetPay::loadEntry()
{
    Query entry;
    // The join with Account supplies the account's name for the account combo.
    if (!RunQuery(entry,
            Sql("Select * From Account,MoneyTable Where (AccountIndex = MoneyAccount) And (MoneyIndex = ")
                + Sql::value(Request.EntryIndex) + Sql(")"),
            QStringLiteral("帐款读入失败")))
        return false;
    if (entry.isEmpty()) {
        Platform::ShowMessage(EntryTexts::EditNotFound);
        return false;
    }
    // The stored link is kept in the request, so a later save or delete updates the sums of that
    // same record.
    Request.EntryGetPay = entry.integer(QStringLiteral("MoneyGetPay"));
    serialEdit->setText(entry.text(QStringLiteral("MoneySerial")));
    // An entry of an account the list does not offer (another book or user) stays on its own
    // account: a save must never move it to an account the user did not choose.
    KeepComboText(accountCombo, entry.text(QStringLiteral("AccountName")));
    customerCombo->setEditText(entry.text(QStringLiteral("MoneyUser")));
    dateEdit->setDate(entry.date(QStringLiteral("MoneyCreateTime")));
    // The box shows the magnitude only, because the sign goes with the kind: a stored -50 shows as
    // 50.
    amountEdit->setText(RoundMoney(std::fabs(entry.number(QStringLiteral("MoneySum")))));
    // Reason, category and voucher as stored, also when their list no longer offers them: a plain
    // save must not replace them with the first item.
    const QString reason = entry.text(QStringLiteral("MoneyReason"));
    KeepComboText(reasonCombo, reason);
    manCombo->setEditText(entry.text(QStringLiteral("MoneyMan")));
    KeepComboText(typeCombo, entry.text(QStringLiteral("MoneyType")));
    KeepComboText(tokenCombo, entry.text(QStringLiteral("MoneyToken")));
    remarkEdit->setText(entry.text(QStringLiteral("MoneyRemark")));

    const bool rightEdit = Session().RightEdit;
    // A transfer half is written by the transfer only; here it can be looked at and deleted.
    saveButton->setVisible(!IsTransferReason(reason) && rightEdit);
    // Without the edit right the entry is view-only, with neither save nor delete shown.
    deleteButton->setVisible(rightEdit);
    nextButton->setVisible(false);
    printButton->setVisible(true);
    actionPrint->setEnabled(true);
    return true;
}

void TFormGetPay::focusField(EntryField field)
{
    // Maps the field named by a failed check to its control; EntryField::None leaves focus where
    // it is.
    switch (field) {
    case EntryField::Account:
        accountCombo->setFocus();
        break;
    case EntryField::Reason:
        reasonCombo->setFocus();
        break;
    case EntryField::Amount:
        amountEdit->setFocus();
        break;
    case EntryField::Category:
        typeCombo->setFocus();
        break;
    case EntryField::Voucher:
        tokenCombo->setFocus();
        break;
    case EntryField::None:
        break;
    }
}

bool TFormGetPay::checkEntry(qint64 *accountIndex, double *amount)
{
    // The checks see only the controls' texts; CheckEntryChoices supplies both the message and the
    // field to focus.
    const EntryCheck check = CheckEntryChoices({accountCombo->currentText(), reasonCombo->currentText(),
        amountEdit->text(), typeCombo->currentText(), tokenCombo->currentText()});
    if (!check.passed()) {
        Platform::ShowMessage(check.message);
        focusField(check.field);
        return false;
    }
    // The combo holds names, so the account is looked up by name again; a name removed since the
    // lists were loaded fails here with a message.
    Query account;
    if (!RunQuery(account,
            Sql("Select * From Account Where AccountName = ") + Sql::value(accountCombo->currentText()),
            Texts::DatabaseOpenFailed))
        return false;
    if (account.isEmpty()) {
        Platform::ShowMessage(EntryTexts::AccountNotFound);
        return false;
    }
    *accountIndex = account.integer(QStringLiteral("AccountIndex"));
    *amount = ParseAmountText(amountEdit->text()).value_or(0);
    return true;
}

bool TFormGetPay::insertEntry(qint64 accountIndex, double amount)
{
    const QString customer = customerCombo->currentText();
    // Only an unlinked entry asks. A link preset by the receivable dialog, or kept from the
    // previous save-and-continue, is used as it is, and without a chooser no link is offered.
    if (Request.EntryGetPay == 0 && chooseSettledRecord) {
        const QString matchKind = MatchKindFor(Request.EntryKind);
        Query records;
        if (!RunQuery(records,
                Sql("Select * From GetPay Where (GetPayUser = ") + Sql::value(customer)
                    + Sql(") And (GetPayKind = ") + Sql::value(matchKind) + Sql(")"),
                Texts::DatabaseOpenFailed))
            return false;
        // The chooser is asked only when the customer has at least one record of the matching
        // kind; if it returns 0, the entry stays unlinked.
        if (!records.isEmpty())
            Request.EntryGetPay = chooseSettledRecord(customer, matchKind);
    }

    // Kind and link come from the request. The record day is today's date and the owner is the
    // session's user, not anything taken from the form.
    EntryRow row = rowFromControls(accountIndex, amount);
    row.kind = Request.EntryKind;
    row.getPay = Request.EntryGetPay;
    row.recordDay = Platform::Today();
    row.power = Session().CurrentUser;

    qint64 newIndex = -1;
    {
        // The entry and the sums of the record it settles are stored together or not at all.
        Transaction change;
        newIndex = InsertEntry(row);
        // A negative index means the insert failed. Returning inside the block leaves the
        // Transaction uncommitted, which keeps the all-or-nothing rule stated above.
        if (newIndex < 0 || !UpdateGetPaySums(Request.EntryGetPay))
            return false;
        if (!change.commit()) {
            Platform::ShowMessage(Texts::SqlCommandFailed);
            return false;
        }
    }
    // The success message comes before any automatic print.
    Platform::ShowMessage(EntryTexts::Inserted);
    if (ReadSetting(Settings::BillPrint, QString()) == BillPrintAutomatic) {
        // ActionPrintExecute prints the row named by EntryIndex, so it is pointed at the new row
        // first.
        Request.EntryIndex = newIndex;
        ActionPrintExecute();
    }
    return true;
}

// The columns a save takes from the form's controls.
EntryRow TFormGetPay::rowFromControls(qint64 accountIndex, double amount) const
{
    EntryRow row;
    row.serial = serialEdit->text();
    row.account = accountIndex;
    row.user = customerCombo->currentText();
    row.createDay = dateEdit->date();
    row.amount = amount;
    row.reason = reasonCombo->currentText();
    row.man = manCombo->currentText();
    row.type = typeCombo->currentText();
    row.token = tokenCombo->currentText();
    row.remark = remarkEdit->text();
    return row;
}

void TFormGetPay::saveEntry()
{
    qint64 accountIndex = 0;
    double amount = 0;
    // When a check fails nothing is written and the form stays open.
    if (!checkEntry(&accountIndex, &amount))
        return;
    if (isNewMode()) {
        if (!insertEntry(accountIndex, amount))
            return;
    } else {
        // The row is read again, both for its stored kind and to catch a row deleted since the
        // form was shown.
        Query stored;
        if (!RunQuery(stored,
                Sql("Select * From MoneyTable Where MoneyIndex = ") + Sql::value(Request.EntryIndex),
                Texts::DatabaseOpenFailed))
            return;
        if (stored.isEmpty()) {
            Platform::ShowMessage(EntryTexts::EditNotFound);
            return;
        }
        EntryRow row = rowFromControls(accountIndex, amount);
        // The stored kind decides the sign, so MoneySum always agrees with MoneyKind.
        row.kind = stored.text(QStringLiteral("MoneyKind"));
        Transaction change;
        // The entry update and the linked record's sums share one transaction; on failure the
        // method returns with the dialog still open.
        if (!UpdateEntry(Request.EntryIndex, row) || !UpdateGetPaySums(Request.EntryGetPay))
            return;
        if (!change.commit()) {
            Platform::ShowMessage(Texts::SqlCommandFailed);
            return;
        }
        Platform::ShowMessage(EntryTexts::Changed);
    }
    // Every view is asked to refresh before the dialog closes as Accepted.
    ShareDataModule->RequestRefreshAll();
    accept();
}

void TFormGetPay::saveAndStartNext()
{
    // Does nothing outside new mode, where the button is also hidden.
    if (!isNewMode())
        return;
    qint64 accountIndex = 0;
    double amount = 0;
    // insertEntry runs only after the checks pass; on either failure the form keeps its contents.
    if (!checkEntry(&accountIndex, &amount) || !insertEntry(accountIndex, amount))
        return;
    ShareDataModule->RequestRefreshAll();
    // The next entry keeps everything but number, amount and remark, and stays linked to the
    // record chosen for the first one.
    serialEdit->setText(MakeMoneySerial());
    // The amount restarts at 0 rather than empty.
    amountEdit->setText(QStringLiteral("0"));
    remarkEdit->clear();
    amountEdit->setFocus();
}

void TFormGetPay::deleteEntry()
{
    Query stored;
    if (!RunQuery(stored,
            Sql("Select * From MoneyTable Where MoneyIndex = ") + Sql::value(Request.EntryIndex),
            Texts::DatabaseOpenFailed))
        return;
    if (stored.isEmpty()) {
        Platform::ShowMessage(EntryTexts::DeleteNotFound);
        return;
    }
    // The confirmation comes only after the row is found, so a missing row is reported without
    // asking.
    if (!Platform::AskYesNo(QStringLiteral("确实要删除该记录吗？"), QStringLiteral("删除警告")))
        return;
    {
        Transaction change;
        // The linked record's sums are updated in the same transaction as the delete.
        if (!DeleteEntry(Request.EntryIndex) || !UpdateGetPaySums(Request.EntryGetPay))
            return;
        if (!change.commit()) {
            Platform::ShowMessage(Texts::SqlCommandFailed);
            return;
        }
    }
    ShareDataModule->RequestRefreshAll();
    accept();
}

void TFormGetPay::saveCustomer()
{
    SaveCustomerName(customerCombo);
}

void SaveCustomerName(QComboBox *customerCombo)
{
    const QString customer = customerCombo->currentText();
    // An empty name is refused. A name already in list type 4 is not inserted again, yet success
    // is still reported.
    if (customer.isEmpty()) {
        Platform::ShowMessage(QStringLiteral("客户名称不能为空"));
        return;
    }
    Query found;
    if (!RunQuery(found,
            Sql("Select * From Parameter Where (ParameterType =  4) And (ParameterValue = ")
                + Sql::value(customer) + Sql(")"),
            QStringLiteral("读入客户名称失败")))
        return;
    if (found.isEmpty()) {
        // A negative result from InsertRow stops here with no success message.
        if (InsertRow(QStringLiteral("Parameter"),
                {{QStringLiteral("ParameterType"), 4}, {QStringLiteral("ParameterValue"), customer}})
            < 0)
            return;
        QStringList names;
        // The list is refilled only when its values could be read. Either way the typed name is
        // set back, because clearing the combo would lose it.
        if (PickLists::ReadValues(4, QStringLiteral("参数读入失败"), &names)) {
            customerCombo->clear();
            customerCombo->addItems(names);
        }
        customerCombo->setEditText(customer);
    }
    Platform::ShowMessage(QStringLiteral("客户名称保存成功"));
}

void TFormGetPay::ActionPrintExecute()
{
    // The capitals follow the amount box as it stands, the rest of the bill the stored row.
    const std::optional<double> amount = ParseAmountText(amountEdit->text());
    // Refuses an amount that does not parse or is out of range, and the message says which of the
    // two it was.
    if (!amount || !IsAmountInRange(*amount)) {
        Platform::ShowMessage(amount ? Texts::AmountOutOfRange : EntryTexts::AmountFormatWrong);
        amountEdit->setFocus();
        return;
    }
    // AmountInCapitals keeps this text after the print, and the bill's MoneyCN field is answered
    // from it.
    AmountInCapitals = AmountToCapitals(BillAmountDigits(*amount));
    // The bill uses ShareDataModule's shared temporary query, so the next statement run on it
    // replaces these rows. ABS(MoneySum) as MSum gives the bill a positive amount for both kinds.
    Query &bill = ShareDataModule->ADOQueryTemp;
    if (!RunQuery(bill,
            Sql("Select ABS(MoneySum) As MSum,* From MoneyTable Where MoneyIndex = ")
                + Sql::value(Request.EntryIndex),
            Texts::DatabaseOpenFailed))
        return;
    // Captured by value, so the field resolver does not read the member while the report is
    // printed.
    const QString capitals = AmountInCapitals;
    const QString kindText = BillKindText(Request.EntryKind);
    // The resolver answers MoneyCN with the capitals and MoneyKind with the kind's bill text; for
    // any other field name it returns nullopt.
    PrintReport(
        ReportTemplatePath(QStringLiteral("Bill.frf")), bill,
        [capitals, kindText](const QString &name) -> std::optional<QVariant> {
            if (name == QLatin1String("MoneyCN"))
                return capitals;
            if (name == QLatin1String("MoneyKind"))
                return kindText;
            return std::nullopt;
        },
        this);
}
