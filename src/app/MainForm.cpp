/*
 * Implements the main window: a work panel, a narrow side bar whose picture collapses and expands
 * that panel, and a tab control holding six pages. Start-up runs in this order: the constructor,
 * then setDialogs, which builds the pages from the dialogs, then FormCreate for the session paths,
 * then FormShow. FormShow opens the master database and the start ledger, creates the panels,
 * applies the layout and logs in. Each login rebuilds the tabs, buttons and actions from the
 * user's rights, and for a non-administrator also reloads the book choice, the sorting and every
 * page. RefreshAll is the shared path after a day change, a book choice or a refresh request from
 * the data module.
 */
#include "app/MainForm.h"

#include "accounts/AccountOverview.h"
#include "accounts/AccountPanels.h"
#include "accounts/AccountsPage.h"
#include "accounts/ChoseForm.h"
#include "app/Dialogs.h"
#include "app/MainLayout.h"
#include "app/MaintenancePage.h"
#include "app/OnlineServiceForm.h"
#include "app/SettingsPage.h"
#include "app/WindowSizer.h"
#include "app/WorkPanel.h"
#include "journal/JournalPage.h"
#include "journal/ParameterLists.h"
#include "ledgers/AutoBackup.h"
#include "ledgers/DBChoseForm.h"
#include "ledgers/LoginForm.h"
#include "platform/Seams.h"
#include "receivables/ReceivablesPage.h"
#include "reports/ReportsPage.h"
#include "reports/SummaryPrints.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {
// The master database's file name, looked up in the program folder. FormShow stops start-up when
// it is absent.
const QString MasterDatabaseFile = QStringLiteral("Quillbrook3.MDB");
const QString MissingMasterText = QStringLiteral("数据库文件丢失，请联系翎溪软件有限公司");
// The side bar's fixed width; its picture is scaled to fill it.
constexpr int SideBarWidth = 16;

QString programTitle()
{
    return QString::fromUtf8(Platform::ProgramTitle);
}
} // namespace

// Starts from the design layout, so the window has a size before any setting is read. The tab
// control stays empty until setDialogs creates the pages.
TFormMain::TFormMain(const QString &programDir, QWidget *parent) : QMainWindow(parent), programDir(programDir)
{
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(programTitle());
    setWindowIcon(QIcon(programDir + QStringLiteral("Res/Quillbrook.ico")));
    // A maximize button although the normal layouts have a size of their own.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    currentLayout = &MainLayout::DesignLayout();
    windowSizer = new WindowSizer(this);
    windowSizer->apply(*currentLayout);

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setCentralWidget(central);

    workPanel = new WorkPanel(this, programDir);
    // A day step in the work panel refreshes everything for the new day.
    connect(workPanel, &WorkPanel::dayChanged, this, &TFormMain::RefreshAll);
    connect(workPanel, &WorkPanel::bookPictureClicked, this, &TFormMain::chooseAccountBook);
    // The lambda drops LoginAndApplyRights' result, so a cancelled re-login leaves the current
    // user's view as it is.
    connect(workPanel, &WorkPanel::reLoginRequested, this, [this] { LoginAndApplyRights(); });
    buildSideBar();

    auto *pagePanel = new QFrame(central);
    pagePanel->setObjectName(QStringLiteral("Panel3"));
    auto *pagePanelLayout = new QVBoxLayout(pagePanel);
    pagePanelLayout->setContentsMargins(0, 0, 0, 0);
    pageControl = new QTabWidget(pagePanel);
    pageControl->setObjectName(QStringLiteral("PageControl1"));
    pagePanelLayout->addWidget(pageControl);

    row->addWidget(workPanel);
    row->addWidget(sideBar);
    row->addWidget(pagePanel, 1);
    // Needs both workPanel and sideBarImage, which are built above.
    showSideBarPicture();
}

TFormMain::~TFormMain() = default;

// Must run once, before FormShow. The pages, the ledger chooser used by openStartLedger and the
// login dialog all come from dialogs.
void TFormMain::setDialogs(ProgramDialogs *dialogs)
{
    programDialogs = dialogs;
    workPanel->setDialogs(dialogs);
    // The pages are created without a parent; addTab later makes them children of the tab control.
    accountsPage = new AccountsPage(dialogs->account, dialogs->account2, dialogs->accountSearch);
    // 帐户月结 sits on the accounts tab; its work belongs to the reports.
    connect(accountsPage, &AccountsPage::monthSummaryRequested, this,
        [this] { MonthSummary::Run(programDialogs->accountChose, programDialogs->progress, this); });
    journalPage = new JournalPage(dialogs->getPay);
    receivablesPage = new ReceivablesPage(dialogs->getPay2, dialogs->getPay3);
    reportsPage = new ReportsPage(dialogs->makeReport, dialogs->getPay, dialogs->cake);
    settingsPage = new SettingsPage(dialogs->power, dialogs->ask);
    // ActionSave is looked up by object name among the window's children; findChild gives null
    // when no such action exists.
    maintenancePage = new MaintenancePage(action(QStringLiteral("ActionSave")));
    connect(journalPage, &JournalPage::accountSumChanged, accountsPage->panels(),
        &AccountPanels::setAccountSumText);
    connect(accountsPage, &AccountsPage::monthRecordsRequested, this, [this] {
        RefreshMoneyGrid(MoneyGridKind::Report);
        pageControl->setCurrentWidget(reportsPage);
    });
    // Every page lives for the whole run; a login shows the user's tabs by inserting them.
    for (MainPage *page : pageList())
        pageControl->addTab(page, page->caption());
    // currentLayout is still the design layout here, until ApplyLayout picks the one for the
    // screen setting.
    applyPageLayouts();
}

