// The program entry: the command line first (--help and --version need no display), then the
// main window, the hidden settings dialog and the event loop. A machine file named on the
// command line (a double-clicked file) opens at start-up.
#include <QApplication>

#include <cstdio>

#include "Application.h"
#include "U_Beadlore2.h"

int main(int argc, char* argv[]) {
    SetApplicationIdentity();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const WindowCommandLine line = ReadWindowCommandLine(arguments);
    if (line.exit) {
        if (!line.error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(line.error));
        std::fputs(line.out.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? line.status : 1;
    }
    QApplication application(argc, argv);
    TForm1 Form1; // creates the hidden dialog BeadsDlg right after its own controls
    if (!line.machineFile.isEmpty()) Form1.OpenAtStartup(line.machineFile);
    Form1.show();
    return application.exec();
}
