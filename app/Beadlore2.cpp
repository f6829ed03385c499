// The program entry: the main window, then the hidden settings dialog, then the event loop.
// A machine file named on the command line (a double-clicked file) opens at start-up.
#include <QApplication>

#include "U_Beadlore2.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 Form1; // creates the hidden dialog BeadsDlg right after its own controls
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        Form1.OpenAtStartup(arguments.at(1));
    Form1.show();
    return application.exec();
}