QList<MainPage *> TFormMain::pageList() const
{
    // The order is the order of MainTab and of ShellVisibility::tabVisible; tabPage and
    // showUserTabs index this list by those positions.
    return {accountsPage, journalPage, receivablesPage, reportsPage, settingsPage, maintenancePage};
}

QAction *TFormMain::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void TFormMain::buildSideBar()
{
    // Created without a parent; the constructor's row layout places it in the central widget.
    sideBar = new QFrame;
    sideBar->setObjectName(QStringLiteral("Panel2"));
    sideBar->setFixedWidth(SideBarWidth);
    auto *layout = new QVBoxLayout(sideBar);
    layout->setContentsMargins(0, 0, 0, 0);
    sideBarImage = MakeLabel(sideBar, QString(), "Image7");
    sideBarImage->setScaledContents(true);
    // The picture fills the bar whatever its own height.
    sideBarImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    sideBarImage->setToolTip(QStringLiteral("点击打开隐藏功能"));
    sideBarImage->setAccessibleName(QStringLiteral("隐藏或显示左侧功能栏"));
    sideBarImage->setFocusPolicy(Qt::TabFocus);
    // The window filters the picture's events, so a click that IsPictureClick accepts toggles the
    // work panel. Tab focus lets a keyboard user reach the picture.
    sideBarImage->installEventFilter(this);
    layout->addWidget(sideBarImage);
}

QWidget *TFormMain::tabPage(MainTab tab) const
{
    // value() gives null for an index outside the list instead of failing.
    return pageList().value(int(tab));
}

int TFormMain::accountPanelPage() const
{
    return accountsPage->panelPage();
}

QDate TFormMain::currentDay() const
{
    return workPanel->currentDay();
}

