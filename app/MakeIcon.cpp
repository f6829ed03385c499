// Writes the program's icon at build time: beadlore-icon SIZE FILE.png for a PNG of that size,
// beadlore-icon scalable FILE.svg for the SVG, painted by the same code.
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>

#include "Icon.h"

namespace {

bool WriteSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(IconGrid, IconGrid));
    svg.setViewBox(QRect(0, 0, IconGrid, IconGrid));
    svg.setTitle(QStringLiteral("Beadlore"));
    svg.setDescription(QStringLiteral("An open matchbox holding beads of nine colours"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    PaintBeadloreIcon(painter);
    return painter.end();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: beadlore-icon SIZE|scalable FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (QLatin1String(argv[1]) == QLatin1String("scalable")) return WriteSvg(file) ? 0 : 1;
    return DrawBeadloreIcon(std::atoi(argv[1])).save(file) ? 0 : 1;
}
