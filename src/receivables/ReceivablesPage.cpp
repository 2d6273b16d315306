/*
 * Builds the 应收应付 page from two GetPayView halves: receivables at the top of the page and payables
 * on a panel below. A row of the ViewNames table tells the two halves apart. Each view owns a
 * grid, three display-mode radio buttons and its commands. refresh runs the mode's statement with
 * the filter dialog's conditions, rebuilds the columns, and shows new, edit and delete only in
 * detail mode for users with the rights. New and edit open the shared record dialog and refresh
 * when it reports a change. FitControls moves each view's commands after the base layout.
 */
#include "receivables/ReceivablesPage.h"

#include "journal/EntryRules.h"
#include "platform/Seams.h"
#include "printing/ReportEngine.h"
#include "receivables/GetPayForm2.h"
#include "receivables/GetPayForm3.h"
#include "receivables/GetPayRules.h"
#include "reports/GridExport.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/DataGrid.h"
#include "widgets/FormParts.h"
#include "widgets/StatementRows.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The object names and the right that tell the two halves apart.
struct ViewNames {
    QString kind;
    const char *grid;
    const char *radios[3];
    const char *findAction;
    const char *findButton;
    const char *printAction;
    const char *printButton;
    const char *newAction;
    const char *newButton;
    const char *editAction;
    const char *editButton;
    const char *deleteAction;
    const char *deleteButton;
    const char *exportAction;
    const char *exportButton;
    // refresh reads this member of the session, so new records need RightIncome for receivables
    // and RightExpense for payables.
    bool SessionValues::*newRight;
};

const ViewNames &namesFor(int which)
{
    // Index 0 is receivables and 1 is payables. The table has static storage, so the ViewNames
    // references held by the views stay valid.
    static const ViewNames names[2] = {
        {EntryTexts::Receivable, "DBGridEh3", {"RadioButton1", "RadioButton2", "RadioButton3"},
            "ActionFindGet", "ButtonFindGet", "ActionPrintGet", "ButtonPrintGet", "ActionNewGet",
            "SpeedButton5", "ActionEditGet", "SpeedButton6", "ActionDeleteGet", "SpeedButton7",
            "ActionGetToExcel", "SpeedButton1", &SessionValues::RightIncome},
        {EntryTexts::Payable, "DBGridEh4", {"RadioButton4", "RadioButton5", "RadioButton6"}, "ActionFindPay",
            "ButtonFindPay", "ActionPrintPay", "ButtonPrintPay", "ActionNewPay", "SpeedButton8",
            "ActionEditPay", "SpeedButton9", "ActionDeletePay", "SpeedButton10", "ActionPayToExcel",
            "SpeedButton2", &SessionValues::RightExpense},
    };
    return names[which];
}

// Radio button i selects Modes[i].
constexpr GetPayMode Modes[3] = {GetPayMode::Detail, GetPayMode::ByCustomer, GetPayMode::ByDate};

// The footer of a column by its field: "合计", the row count, or the sums in black, blue and red.
GridFooter GetPayFooter(const QString &field)
{
    if (field == QLatin1String("GetPayTime"))
        return GridFooter::staticText(QStringLiteral("合计"));
    if (field == QLatin1String("GetPayUser"))
        return GridFooter::rowCount(QStringLiteral(" 条记录"));
    if (field == QLatin1String("GetPaySum"))
        return GridFooter::sum();
    if (field == QLatin1String("GetPaySum2"))
        return GridFooter::sum(Qt::blue);
    if (field == QLatin1String("GetPaySum3"))
        return GridFooter::sum(Qt::red);
    // Other fields, such as the remark and GetPayNum, get no footer.
    return {};
}

// Sets column number position of the grid: field, caption and width, centred, with its footer.
void SetGetPayColumn(DataGrid *grid, const QString &caption, const QString &field, int width, int position)
{
    // Every column is centred, and the date column also shows short dates through ShortDateCell.
    GridColumn column = GridColumn::make(field, caption, width, GetPayFooter(field), Qt::AlignCenter);
    if (field == QLatin1String("GetPayTime"))
        column.format = ShortDateCell;
    grid->setColumn(position, column);
}

void showCommand(QAction *action, QWidget *button, bool shown)
{
    // The action is disabled as well as hidden, and its button follows the same visibility.
    action->setVisible(shown);
    action->setEnabled(shown);
    button->setVisible(shown);
}

} // namespace