void TFormMain::setCurrentDay(const QDate &day)
{
    workPanel->setCurrentDay(day);
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the click, so it gets no further handling.
    if (watched == sideBarImage && IsPictureClick(event)) {
        toggleWorkPanel();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::chooseAccountBook()
{
    // Only an accepted book choice refreshes; a missing dialog does nothing.
    if (programDialogs && programDialogs->chose
        && Platform::ShowModal(programDialogs->chose) == QDialog::Accepted)
        RefreshAll();
}

void TFormMain::toggleWorkPanel()
{
    workPanel->setCollapsed(!workPanel->isCollapsed());
    showSideBarPicture();
}

// The picture of the layout in force for the work panel's state: "LeftBar" while it shows,
// "RightBar" while it is collapsed.
void TFormMain::showSideBarPicture()
{
    const QString file = workPanel->isCollapsed() ? currentLayout->rightBar : currentLayout->leftBar;
    // The pixmap is loaded again only when the file changes, so a layout change that keeps the
    // same picture does no file read.
    if (file == sideBarPictureFile)
        return;
    sideBarPictureFile = file;
    sideBarImage->setPixmap(QPixmap(programDir + file));
}

// Sets the session's program folder and settings path, which later steps read.
void TFormMain::FormCreate()
{
    SessionValues &s = Session();
    s.ProgramDir = programDir;
    s.SettingsPath = programDir + QStringLiteral("Quillbrook.ini");
    s.MultiUserEdition = false;
    LayoutMaximized = false;
    // UniqueConnection makes a second FormCreate harmless, because the data module's refresh
    // request stays connected only once.
    connect(ShareDataModule, &TShareDataModule::refreshAllRequested, this, &TFormMain::RefreshAll,
        Qt::UniqueConnection);
}

// Returns false when start-up must stop: a missing master file, a failed open, no start ledger, a
// failed ledger check, or a cancelled login. CreateAccountPanels must come before ApplyLayout,
// whose last step refreshes the panels.
bool TFormMain::FormShow()
{
    SessionValues &s = Session();
    const QString masterPath = s.ProgramDir + MasterDatabaseFile;
    if (!QFileInfo(masterPath).isFile()) {
        Platform::ShowError(MissingMasterText + SupportTelephone);
        return false;
    }
    QString error;
    if (!OpenLedgerConnection(masterPath, DatabaseKind::Master, &error)) {
        Platform::ShowError(
            Texts::DatabaseOpenFailed + QStringLiteral("：") + masterPath + QLatin1Char('\n') + error);
        return false;
    }
    // Stored with the run-path placeholder, not as a resolved folder.
    s.DefaultLedgerFolder = Texts::RunPathPlaceholder + QStringLiteral("DataBase\\");
    if (!openStartLedger() || !Ledgers::CheckOpenedLedger())
        return false;

    // The title gains " - " and the ledger's caption only when the ledger has one.
    setWindowTitle(s.LedgerCaption.isEmpty() ? programTitle()
                                             : programTitle() + QStringLiteral(" - ") + s.LedgerCaption);
    setCurrentDay(Platform::Today());
    CreateAccountPanels();
    SelectGetPayRecordMode();
    ApplyLayout(false);
    return LoginAndApplyRights();
}

// The chooser, or the ledger of the last run when the settings ask for it and it still exists.
bool TFormMain::openStartLedger()
{
    // Any login mode other than the chooser tries the ledger of the last run. A missing or empty
    // path falls through to the chooser, but a failed open stops start-up without offering it.
    if (ReadSetting(Settings::LoginMode, SettingTexts::LoginModeChooser) != SettingTexts::LoginModeChooser) {
        const QString last = ReadSetting(Settings::LoginDatabase, QString());
        if (!last.isEmpty() && QFileInfo(last).isFile()) {
            // The data module's current connection is closed before the last ledger is opened.
            ShareDataModule->closeConnection();
            QString error;
            if (!OpenLedgerConnection(last, DatabaseKind::Ledger, &error)) {
                Platform::ShowError(
                    Texts::DatabaseOpenFailed + QStringLiteral("：") + last + QLatin1Char('\n') + error);
                return false;
            }
            return true;
        }
    }
    // programDialogs must already be set by setDialogs when this runs.
    return Platform::ShowModal(programDialogs->dbChose) == QDialog::Accepted;
}

void TFormMain::BuildViewFilters()
{
    SessionValues &s = Session();
    // The account book setting defaults to "1" when none is stored. An empty BookPicture keeps the
    // picture already shown, and bookPictureFile with it.
    const ViewFilters f = MakeViewFilters(
        ReadSetting(Settings::AccountBook, QStringLiteral("1")), s.RightOverview, s.CurrentUser);
    s.AccountBookFilter = f.AccountBookFilter;
    s.MoneyOwnerFilter = f.MoneyOwnerFilter;
    s.GetPayOwnerFilter = f.GetPayOwnerFilter;
    if (!f.BookPicture.isEmpty()) {
        bookPictureFile = f.BookPicture;
        workPanel->showBookPicture(f.BookPicture);
    }
}

// The user's tabs only: a hidden tab is taken out of the tab bar rather than hidden in it, so
// that assistive technology, which reads the tab bar, offers exactly the tabs the user has.
void TFormMain::showUserTabs(const ShellVisibility &v)
{
    // Blocks the tab control's signals while tabs are removed and added, so no page reacts to the
    // passing current tabs.
    const QSignalBlocker quiet(pageControl);
    const QList<MainPage *> pages = pageList();
    // Removing from the end keeps the remaining indexes valid; removeTab takes the page out
    // without deleting it.
    for (int i = pageControl->count() - 1; i >= 0; --i)
        pageControl->removeTab(i);
    for (int i = 0; i < MainTabCount; ++i)
        if (v.tabVisible[i])
            pageControl->addTab(pages[i], pages[i]->caption());
    pageControl->setCurrentWidget(pages[int(v.activeTab)]);
    // The tab bar's accessible interface keeps the interfaces of its tabs by position and does not
    // drop them when tabs go, so a reader would still list the old user's extra tabs. Start it
    // afresh and tell the reader that the children changed.
    QTabBar *bar = pageControl->tabBar();
    if (QAccessibleInterface *stale = QAccessible::queryAccessibleInterface(bar))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(stale));
    // ObjectReorder tells a screen reader to read the tab bar's children again.
    QAccessibleEvent reordered(bar, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void TFormMain::applyVisibility(const ShellVisibility &v)
{
    showUserTabs(v);
    workPanel->setVisible(v.workPanelVisible);
    const SessionValues &s = Session();
    for (const RightButton &rb : RightButtons()) {
        // rb.right points to one bool member of SessionValues and is read from this session.
        const bool allowed = s.*(rb.right);
        // A button or action that does not exist under the listed name is skipped.
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(rb.button)))
            button->setVisible(allowed);
        if (QAction *a = action(QString::fromLatin1(rb.action))) {
            a->setVisible(allowed);
            a->setEnabled(allowed);
        }
    }
}

bool TFormMain::LoginAndApplyRights()
{
    // A cancelled login returns false and changes nothing.
    if (!programDialogs || Platform::ShowModal(programDialogs->login) != QDialog::Accepted)
        return false;
    const SessionValues &s = Session();
    workPanel->setUserName(s.CurrentUser);
    const ShellVisibility v = VisibilityFor(s);
    applyVisibility(v);
    // An administrator gets the tabs and the pick lists but no book choice, sort load or refresh.
    // ShowBookChoice comes before RefreshAll because BuildViewFilters reads the stored book.
    if (!v.administrator) {
        ShowBookChoice();
        LoadAccountSortChoice();
        RefreshAll();
    }
    LoadReasonLists();
    LoadCategoryList();
    LoadVoucherList();
    LoadCustomerList();
    LoadSalesmanList();
    LoadSettingsCombos();
    return true;
}

// The steps of RefreshAccountPanels, RefreshMoneyGrid and RefreshGetPayGrids in their order, each
// page refreshing at once if it is on screen and otherwise when it is shown: a day step or a save
// then costs what the user is looking at.
void TFormMain::RefreshAll()
{
    accountsPage->ResetToFirstPage();
    // The filters are rebuilt before the pages are marked, so the refreshes that follow read this
    // session's filters.
    BuildViewFilters();
    accountsPage->RefreshWhenShown();
    journalPage->RefreshWhenShown();
    // The report page is refreshed only while a report is open.
    if (reportGridOpen())
        reportsPage->RefreshWhenShown();
    receivablesPage->RefreshWhenShown();
}

void TFormMain::CreateAccountPanels()
{
    accountsPage->CreateAccountPanels();
}

void TFormMain::SelectGetPayRecordMode()
{
    receivablesPage->SelectGetPayRecordMode();
}

// maximized selects the column of the layout table for the stored screen setting, which defaults
// to Mode1024. When no layout matches, the window keeps its current layout, but the side bar
// picture and the panels still refresh.
void TFormMain::ApplyLayout(bool maximized)
{
    LayoutMaximized = maximized;
    if (const MainLayout::LayoutColumn *layout
        = MainLayout::LayoutFor(ReadSetting(Settings::ScreenPixel, Accounts::Mode1024), maximized)) {
        currentLayout = layout;
        windowSizer->apply(*layout);
        applyPageLayouts();
    }
    showSideBarPicture();
    RefreshAccountPanels();
}

void TFormMain::applyPageLayouts()
{
    for (MainPage *page : pageList())
        if (page)
            page->ApplyLayout(currentLayout->page(page->objectName()));
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates now = windowState();
    if (now & Qt::WindowMinimized)
        return;
    // Only a change between normal and maximized relayouts: maximizing from normal calls
    // ApplyLayout(true), restoring calls ApplyLayout(false), and any state that includes minimized
    // is skipped.
    const bool wasMaximized = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized;
    const bool maximized = now & Qt::WindowMaximized;
    if (maximized != wasMaximized)
        ApplyLayout(maximized);
}

void TFormMain::ShowBookChoice()
{
    // Its result is not used: the refresh after login reads whatever book is stored.
    if (programDialogs && programDialogs->chose)
        Platform::ShowModal(programDialogs->chose);
}

void TFormMain::LoadAccountSortChoice()
{
    accountsPage->LoadAccountSortChoice();
}

void TFormMain::LoadReasonLists()
{
    settingsPage->pickLists()->LoadReasonLists();
}

void TFormMain::LoadCategoryList()
{
    settingsPage->pickLists()->LoadCategoryList();
}

void TFormMain::LoadVoucherList()
{
    settingsPage->pickLists()->LoadVoucherList();
}

void TFormMain::LoadCustomerList()
{
    settingsPage->pickLists()->LoadCustomerList();
}

void TFormMain::LoadSalesmanList()
{
    settingsPage->pickLists()->LoadSalesmanList();
}

void TFormMain::LoadSettingsCombos()
{
    // Both the settings and the maintenance pages load their setting choices.
    settingsPage->LoadSettingsCombos();
    maintenancePage->LoadSettingsCombos();
}

void TFormMain::RefreshAccountPanels()
{
    accountsPage->Refresh();
}

void TFormMain::RefreshMoneyGrid(MoneyGridKind grid)
{
    // Any kind other than Journal refreshes the report grid.
    if (grid == MoneyGridKind::Journal)
        journalPage->Refresh();
    else
        reportsPage->Refresh();
}

bool TFormMain::reportGridOpen() const
{
    return reportsPage->reportOpen();
}

void TFormMain::RefreshGetPayGrids(int which)
{
    // which is passed through unchanged to the receivables page.
    receivablesPage->RefreshGetPayGrids(which);
}
