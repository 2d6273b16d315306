/*
 * Dialog for entering or editing one record of the GetPay table, with its due, settled and
 * outstanding figures and the MoneyTable entries that settle it. On each show requested by the
 * program, FormShow sets the captions for Request.RecordKind and loads the pick lists. It then
 * either loads the record at Request.RecordIndex or resets the controls for a new one, where index
 * 1 means nothing is stored yet. Adding a settling entry to a new record stores the record first,
 * provisionally: 确定 then updates it instead of inserting, and any rejection deletes it again
 * together with its entries. RecordChanged tells the caller that stored data changed. Adding and
 * editing entries need entryForm to be set.
 */
#include "receivables/GetPayForm2.h"

#include "journal/EntryRules.h"
#include "journal/GetPayForm.h"
#include "journal/ParameterLists.h"
#include "platform/Seams.h"
#include "receivables/GetPayRules.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/DataGrid.h"
#include "widgets/FormParts.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <iterator>

namespace {
// The column each pick-list query returns for the combo items.
const QString ValueColumn = QStringLiteral("ParameterValue");

// Figure labels start at "0", are right-aligned with a minimum width of 90, and get their text
// colour through the palette.
QLabel *valueLabel(QWidget *parent, const char *name, const QColor &color)
{
    QLabel *label = MakeLabel(parent, QStringLiteral("0"), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Field names are Latin-1 and captions are decoded as UTF-8, since the captions passed in are
// Chinese literals.
GridColumn entryColumn(const char *field, const char *caption, int width)
{
    return GridColumn::make(
        QString::fromLatin1(field), QString::fromUtf8(caption), width, {}, Qt::AlignCenter);
}
} // namespace

// Only builds and lays out the widgets; nothing is read from the database until the dialog is
// shown.
TFormGetPay2::TFormGetPay2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormGetPay2"));
    setWindowTitle(QStringLiteral("应收应付管理"));

    banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setAlignment(Qt::AlignCenter);

    dateEdit = MakeDateBox(this, "DateTimePicker1");
    customerCombo = MakeComboBox(this, "ComboBox1", true);
    saveCustomerButton = MakeButton(this, "Button1", QStringLiteral("保存客户"));
    amountEdit = MakeLineEdit(this, "Edit2");
    amountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reasonCombo = MakeComboBox(this, "ComboBox2", false);
    remarkEdit = MakeLineEdit(this, "Edit3");
    manCombo = MakeComboBox(this, "ComboBox3", true);

    auto *fields = new QGridLayout;
    amountLabel = MakeLabel(this, QStringLiteral("应收金额"), "Label1");
    AddFormField(fields, 0, 0, new QLabel(QStringLiteral("录入时间"), this), dateEdit);
    AddFormField(
        fields, 0, 1, new QLabel(QStringLiteral("客户名称"), this), customerCombo, saveCustomerButton);
    AddFormField(fields, 1, 0, amountLabel, amountEdit);
    AddFormField(fields, 1, 1, new QLabel(QStringLiteral("收支种类"), this), reasonCombo);
    AddFormField(fields, 2, 0, new QLabel(QStringLiteral("业 务 员"), this), manCombo);
    AddFormField(fields, 2, 1, new QLabel(QStringLiteral("备注信息"), this), remarkEdit);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *figures = new QGroupBox(QStringLiteral("统计信息"), this);
    // The captions stay empty until FormShow sets them for the record kind.
    dueCaption = MakeLabel(figures, QString(), "Label2");
    settledCaption = MakeLabel(figures, QString(), "Label3");
    outstandingCaption = MakeLabel(figures, QString(), "Label4");
    dueValue = valueLabel(figures, "Label5", Qt::black);
    settledValue = valueLabel(figures, "Label6", Qt::blue);
    outstandingValue = valueLabel(figures, "Label7", Qt::red);
    auto *figureRows = new QGridLayout(figures);
    figureRows->addWidget(dueCaption, 0, 0);
    figureRows->addWidget(dueValue, 0, 1);
    figureRows->addWidget(settledCaption, 1, 0);
    figureRows->addWidget(settledValue, 1, 1);
    figureRows->addWidget(outstandingCaption, 2, 0);
    figureRows->addWidget(outstandingValue, 2, 1);
    figureRows->setRowStretch(3, 1);

    auto *bills = new QGroupBox(QStringLiteral("财务单据"), this);
    entries = new DataGrid(bills);
    entries->setObjectName(QStringLiteral("DBGridEh1"));
    entries->setAccessibleName(QStringLiteral("财务单据"));
    entries->setFooterVisible(false);
    GridColumn day = entryColumn("MoneyCreateTime", "开单时间", 80);
    day.format = ShortDateCell;
    // The grid columns are MoneyTable fields; the time column is shown as a short date.
    entries->setColumns({day, entryColumn("MoneySerial", "单据编号", 90), entryColumn("MoneyIn", "收入", 65),
        entryColumn("MoneyOut", "支出", 65), entryColumn("MoneySum", "合计", 65)});
    auto *addButton = MakeButton(bills, "Button2", QStringLiteral("新增"));
    auto *editButton = MakeButton(bills, "Button3", QStringLiteral("修改"));
    auto *deleteButton = MakeButton(bills, "Button4", QStringLiteral("删除"));
    auto *billButtons = new QVBoxLayout;
    billButtons->addWidget(addButton);
    billButtons->addWidget(editButton);
    billButtons->addWidget(deleteButton);
    billButtons->addStretch();
    auto *billRow = new QHBoxLayout(bills);
    billRow->addWidget(entries, 1);
    billRow->addLayout(billButtons);

    figures->setMinimumWidth(180);
    auto *middle = new QHBoxLayout;
    middle->addWidget(figures);
    middle->addWidget(bills, 1);

    actionYes = NewAction(this, "ActionYes", QStringLiteral("确定"));
    actionCancel = NewAction(this, "ActionCancel", QStringLiteral("取消"));
    QPushButton *yesButton = ActionButton(actionYes, this);
    yesButton->setObjectName(QStringLiteral("SpeedButton1"));
    // With autoDefault off, a focused button does not become the dialog's default button.
    yesButton->setAutoDefault(false);
    QPushButton *cancelButton = ActionButton(actionCancel, this);
    cancelButton->setObjectName(QStringLiteral("SpeedButton2"));
    cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yesButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(fields);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(720, 460);

    QWidget *order[] = {dateEdit, customerCombo, saveCustomerButton, amountEdit, reasonCombo, remarkEdit,
        manCombo, entries, addButton, editButton, deleteButton, yesButton, cancelButton};
    // Each widget is chained to the next, giving tab order along the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(actionYes, &QAction::triggered, this, &TFormGetPay2::ActionYesExecute);
    // reject ends in done(Rejected), which can take back a provisional new record.
    connect(actionCancel, &QAction::triggered, this, &QDialog::reject);
    connect(saveCustomerButton, &QPushButton::clicked, this, [this] { SaveCustomerName(customerCombo); });
    connect(addButton, &QPushButton::clicked, this, &TFormGetPay2::addSettlingEntry);
    connect(editButton, &QPushButton::clicked, this, &TFormGetPay2::editSettlingEntry);
    connect(deleteButton, &QPushButton::clicked, this, &TFormGetPay2::deleteSettlingEntry);
    // A double-click on the grid edits the current entry, just like the edit button.
    connect(entries, &DataGrid::gridDoubleClicked, this, &TFormGetPay2::editSettlingEntry);
}

bool TFormGetPay2::isNewMode() const
{
    return Request.RecordMode == EntryTexts::ModeNew;
}

void TFormGetPay2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimized, do not reload, so edits already typed
    // are kept.
    if (!event->spontaneous())
        FormShow();
}

