#include "BenchApplication.h"

#include "BenchLedger.h"
#include "platform/DesktopSeams.h"

namespace Bench {
namespace {
// The window system is chosen before the application exists.
int &offscreenUnlessSet(int &argc)
{
    UseOffscreenWindowsUnlessSet();
    return argc;
}
} // namespace

WindowedApplication::WindowedApplication(int &argc, char **argv)
    : QApplication(offscreenUnlessSet(argc), argv)
{
    Platform::InstallDesktopSeams();
}

} // namespace Bench
