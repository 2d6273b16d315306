/*
 * Routes each blocking or machine-dependent call through two handler sets: a test handler in
 * Seams::handlers() is tried first, then the desktop handler that InstallDesktopSeams fills, then
 * a quiet default. The defaults log messages, answer questions No, count dialogs as rejected and
 * file dialogs as cancelled, and take the system date. Both sets are function-local statics, made
 * on first use and shared by every caller.
 */
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDebug>

namespace Platform {

namespace Seams {
Handlers &handlers()
{
    static Handlers instance;
    return instance;
}

void reset()
{
    // Assigning a default Handlers clears every test handler and turns the busy cursor back on.
    handlers() = Handlers {};
}

Desktop &desktop()
{
    static Desktop instance;
    return instance;
}
} // namespace Seams

namespace {
// QDialog's result codes, without the widgets library.
constexpr int DialogRejected = 0;

// The desktop's windows. A program that made a QApplication but did not install them would
// answer every question with No and cancel every dialog unseen, so that stops at once.
const Seams::Desktop &desktop()
{
    // Only the message handler is checked, and only under a QApplication; a QCoreApplication, or
    // no application, passes and gets the defaults.
    const Seams::Desktop &real = Seams::desktop();
    if (!real.message && qApp && qApp->inherits("QApplication"))
        qFatal("the desktop's dialogs were not installed (Platform::InstallDesktopSeams)");
    return real;
}

bool tell(MessageKind kind, const QString &text, const QString &caption)
{
    if (const auto &h = Seams::handlers().message)
        return h(kind, text, caption);
    if (const auto &h = desktop().message)
        return h(kind, text, caption);
    // With neither, caption and text go to the log, and a question counts as No.
    qWarning().noquote() << caption << text;
    return false;
}

QString askFile(bool save, QWidget *parent, const FileDialogRequest &request)
{
    if (const auto &h = Seams::handlers().fileDialog)
        return h(save, request);
    if (const auto &h = desktop().fileDialog)
        return h(save, parent, request);
    return {};
}
} // namespace

void ShowMessage(const QString &text, const QString &caption)
{
    tell(MessageKind::Information, text, caption);
}

void ShowError(const QString &text, const QString &caption)
{
    tell(MessageKind::Error, text, caption);
}

bool AskYesNo(const QString &text, const QString &caption)
{
    return tell(MessageKind::Question, text, caption);
}

int ShowModal(QDialog *dialog)
{
    if (const auto &h = Seams::handlers().modal)
        return h(dialog);
    if (const auto &h = desktop().modal)
        return h(dialog);
    return DialogRejected;
}

QString GetOpenFileName(QWidget *parent, const FileDialogRequest &request)
{
    return askFile(false, parent, request);
}

QString GetSaveFileName(QWidget *parent, const FileDialogRequest &request)
{
    return askFile(true, parent, request);
}

bool OpenWithDesktop(const QString &pathOrUrl)
{
    if (const auto &h = Seams::handlers().openWithDesktop)
        return h(pathOrUrl);
    if (const auto &h = desktop().openWithDesktop)
        return h(pathOrUrl);
    return false;
}

void PreviewReport(const PreviewSource &source, QWidget *parent)
{
    if (const auto &h = Seams::handlers().preview)
        h(source);
    else if (const auto &h = desktop().preview)
        h(source, parent);
}

bool ChoosePrinter(QPrinter *printer, QWidget *parent)
{
    if (const auto &h = Seams::handlers().choosePrinter)
        return h(printer);
    if (const auto &h = desktop().choosePrinter)
        return h(printer, parent);
    return false;
}

QDate Today()
{
    // Tests fix the date through today; otherwise it is the system's local date.
    if (auto &h = Seams::handlers().today)
        return h();
    return QDate::currentDate();
}

BusyCursor::BusyCursor()
{
    // Tests can turn the cursor off even when the desktop handler is installed; the destructor
    // then does nothing either.
    if (Seams::handlers().busyCursorDisabled)
        return;
    if (const auto &h = Seams::desktop().busyCursor) {
        h(true);
        // active records that this object set the cursor, so the destructor restores only what it
        // changed and the override cursors stay balanced.
        active = true;
    }
}

BusyCursor::~BusyCursor()
{
    if (active)
        Seams::desktop().busyCursor(false);
}

} // namespace Platform
