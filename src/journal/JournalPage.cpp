/*
 * Implements the daily journal page. It shows the current day's previous balance, day balance,
 * income and expense, and a grid of that day's entries, all filtered by the session's account book
 * and money owner. Refresh recomputes the figures and reloads the grid only when they all succeed;
 * RefreshOffScreen recomputes only the figures. Editing reuses the entry form handed to the
 * constructor and reselects the row after an accepted edit. Printing writes the four figure texts
 * into row 1 of PrintTable, then prints the grid's rows with a daily report template.
 */
#include "journal/JournalPage.h"

#include "journal/DailyFigures.h"
#include "journal/EntryRules.h"
#include "journal/GetPayForm.h"
#include "journal/MoneyGrid.h"
#include "platform/Seams.h"
#include "printing/ReportEngine.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/DataGrid.h"
#include "widgets/FormParts.h"
#include "widgets/StatementRows.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shown when edit finds no current row, including on a closed or empty grid.
const QString NoRowSelected = QStringLiteral("请先选中要修改的记录");

void setColour(QLabel *label, const QColor &colour)
{
    // Only the window-text role changes, so the label keeps its other colours.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}
} // namespace

JournalPage::JournalPage(TFormGetPay *entryForm, QWidget *parent)
    : MainPage(QStringLiteral("日记帐簿"), QStringLiteral("TabSheet2"), parent), entryForm(entryForm)
{
    previousBalanceLabel = MakeLabel(this, QStringLiteral("上日结余："), "Label7");
    dayBalanceLabel = MakeLabel(this, QStringLiteral("本日结余："), "Label8");
    auto *incomeCaption = MakeLabel(this, QStringLiteral("本日收入："), "Label9");
    incomeLabel = MakeLabel(this, QString(), "Label11");
    setColour(incomeLabel, Qt::blue);
    auto *expenseCaption = MakeLabel(this, QStringLiteral("本日支出："), "Label10");
    expenseLabel = MakeLabel(this, QString(), "Label12");
    setColour(expenseLabel, Qt::red);
    incomeCaption->setBuddy(incomeLabel);
    expenseCaption->setBuddy(expenseLabel);

    QAction *actionEdit = NewAction(this, "ActionEditMoney", QStringLiteral("修改记录"));
    connect(actionEdit, &QAction::triggered, this, &JournalPage::EditMoney);
    QAction *actionPrint = NewAction(this, "ActionPrintMoney", QStringLiteral("打印记录"));
    connect(actionPrint, &QAction::triggered, this, &JournalPage::PrintMoney);
    QToolButton *editButton = MakeToolButton(this, "EditMoney", actionEdit, QRect());
    QToolButton *printButton = MakeToolButton(this, "PrintMoney", actionPrint, QRect());
    QPushButton *saveWidths = MakeButton(this, "Button22", QStringLiteral("保存当前列表格式"));
    connect(saveWidths, &QPushButton::clicked, this, &JournalPage::SaveColumnWidths);
    QPushButton *restoreWidths = MakeButton(this, "Button23", QStringLiteral("恢复默认列表格式"));
    connect(restoreWidths, &QPushButton::clicked, this, &JournalPage::RestoreColumnWidths);

    dailyGrid = new DataGrid(this);
    dailyGrid->setObjectName(QStringLiteral("DBGridEh1"));
    dailyGrid->setAccessibleName(QStringLiteral("日记帐簿"));
    MoneyGrid::AttachCellRules(dailyGrid);
    // Anywhere on the grid, as 修改记录: on an empty grid it says that no row is chosen.
    connect(dailyGrid, &DataGrid::gridDoubleClicked, this, [this] { EditMoney(); });

    // Not placed by the display modes: the page grows with the window.
    auto *figures = new QGridLayout;
    figures->addWidget(previousBalanceLabel, 0, 0, 1, 2);
    figures->addWidget(dayBalanceLabel, 0, 2, 1, 2);
    figures->addWidget(incomeCaption, 1, 0);
    figures->addWidget(incomeLabel, 1, 1);
    figures->addWidget(expenseCaption, 1, 2);
    figures->addWidget(expenseLabel, 1, 3);
    figures->setColumnStretch(1, 1);
    figures->setColumnStretch(3, 1);
    auto *commands = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(editButton), static_cast<QWidget *>(printButton),
             static_cast<QWidget *>(saveWidths), static_cast<QWidget *>(restoreWidths)})
        commands->addWidget(w);
    commands->addStretch();
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addLayout(figures);
    page->addLayout(commands);
    // Stretch factor 1 gives the grid all the spare height.
    page->addWidget(dailyGrid, 1);
}

