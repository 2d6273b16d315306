/*
 * Builds the main window's left panel from fixed-position controls inside a 97-pixel-wide frame.
 * The date picker mirrors every date it holds into Session().CurrentDay. A date the user picks and
 * a move by the day buttons both emit dayChanged; a date set from code does not. The entry,
 * re-login and backup commands are QActions owned by the window, with tool buttons placed on the
 * panel. The commands that open dialogs do nothing until setDialogs has supplied them. The book
 * picture label reports clicks and keys through this panel's event filter.
 */
#include "app/WorkPanel.h"

#include "app/Dialogs.h"
#include "app/OnlineServiceForm.h"
#include "journal/DrawForm.h"
#include "journal/EntryRules.h"
#include "journal/GetPayForm.h"
#include "ledgers/LedgerBackup.h"
#include "platform/Seams.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>

namespace {
constexpr int PanelWidth = 97;
} // namespace

// Any mouse-button release counts as a click. Of the key presses, only Space, Return and Enter
// count; every other event type is false.
bool IsPictureClick(const QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The layout calls this region "Panel1" when it collapses it; it is named "PanelWork" because the
// rights show and hide it under that name.
WorkPanel::WorkPanel(QWidget *window, const QString &programDir) : programDir(programDir)
{
    setObjectName(QStringLiteral("PanelWork"));
    setFrameShape(QFrame::StyledPanel);
    // setCollapsed switches between this width and 0, and isCollapsed tests for a width of 0 or
    // less.
    setFixedWidth(PanelWidth);

    auto *bookCaption = MakeLabel(this, QStringLiteral("帐簿范围"), QRect(8, 6, 81, 18));
    bookPicture = MakeLabel(this, QString(), QRect(8, 26, 81, 64), "Image1");
    bookPicture->setScaledContents(true);
    bookPicture->setAccessibleName(QStringLiteral("帐簿范围"));
    // Tab focus is needed for the label to receive the key presses that IsPictureClick accepts.
    bookPicture->setFocusPolicy(Qt::TabFocus);
    bookPicture->installEventFilter(this);
    bookCaption->setBuddy(bookPicture);

    auto *dayCaption = MakeLabel(this, QStringLiteral("当前日期"), QRect(8, 96, 81, 18));
    dayPicker = MakeDateBox(this, "DateTimePicker1");
    dayPicker->setGeometry(4, 116, 89, 24);
    dayCaption->setBuddy(dayPicker);
    // Runs for user edits only: setCurrentDay blocks this signal and writes the session value
    // itself.
    connect(dayPicker, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        Session().CurrentDay = day;
        emit dayChanged();
    });
    auto *dayBack = MakeToolButton(this, "BitBtn1", QStringLiteral("前一天"), QRect(4, 144, 44, 24));
    dayBack->setToolTip(QStringLiteral("前一天"));
    connect(dayBack, &QToolButton::clicked, this, [this] { moveDay(-1); });
    auto *dayForward = MakeToolButton(this, "BitBtn2", QStringLiteral("后一天"), QRect(49, 144, 44, 24));
    dayForward->setToolTip(QStringLiteral("后一天"));
    connect(dayForward, &QToolButton::clicked, this, [this] { moveDay(1); });

    MakeLabel(this, QStringLiteral("录入操作"), QRect(8, 176, 81, 18));
    // 收入 and 支出 open the entry form for a new entry of their kind.
    auto newEntry = [this](const QString &kind) {
        return [this, kind] {
            // With no dialogs handed over, or no entry form among them, the command silently does
            // nothing.
            if (TFormGetPay *form = programDialogs ? programDialogs->getPay : nullptr) {
                // The request is rewritten before every show, so each opening starts a new entry
                // of this kind.
                form->Request = EntryRequest {.EntryMode = EntryTexts::ModeNew, .EntryKind = kind};
                Platform::ShowModal(form);
            }
        };
    };
    QAction *actionGet = NewAction(window, "ActionGet", QStringLiteral("收入"));
    connect(actionGet, &QAction::triggered, this, newEntry(EntryTexts::KindIncome));
    MakeToolButton(this, "SpeedButtonGet", actionGet, QRect(8, 196, 81, 28));
    QAction *actionPay = NewAction(window, "ActionPay", QStringLiteral("支出"));
    connect(actionPay, &QAction::triggered, this, newEntry(EntryTexts::KindExpense));
    MakeToolButton(this, "SpeedButtonPay", actionPay, QRect(8, 228, 81, 28));
    QAction *actionDraw = NewAction(window, "ActionDraw", QStringLiteral("平调"));
    connect(actionDraw, &QAction::triggered, this, [this] {
        if (programDialogs && programDialogs->draw)
            OpenTransfer(programDialogs->draw);
    });
    MakeToolButton(this, "SpeedButtonDraw", actionDraw, QRect(8, 260, 81, 28));

    MakeLabel(this, QStringLiteral("当前用户"), QRect(8, 298, 81, 18));
    userLabel = MakeLabel(this, QStringLiteral("未登录"), QRect(8, 318, 81, 20), "Label18");
    userLabel->setAlignment(Qt::AlignCenter);
    userLabel->setAccessibleDescription(QStringLiteral("当前用户"));

    auto *online
        = MakeToolButton(this, "SpeedButtonOnline", QStringLiteral("在线服务"), QRect(8, 350, 81, 28));
    connect(online, &QToolButton::clicked, this, [this] {
        if (programDialogs && programDialogs->online)
            Platform::ShowModal(programDialogs->online);
    });
    QAction *reLogin = NewAction(window, "ActionReLogin", QStringLiteral("重新登录"));
    connect(reLogin, &QAction::triggered, this, &WorkPanel::reLoginRequested);
    MakeToolButton(this, "SpeedButtonReLogin", reLogin, QRect(8, 382, 81, 28));

    // Below the normal layout's bottom on purpose: it shows in the taller layouts.
    QAction *actionSave = NewAction(window, "ActionSave", QStringLiteral("备份数据"));
    // The backup runs with the main window as its parent, not the panel.
    connect(actionSave, &QAction::triggered, this, [window] { Ledgers::BackupLedger(window); });
    // With y = 544 and height 28, this button's bottom edge is at 571. That lies past the normal
    // layout's height, so resizeEvent decides whether the button shows.
    saveButton = MakeToolButton(this, "SpeedButtonSave", actionSave, QRect(8, 544, 81, 28));
}

