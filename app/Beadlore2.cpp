// The program entry: the main window, then the hidden settings dialog, then the event loop.
#include <QApplication>

#include "U_Beadlore2.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 Form1; // creates the hidden dialog BeadsDlg right after its own controls
    Form1.show();
    return application.exec();
}