void JournalPage::Refresh()
{
    // The grid is reloaded only after every figure was computed, so a database error leaves the
    // old grid in place instead of one that disagrees with the labels.
    if (!refreshFigures())
        return;
    const SessionValues &s = Session();
    if (!RunGridQuery(dailyGrid,
            DailyJournal::DailyGridSql(s.CurrentDay, s.AccountBookFilter, s.MoneyOwnerFilter),
            Texts::DatabaseOpenFailed))
        return;
    // Column widths come from the journal grid's settings section and are applied after each
    // query.
    MoneyGrid::SetColumns(dailyGrid, SettingSections::JournalGrid);
}

// The day's figures: the labels, and the total that the accounts page shows. They cost the same
// whatever the ledger's size. False when they could not all be computed.
bool JournalPage::refreshFigures()
{
    const SessionValues &s = Session();
    DailyJournal::DayFigures figures;
    // The account-book setting, defaulting to "5", is passed with the session's filters; errors
    // are reported with the database message.
    DailyJournal::ComputeDayFigures(s.CurrentDay, s.AccountBookFilter, s.MoneyOwnerFilter,
        ReadSetting(Settings::AccountBook, QStringLiteral("5")), figures, Texts::DatabaseOpenFailed);
    // If nothing was reached, no label changes. If the figures are partial, only the previous
    // balance is updated and false is returned, so Refresh skips the grid.
    if (figures.reached == DailyJournal::DayFigures::Reached::Nothing)
        return false;
    previousBalanceLabel->setText(DailyJournal::PreviousBalanceText(figures));
    if (!figures.complete())
        return false;
    dayBalanceLabel->setText(DailyJournal::DayBalanceText(figures));
    emit accountSumChanged(DailyJournal::AccountSumText(figures));
    incomeLabel->setText(DailyJournal::IncomeText(figures));
    expenseLabel->setText(DailyJournal::ExpenseText(figures));
    return true;
}

void JournalPage::RefreshOffScreen()
{
    // The result is ignored, since there is no grid load to skip here.
    refreshFigures();
}

void JournalPage::EditMoney()
{
    BringUpToDate();
    // A closed grid and a row without MoneyIndex both count as no selection.
    const QVariant index = dailyGrid->isOpen() ? dailyGrid->value(QStringLiteral("MoneyIndex")) : QVariant();
    if (index.isNull()) {
        Platform::ShowMessage(NoRowSelected);
        return;
    }
    // A fresh request replaces the previous one, so no preset or link from an earlier show carries
    // over. The kind comes from the row, which fits the form's title to it.
    entryForm->Request = EntryRequest {.EntryMode = EntryTexts::ModeEdit,
        .EntryKind = dailyGrid->value(QStringLiteral("MoneyKind")).toString(),
        .EntryIndex = index.toLongLong()};
    // The form has refreshed every view when it closes with OK.
    if (Platform::ShowModal(entryForm) == QDialog::Accepted)
        dailyGrid->selectRowWithKey(QStringLiteral("MoneyIndex"), index);
}

void JournalPage::PrintMoney()
{
    BringUpToDate();
    // The four label texts go into row 1 of PrintTable. Income and expense get their captions
    // added, because their labels hold only the values; on failure nothing is printed.
    if (!UpdateRow(QStringLiteral("PrintTable"), QStringLiteral("PrintIndex"), 1,
            {{QStringLiteral("PrintValue1"), previousBalanceLabel->text()},
                {QStringLiteral("PrintValue2"), dayBalanceLabel->text()},
                {QStringLiteral("PrintValue3"), QStringLiteral("本日收入：") + incomeLabel->text()},
                {QStringLiteral("PrintValue4"), QStringLiteral("本日支出：") + expenseLabel->text()}}))
        return;
    // The day's rows as the grid's statement gives them, in the grid's order, read page by page.
    if (!dailyGrid->isOpen())
        return;
    // Rows are read from the grid's statement rather than from the widget, so the report follows
    // the grid's query and order.
    const auto rows = StatementRows::open(dailyGrid->statement(), Texts::DatabaseOpenFailed);
    if (!rows)
        return;
    PrintReport(ListTemplatePath(QStringLiteral("Daily.frf"), QStringLiteral("Daily2.frf")), rows, {}, this);
}

void JournalPage::SaveColumnWidths()
{
    if (!Platform::AskYesNo(QStringLiteral("您确定把当前格式保存为常用格式吗？"), QStringLiteral("保存确认")))
        return;
    // Asks first; when saving fails, no success message is shown.
    if (!MoneyGrid::SaveWidths(dailyGrid, SettingSections::JournalGrid))
        return;
    Platform::ShowMessage(QStringLiteral("列表格式保存成功，日记帐簿数据列宽将按当前长度显示"));
}

void JournalPage::RestoreColumnWidths()
{
    // Writes the default widths to the settings, then Refresh applies them to the grid through
    // SetColumns.
    if (!MoneyGrid::SaveDefaultWidths(SettingSections::JournalGrid))
        return;
    Refresh();
    Platform::ShowMessage(QStringLiteral("列表格式恢复成功，日记帐簿数据列宽恢复为软件默认格式"));
}