QDate WorkPanel::currentDay() const
{
    return dayPicker->date();
}

void WorkPanel::setCurrentDay(const QDate &day)
{
    {
        const QSignalBlocker quiet(dayPicker);
        dayPicker->setDate(day);
    }
    // The date is read back from the picker because QDateEdit ignores an invalid date and clamps
    // to its range. The session therefore always holds the date that is shown.
    Session().CurrentDay = dayPicker->date();
}

void WorkPanel::moveDay(int days)
{
    // QDate::addDays carries across months and years; -1 from the first of a month gives the last
    // day of the month before. The signal is emitted by hand because setCurrentDay keeps the
    // picker quiet.
    setCurrentDay(currentDay().addDays(days));
    emit dayChanged();
}

void WorkPanel::setUserName(const QString &name)
{
    userLabel->setText(name);
}

void WorkPanel::showBookPicture(const QString &relativePath)
{
    bookPicture->setPixmap(QPixmap(programDir + relativePath));
}

bool WorkPanel::isCollapsed() const
{
    // Less than or equal rather than equal, so that any width of 0 or below counts as collapsed.
    return width() <= 0;
}

void WorkPanel::setCollapsed(bool collapsed)
{
    setFixedWidth(collapsed ? 0 : PanelWidth);
}

// How tall the panel is depends on the window's frame as well as on the layout: a button that
// would only partly show is left out until the panel is tall enough to hold it whole.
void WorkPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // QRect::bottom is y + height - 1, so the button shows only when the contents rect reaches at
    // least row 571.
    saveButton->setVisible(saveButton->geometry().bottom() <= contentsRect().bottom());
}

bool WorkPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bookPicture && IsPictureClick(event)) {
        emit bookPictureClicked();
        // Returning true consumes the event, so the label itself never handles it. All other
        // events pass on to QFrame.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