// One half of the page: a grid with its display modes and commands, for one kind.
class ReceivablesPage::GetPayView
{
public:
    // The grid and its commands go into area, from top down; the export button onto the page.
    GetPayView(ReceivablesPage *page, QWidget *area, int top, int exportTop, const ViewNames &names,
        TFormGetPay2 *recordDialog, TFormGetPay3 *filterDialog);

    void selectRecordMode();
    void refresh();
    // After each layout: the commands beside the grid keep their distance from its right edge
    // as the grid widens; where the layout's place for the export button, brought inside a
    // narrow page, would lie over the find or print button, it takes the free place under the
    // print button instead.
    void placeCommands();

private:
    void newRecord();
    void editRecord();
    void deleteRecord();
    void findRecords();
    void printRecords();
    // The current row's GetPayIndex, null when there is no row (or a grouped row).
    QVariant currentRecord() const;

    ReceivablesPage *page;
    const ViewNames &names;
    TFormGetPay2 *recordDialog;
    TFormGetPay3 *filterDialog;
    GetPayMode mode = GetPayMode::Detail;
    // The mode of the rows the grid holds, which its print follows.
    GetPayMode shownMode = GetPayMode::Detail;

    DataGrid *grid = nullptr;
    QRadioButton *radios[3] = {};
    QAction *newAction = nullptr;
    QAction *editAction = nullptr;
    QAction *deleteAction = nullptr;
    QToolButton *newButton = nullptr;
    QToolButton *editButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *findButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    // The commands beside the grid, at their places for the narrowest grid.
    QList<QPair<QWidget *, QPoint>> besideGrid;
};

ReceivablesPage::GetPayView::GetPayView(ReceivablesPage *page, QWidget *area, int top, int exportTop,
    const ViewNames &names, TFormGetPay2 *recordDialog, TFormGetPay3 *filterDialog)
    : page(page), names(names), recordDialog(recordDialog), filterDialog(filterDialog)
{
    grid = new DataGrid(area);
    grid->setObjectName(QString::fromLatin1(names.grid));
    grid->setAccessibleName(names.kind + QStringLiteral("记录"));
    grid->setGeometry(8, top, 418, 213);

    auto action = [page](const char *name, const char *text) {
        // The actions belong to the page, while the buttons belong to the area that holds the
        // grid.
        return NewAction(page, name, QString::fromUtf8(text));
    };
    newAction = action(names.newAction, "新增记录");
    editAction = action(names.editAction, "修改记录");
    deleteAction = action(names.deleteAction, "删除记录");
    QAction *findAction = action(names.findAction, "查找记录");
    QAction *printAction = action(names.printAction, "打印记录");
    newButton = MakeToolButton(area, names.newButton, newAction, QRect(436, top, 100, 26));
    editButton = MakeToolButton(area, names.editButton, editAction, QRect(436, top + 32, 100, 26));
    deleteButton = MakeToolButton(area, names.deleteButton, deleteAction, QRect(436, top + 64, 100, 26));
    findButton = MakeToolButton(area, names.findButton, findAction, QRect(544, top, 100, 26));
    printButton = MakeToolButton(area, names.printButton, printAction, QRect(544, top + 32, 100, 26));
    QAction *exportAction = action(names.exportAction, "导出");
    // The export button sits on the page, not in the area, so exportTop is in page coordinates.
    exportButton = MakeToolButton(page, names.exportButton, exportAction, QRect(665, exportTop, 48, 26));
    // Both halves have buttons of the same texts; a screen reader tells them apart by this.
    for (QToolButton *button : {newButton, editButton, deleteButton, findButton, printButton, exportButton})
        button->setAccessibleDescription(grid->accessibleName());

    auto *modes = new QGroupBox(QStringLiteral("记录显示方式"), area);
    modes->setGeometry(436, top + 100, 208, 104);
    // The positions are recorded before any layout. placeCommands later shifts each widget from
    // its recorded place.
    for (QWidget *w : std::initializer_list<QWidget *> {
             newButton, editButton, deleteButton, findButton, printButton, modes})
        besideGrid.append({w, w->pos()});
    const char *captions[3] = {"按记录显示", "按客户显示", "按日期显示"};
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(QString::fromUtf8(captions[i]), modes);
        radios[i]->setObjectName(QString::fromLatin1(names.radios[i]));
        // The three buttons sit at y 22, 48 and 74 inside the group box.
        radios[i]->setGeometry(12, 22 + 26 * i, 180, 22);
        const GetPayMode m = Modes[i];
        // toggled fires for the button turning off as well. Only the one turning on sets the mode,
        // so a switch refreshes once.
        QObject::connect(radios[i], &QRadioButton::toggled, page, [this, m](bool on) {
            if (!on)
                return;
            mode = m;
            refresh();
        });
    }

    QObject::connect(newAction, &QAction::triggered, page, [this] { newRecord(); });
    QObject::connect(editAction, &QAction::triggered, page, [this] { editRecord(); });
    QObject::connect(deleteAction, &QAction::triggered, page, [this] { deleteRecord(); });
    QObject::connect(findAction, &QAction::triggered, page, [this] { findRecords(); });
    QObject::connect(printAction, &QAction::triggered, page, [this] { printRecords(); });
    QObject::connect(exportAction, &QAction::triggered, page, [this] {
        // The export must see the grid as it currently stands, so the page is brought up to date
        // first.
        this->page->BringUpToDate();
        ExportGridToExcel(grid);
    });
    // A double click edits in detail mode; a grouped row is no record.
    QObject::connect(grid, &DataGrid::gridDoubleClicked, page, [this] {
        // Grouped rows stand for no single record, so only detail mode edits on a double click.
        if (mode == GetPayMode::Detail)
            editRecord();
    });
}

