/*
 * Acquires the single-instance lock, then builds the main window, the shared data module and the
 * dialogs, and runs the window's create and show steps. RunProgram drives this: it picks the
 * program folder and gives up with exit code 1 when that fails. A second instance, or a show step
 * that ends the run, returns 0 without entering the event loop. On teardown, the destructor waits
 * for an automatic backup and then destroys the window, the dialogs and the data module, in that
 * order.
 */
#include "app/Program.h"

#include "app/AppSetup.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/UserProgramFolder.h"
#include "ledgers/AutoBackup.h"
#include "platform/DesktopSeams.h"
#include "platform/InstanceLock.h"
#include "platform/Seams.h"
#include "storage/ShareDM.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

Program::Program(const QString &programDir, const QString &lockFolder)
    : programDir(programDir), lockFolder(lockFolder)
{
}

Program::~Program()
{
    // A copy still being written is finished and put on its list before the ledger closes.
    Ledgers::WaitForAutomaticBackup();
    window.reset();
    programDialogs.reset();
    shareDataModule.reset();
}

bool Program::start()
{
    lock = std::make_unique<Platform::SingleInstanceLock>(lockFolder);
    // A second running instance gets a notice and nothing else is built; RunProgram then exits
    // with 0.
    if (!lock->tryAcquire()) {
        Platform::ShowMessage(AlreadyRunningText, QString::fromUtf8(Platform::CaptionNotice));
        return false;
    }
    window = std::make_unique<TFormMain>(programDir);
    // The data module is made before FormCreate because that step reads from it.
    shareDataModule = std::make_unique<TShareDataModule>();
    window->FormCreate();
    // The dialogs take the window as their parent, so they can only be built once the window
    // exists.
    programDialogs = std::make_unique<ProgramDialogs>(window.get());
    window->setDialogs(programDialogs.get());

    window->show();
    // When FormShow returns false the window closes and the event loop never starts.
    if (!window->FormShow()) {
        window->close();
        return false;
    }
    return true;
}

ProgramFolderChoice ProgramFolderFor(
    const QString &executableFolder, const QString &userDataFolder, const QString &executableName)
{
    return ChooseProgramFolder(executableFolder, userDataFolder, {executableName});
}

int RunProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Platform::InstallDesktopSeams();
    ConfigureApplication(app);
    const ProgramFolderChoice folder = ProgramFolderFor(QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // A folder error stops the run before any lock is taken or any window is built.
    if (!folder.error.isEmpty()) {
        Platform::ShowError(UserFolderFailedText + folder.error);
        return 1;
    }
    Program program(folder.programDir, Platform::SingleInstanceLock::DefaultLockFolder());
    if (!program.start())
        return 0;
    return app.exec();
}
