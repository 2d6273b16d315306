/*
 * Supplies the window-based handlers that Platform's seam functions fall back on: message boxes, a
 * file dialog, the shell opener, the preview dialog, the print dialog and the wait cursor.
 * InstallDesktopSeams stores each in Seams::desktop(), where the seam functions look when no test
 * handler is set. WritePdf renders a preview source into an A4 PDF through QPrinter without
 * showing any window.
 */
#include "platform/DesktopSeams.h"

#include "platform/PreviewForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace Platform {

namespace {
// Parent for dialogs shown without one: the window that has focus, or null when none of the
// program's windows is active.
QWidget *activeParent()
{
    return QApplication::activeWindow();
}

bool showMessageBox(MessageKind kind, const QString &text, const QString &caption)
{
    // Information and error boxes always return false; only a question returns the user's answer.
    switch (kind) {
    case MessageKind::Information: {
        QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, activeParent());
        box.exec();
        return false;
    }
    case MessageKind::Error: {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, activeParent());
        box.exec();
        return false;
    }
    // Question leaves the switch and reaches the Yes/No box below it.
    case MessageKind::Question:
        break;
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, activeParent());
    // No is the default button, so pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString runFileDialog(bool save, QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The backup dialog replaces an existing file without asking, as users of it expect.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling, or accepting with nothing chosen, gives an empty string, which callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool openUrl(const QString &pathOrUrl)
{
    // Text containing "://" is taken as a URL and anything else as a local path, so "C:/a.ddb"
    // becomes a file: URL.
    const QUrl url
        = pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void showPreview(const PreviewSource &source, QWidget *parent)
{
    TFormPreview preview(source, parent ? parent : activeParent());
    preview.exec();
}

bool runPrintDialog(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent ? parent : activeParent());
    dialog.setWindowTitle(QStringLiteral("打印"));
    return dialog.exec() == QDialog::Accepted;
}

void setBusyCursor(bool busy)
{
    if (!qApp)
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
} // namespace

void InstallDesktopSeams()
{
    Seams::Desktop &desktop = Seams::desktop();
    desktop.message = showMessageBox;
    // The result is exec()'s code, QDialog::Accepted or QDialog::Rejected.
    desktop.modal = [](QDialog *dialog) { return dialog->exec(); };
    desktop.fileDialog = runFileDialog;
    desktop.openWithDesktop = openUrl;
    desktop.preview = showPreview;
    desktop.choosePrinter = runPrintDialog;
    desktop.busyCursor = setBusyCursor;
}

bool WritePdf(const PreviewSource &source, const QString &filePath)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(source.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(source.previewTitle());
    printer.setCreator(QString::fromUtf8(ProgramTitle));
    // Success needs paintPages to report true and the file to exist with a nonzero size; QFileInfo
    // gives size 0 for a file that is missing.
    return source.paintPages(&printer) && QFileInfo(filePath).size() > 0;
}

} // namespace Platform