void TFormGetPay2::FormShow()
{
    ++showCount;
    // RecordChanged starts false on every show, so it reports only changes made during this
    // showing.
    RecordChanged = false;
    const QString &kind = Request.RecordKind;
    const QString picture = RecordBanner(Request.RecordMode, kind);
    banner->setPixmap(QPixmap(Session().ProgramDir + picture));
    banner->setAccessibleName((isNewMode() ? EntryTexts::ModeNew : EntryTexts::ModeEdit) + kind);
    const RecordCaptions captions = RecordCaptionsFor(kind);
    amountLabel->setText(captions.amount);
    dueCaption->setText(captions.due);
    settledCaption->setText(captions.settled);
    outstandingCaption->setText(captions.outstanding);

    LoadCombo(customerCombo, PickLists::ListStatement(4), false, ValueColumn);
    // The reason list depends on the record kind.
    LoadCombo(reasonCombo, PickLists::ListStatement(RecordReasonList(kind)), false, ValueColumn);
    LoadCombo(manCombo, PickLists::ListStatement(5), false, ValueColumn);

    if (!isNewMode()) {
        // In edit mode, a record that cannot be read closes the dialog as rejected right after it
        // is shown.
        if (!loadRecord()) {
            RejectAfterShow(this, &showCount);
            return;
        }
    } else {
        dateEdit->setDate(Session().CurrentDay);
        customerCombo->setEditText(QString());
        amountEdit->setText(QStringLiteral("0"));
        remarkEdit->clear();
        manCombo->setEditText(QString());
        // Index 1 marks that nothing is stored yet for this new record.
        Request.RecordIndex = 1;
        // A new record can always be confirmed; in edit mode confirming depends on the edit right
        // (see loadRecord).
        actionYes->setVisible(true);
        actionYes->setEnabled(true);
    }
    ShowGetPayRecord();
    dateEdit->setFocus();
}