void ReceivablesPage::GetPayView::placeCommands()
{
    // 10 pixels from the grid, as at the narrowest layout.
    const int shift = grid->geometry().right() + 1 + 10 - besideGrid.first().second.x();
    for (const auto &[widget, designed] : std::as_const(besideGrid))
        widget->move(designed + QPoint(shift, 0));

    // The export button lives on the page, while find and print live in the area, which may be the
    // payables panel. Both rectangles are compared in page coordinates.
    const auto onPage = [this](const QWidget *w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    const QRect print = onPage(printButton);
    // The place 6 pixels under the print button has the print button's size. A move there
    // therefore also widens the export button to 100 by 26.
    const QRect underPrint = print.translated(0, print.height() + 6);
    const bool covers = exportButton->geometry().intersects(onPage(findButton))
        || exportButton->geometry().intersects(print);
    // The button moves only when that place lies wholly inside the page.
    if (covers && page->rect().contains(underPrint))
        exportButton->setGeometry(underPrint);
}

void ReceivablesPage::GetPayView::selectRecordMode()
{
    // Without the blocker, checking radio 0 would call refresh through toggled, and the next lines
    // would refresh a second time.
    const QSignalBlocker quiet(radios[0]);
    radios[0]->setChecked(true);
    mode = GetPayMode::Detail;
    refresh();
}

void ReceivablesPage::GetPayView::refresh()
{
    const SessionValues &s = Session();
    // Without a filter dialog, the grid shows every record of the kind that the owner filter
    // allows.
    const Sql filter = filterDialog ? filterDialog->filterFor(names.kind) : Sql();
    grid->clearColumns();
    if (!RunGridQuery(grid, GetPayGridStatement(names.kind, mode, s.GetPayOwnerFilter, filter),
            Texts::DatabaseOpenFailed))
        return;
    // shownMode is set only after the query succeeds, so a print follows the rows that are
    // actually shown.
    shownMode = mode;
    const QList<GetPayColumnSpec> columns = GetPayColumns(names.kind, mode);
    for (int i = 0; i < columns.size(); ++i)
        SetGetPayColumn(grid, columns[i].caption, columns[i].field, columns[i].width, i);
    const bool detail = mode == GetPayMode::Detail;
    // New needs detail mode and the kind's right. Edit and delete need detail mode and RightEdit.
    showCommand(newAction, newButton, detail && s.*(names.newRight));
    showCommand(editAction, editButton, detail && s.RightEdit);
    showCommand(deleteAction, deleteButton, detail && s.RightEdit);
}

QVariant ReceivablesPage::GetPayView::currentRecord() const
{
    page->BringUpToDate();
    return grid->isOpen() ? grid->value(QStringLiteral("GetPayIndex")) : QVariant();
}

void ReceivablesPage::GetPayView::newRecord()
{
    if (mode != GetPayMode::Detail || !recordDialog)
        return;
    // RecordIndex keeps its default of 1, the reserved row, which marks the record as not yet
    // stored.
    recordDialog->Request = RecordRequest {.RecordMode = EntryTexts::ModeNew, .RecordKind = names.kind};
    Platform::ShowModal(recordDialog);
    if (recordDialog->RecordChanged)
        refresh();
}

void ReceivablesPage::GetPayView::editRecord()
{
    if (mode != GetPayMode::Detail || !recordDialog)
        return;
    const QVariant index = currentRecord();
    if (index.isNull()) {
        Platform::ShowMessage(GetPayTexts::SelectToEdit);
        return;
    }
    recordDialog->Request = RecordRequest {.RecordMode = EntryTexts::ModeEdit,
        .RecordKind = grid->value(QStringLiteral("GetPayKind")).toString(),
        .RecordIndex = index.toLongLong()};
    Platform::ShowModal(recordDialog);
    if (recordDialog->RecordChanged)
        refresh();
    // refresh reloads the rows, so the edited record is selected again by its key.
    grid->selectRowWithKey(QStringLiteral("GetPayIndex"), index);
}

void ReceivablesPage::GetPayView::deleteRecord()
{
    if (mode != GetPayMode::Detail)
        return;
    const QVariant index = currentRecord();
    if (index.isNull()) {
        Platform::ShowMessage(GetPayTexts::SelectToDelete);
        return;
    }
    if (!Platform::AskYesNo(GetPayTexts::DeleteQuestion, GetPayTexts::DeleteCaption))
        return;
    Query linked;
    if (!RunQuery(linked,
            Sql("Select Count(*) As N From MoneyTable Where MoneyGetPay = ") + Sql::value(index),
            Texts::DatabaseOpenFailed))
        return;
    // The second question is asked only when at least one entry refers to the record.
    const bool withEntries = linked.integer(QStringLiteral("N")) > 0
        && Platform::AskYesNo(LinkedEntriesQuestion(names.kind), GetPayTexts::DeleteChoiceCaption);
    // Entries kept keep their MoneyGetPay and stay ordinary entries of their accounts.
    if (!DeleteGetPayRecord(index.toLongLong(), withEntries))
        return;
    // Deleted entries change balances shown elsewhere, so everything is refreshed. Otherwise only
    // this grid is refreshed.
    if (withEntries)
        ShareDataModule->RequestRefreshAll(); // balances changed
    else
        refresh();
}

void ReceivablesPage::GetPayView::findRecords()
{
    if (!filterDialog)
        return;
    filterDialog->Request = FilterRequest {.FilterKind = names.kind};
    if (Platform::ShowModal(filterDialog) == QDialog::Accepted)
        refresh();
}

void ReceivablesPage::GetPayView::printRecords()
{
    page->BringUpToDate();
    if (!grid->isOpen())
        return;
    // The grid's rows as they stand: same statement, filter and mode, read page by page.
    const auto rows = StatementRows::open(grid->statement(), Texts::DatabaseOpenFailed);
    if (!rows)
        return;
    // The template follows shownMode, the mode of the rows just read, not a mode chosen after a
    // failed refresh.
    PrintReport(ReportTemplatePath(GetPayTemplate(names.kind, shownMode)), rows, {}, page);
}

ReceivablesPage::ReceivablesPage(TFormGetPay2 *recordDialog, TFormGetPay3 *filterDialog, QWidget *parent)
    : MainPage(QStringLiteral("应收应付"), QStringLiteral("TabSheet3"), parent)
{
    auto *panelPay = new QFrame(this);
    panelPay->setObjectName(QStringLiteral("PanelPay"));
    // The payables half starts 240 pixels down the page.
    panelPay->setGeometry(0, 240, 663, 275);
    auto *bevel = new QFrame(panelPay);
    bevel->setObjectName(QStringLiteral("Bevel6"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 2, 640, 4);

    // The receivables grid sits directly on the page at top 8. The payables grid sits in the panel
    // at top 12, with its export button at page y 260.
    views[GetPayGridReceivables]
        = std::make_unique<GetPayView>(this, this, 8, 20, namesFor(0), recordDialog, filterDialog);
    views[GetPayGridPayables]
        = std::make_unique<GetPayView>(this, panelPay, 12, 260, namesFor(1), recordDialog, filterDialog);
}

// The destructor is defined here, where GetPayView is complete, which unique_ptr needs in order to
// delete it.
ReceivablesPage::~ReceivablesPage() = default;

void ReceivablesPage::SelectGetPayRecordMode()
{
    for (const auto &view : views)
        view->selectRecordMode();
}

void ReceivablesPage::RefreshGetPayGrids(int which)
{
    // GetPayGridBoth refreshes the receivables first, then the payables.
    if (which == GetPayGridReceivables || which == GetPayGridBoth)
        views[GetPayGridReceivables]->refresh();
    if (which == GetPayGridPayables || which == GetPayGridBoth)
        views[GetPayGridPayables]->refresh();
}

void ReceivablesPage::Refresh()
{
    RefreshGetPayGrids(GetPayGridBoth);
}

void ReceivablesPage::FitControls()
{
    MainPage::FitControls();
    for (const std::unique_ptr<GetPayView> &view : views)
        if (view)
            view->placeCommands();
}
