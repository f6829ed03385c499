// Writes the program's icon as a PNG file at build time: beadlore-icon SIZE FILE.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "Icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: beadlore-icon SIZE FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return DrawBeadloreIcon(std::atoi(argv[1])).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