bool TFormGetPay2::loadRecord()
{
    Query record;
    if (!RunQuery(record, Sql("Select * From GetPay Where GetPayIndex = ") + Sql::value(Request.RecordIndex),
            QStringLiteral("记录读入失败")))
        return false;
    // A missing record is reported here, and the false return makes FormShow reject the dialog.
    if (record.isEmpty()) {
        Platform::ShowMessage(GetPayTexts::RecordNotFound);
        return false;
    }
    dateEdit->setDate(record.date(QStringLiteral("GetPayTime")));
    // Customer, reason and salesman as stored, also when their lists no longer offer them: a
    // 确定 that did not change them must not replace them.
    KeepComboText(customerCombo, record.text(QStringLiteral("GetPayUser")));
    // The amount as stored, not rounded.
    amountEdit->setText(QString::number(record.number(QStringLiteral("GetPaySum")), 'g', 15));
    KeepComboText(reasonCombo, record.text(QStringLiteral("GetPayReason")));
    remarkEdit->setText(record.text(QStringLiteral("GetPayRemark")));
    KeepComboText(manCombo, record.text(QStringLiteral("GetPayMan")));
    // Without the edit right, 确定 is hidden and disabled, so the record can be viewed but not
    // saved.
    const bool rightEdit = Session().RightEdit;
    actionYes->setVisible(rightEdit);
    actionYes->setEnabled(rightEdit);
    return true;
}

void TFormGetPay2::showFigures(const QString &due, const QString &settled, const QString &outstanding)
{
    // A screen reader hears each figure with its caption ("应收：120"), as a person reads the pair.
    const RecordCaptions captions = RecordCaptionsFor(Request.RecordKind);
    const std::pair<QLabel *, QString> figures[] = {{dueValue, captions.due + due},
        {settledValue, captions.settled + settled}, {outstandingValue, captions.outstanding + outstanding}};
    for (const auto &[label, spoken] : figures)
        label->setAccessibleName(spoken);
    dueValue->setText(due);
    settledValue->setText(settled);
    outstandingValue->setText(outstanding);
}

