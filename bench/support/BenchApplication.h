#pragma once

// The application of a benchmark that builds windows: on the offscreen window system unless one
// is named, with the desktop's message boxes, file dialogs and previews installed as the
// program installs them. Made first thing in main, after Bench::RunAsGenerator:
//
//   int exitCode = 0;
//   if (Bench::RunAsGenerator(argc, argv, &exitCode))
//       return exitCode;
//   Bench::WindowedApplication app(argc, argv);

#include <QApplication>

namespace Bench {

class WindowedApplication : public QApplication
{
public:
    WindowedApplication(int &argc, char **argv);
};

} // namespace Bench