// Without a stored record the figures show "0" and the grid is closed, so currentEntry gives 0 and
// editing or deleting an entry does nothing. If a query fails, the figures and the grid keep what
// they showed before. If the record has vanished, the figures stay as they were but the grid is
// still reloaded.
void TFormGetPay2::ShowGetPayRecord()
{
    if (!hasStoredRecord()) {
        // Nothing stored yet: the reserved row 1 is no record, and no entry settles it.
        showFigures(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
        entries->close();
        return;
    }
    Query record;
    if (!RunQuery(record, Sql("Select * From GetPay Where GetPayIndex = ") + Sql::value(Request.RecordIndex),
            Texts::DatabaseOpenFailed))
        return;
    // GetPaySum, GetPaySum2 and GetPaySum3 are shown as due, settled and outstanding, each rounded
    // through RoundMoney.
    if (!record.isEmpty())
        showFigures(RoundMoney(record.number(QStringLiteral("GetPaySum"))),
            RoundMoney(record.number(QStringLiteral("GetPaySum2"))),
            RoundMoney(record.number(QStringLiteral("GetPaySum3"))));
    // Only entries linked to this record through MoneyGetPay are listed, in MoneyIndex order.
    RunGridQuery(entries,
        Sql("Select * From MoneyTable Where MoneyGetPay = ") + Sql::value(Request.RecordIndex)
            + Sql(" Order By MoneyIndex"),
        Texts::DatabaseOpenFailed);
}

// On bad text the message is shown, focus returns to the amount and *amount is left alone. Text
// that passes the check but does not parse gives 0.
bool TFormGetPay2::checkAmount(double *amount)
{
    const EntryCheck check = CheckAmountText(amountEdit->text());
    if (!check.passed()) {
        Platform::ShowMessage(check.message);
        amountEdit->setFocus();
        return false;
    }
    *amount = ParseAmountText(amountEdit->text()).value_or(0);
    return true;
}

// Editable combos give their typed text. The owner is the current session user, and the kind comes
// from the request, not from a control.
GetPayRow TFormGetPay2::rowFromControls(double amount, double settled) const
{
    GetPayRow row;
    row.time = dateEdit->date();
    row.user = customerCombo->currentText();
    row.kind = Request.RecordKind;
    row.due = amount;
    row.settled = settled;
    row.reason = reasonCombo->currentText();
    row.remark = remarkEdit->text();
    row.man = manCombo->currentText();
    row.power = Session().CurrentUser;
    return row;
}

void TFormGetPay2::ActionYesExecute()
{
    double amount = 0;
    if (!checkAmount(&amount))
        return;
    // The settled amount as shown, which the entries added meanwhile have brought up to date.
    const GetPayRow row = rowFromControls(amount, settledValue->text().toDouble());
    // The record is read again before the update, so one deleted elsewhere is reported instead of
    // updated.
    if (hasStoredRecord()) {
        Query stored;
        if (!RunQuery(stored,
                Sql("Select * From GetPay Where GetPayIndex = ") + Sql::value(Request.RecordIndex),
                Texts::DatabaseOpenFailed))
            return;
        if (stored.isEmpty()) {
            Platform::ShowMessage(GetPayTexts::RecordNotFound);
            return;
        }
        // A record that 新增 stored is still new: 确定 gives it its kind and owner as an insert would.
        if (!UpdateGetPayRecord(Request.RecordIndex, row, isNewMode()))
            return;
    } else {
        // A negative index means the insert failed; the dialog stays open and the index stays 1.
        const qint64 index = InsertGetPayRecord(row);
        if (index < 0)
            return;
        Request.RecordIndex = index;
    }
    // accept ends in done(Accepted), so a record confirmed here is never taken back.
    Platform::ShowMessage(isNewMode() ? GetPayTexts::RecordInserted : GetPayTexts::RecordChanged);
    RecordChanged = true;
    accept();
}

void TFormGetPay2::addSettlingEntry()
{
    // Without an entry form nothing happens, not even the provisional store.
    if (!entryForm)
        return;
    if (!hasStoredRecord()) {
        // The entry needs a record to settle: store it now, provisionally until 确定.
        double amount = 0;
        // The amount is checked first, so bad text stops the action before anything is stored.
        if (!checkAmount(&amount))
            return;
        // The provisional record starts with a settled amount of 0.
        const qint64 index = InsertGetPayRecord(rowFromControls(amount, 0));
        if (index < 0)
            return;
        Request.RecordIndex = index;
    }
    // The new entry is linked to this record and preset with the customer, reason and salesman now
    // shown in the combos. Its kind is derived from the record kind.
    EntryRequest entry;
    entry.EntryMode = EntryTexts::ModeNew;
    entry.EntryKind = SettlingEntryKind(Request.RecordKind);
    entry.EntryGetPay = Request.RecordIndex;
    entry.PresetUser = customerCombo->currentText();
    entry.PresetReason = reasonCombo->currentText();
    entry.PresetMan = manCombo->currentText();
    entryForm->Request = entry;
    // A cancelled entry form refreshes nothing, though a record stored just above stays stored.
    if (Platform::ShowModal(entryForm) == QDialog::Accepted) {
        ShowGetPayRecord();
        RecordChanged = true;
    }
}

qint64 TFormGetPay2::currentEntry() const
{
    // 0 means no entry, both when the grid is closed and, presumably, when it has no current row.
    return entries->isOpen() ? entries->value(QStringLiteral("MoneyIndex")).toLongLong() : 0;
}

void TFormGetPay2::editSettlingEntry()
{
    const qint64 index = currentEntry();
    // An entry is edited with its own stored MoneyKind, not with a kind derived from the record.
    if (index == 0 || !entryForm)
        return;
    EntryRequest entry;
    entry.EntryMode = EntryTexts::ModeEdit;
    entry.EntryKind = entries->value(QStringLiteral("MoneyKind")).toString();
    entry.EntryIndex = index;
    entryForm->Request = entry;
    if (Platform::ShowModal(entryForm) == QDialog::Accepted) {
        ShowGetPayRecord();
        RecordChanged = true;
    }
}

void TFormGetPay2::deleteSettlingEntry()
{
    const qint64 index = currentEntry();
    // The entry is read again before asking, so one already deleted elsewhere is reported instead.
    if (index == 0)
        return;
    Query stored;
    if (!RunQuery(stored, Sql("Select * From MoneyTable Where MoneyIndex = ") + Sql::value(index),
            Texts::DatabaseOpenFailed))
        return;
    if (stored.isEmpty()) {
        Platform::ShowMessage(GetPayTexts::EntryNotFound);
        return;
    }
    if (!Platform::AskYesNo(GetPayTexts::DeleteQuestion, GetPayTexts::DeleteCaption))
        return;
    // The record index goes along with the entry; after deletion this dialog reloads and the
    // shared data module is asked to refresh every view.
    if (!DeleteSettlingEntry(index, Request.RecordIndex))
        return;
    ShowGetPayRecord();
    ShareDataModule->RequestRefreshAll();
    RecordChanged = true;
}

void TFormGetPay2::done(int result)
{
    // Cancel, Escape and closing the window all arrive here as Rejected. Only a new record that
    // has already been stored provisionally is taken back.
    if (result == QDialog::Rejected && isNewMode() && hasStoredRecord())
        takeBackNewRecord();
    QDialog::done(result);
}

// A new record is provisional until 确定: cancelled, it goes with the entries added meanwhile.
void TFormGetPay2::takeBackNewRecord()
{
    // If the record is already gone, only the index is reset to 1. If deletion fails, the index
    // stays, and RecordChanged tells the caller to refresh and show the record that was kept.
    // Other views are refreshed only when entries were actually deleted.
    Query record;
    if (!RunQuery(record, Sql("Select * From GetPay Where GetPayIndex = ") + Sql::value(Request.RecordIndex),
            Texts::DatabaseOpenFailed))
        return;
    if (record.isEmpty()) {
        Request.RecordIndex = 1;
        return;
    }
    int entriesDeleted = 0;
    if (!DeleteGetPayRecord(Request.RecordIndex, true, &entriesDeleted)) {
        // Record and entries stay together; the caller's grid shows them.
        RecordChanged = true;
        return;
    }
    Request.RecordIndex = 1;
    if (entriesDeleted > 0)
        ShareDataModule->RequestRefreshAll();
}
