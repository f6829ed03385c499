// Pictures and tables for a lesson: the learning curve, the matchbox view, its bead chart and
// the all-boxes window, each copied as a picture or saved as PNG (at the screen's resolution)
// or SVG, and the curve's points, a box's bead history and all boxes as CSV. A picture is
// painted by the code that paints its widget, on white paper with dark ink whatever the
// desktop's theme, at its widget's size times the chosen scale.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <string>

class QPainter;
class QWidget;

struct Exportable {
    QString title; // "Learning curve": the menu's name for it and the file's suggested name
    QSize size;    // the picture's size in pixels as on the screen
    std::function<void(QPainter&)> paint; // paints it at that size on paper
    std::function<std::string()> data;    // its table as CSV; none for a picture only
};

// The picture at scale times its size (the screen's pixel ratio for a PNG at its resolution).
QImage ExportImage(const Exportable& picture, double scale);
QByteArray ExportSvg(const Exportable& picture, double scale);
// Writes the picture (PNG or SVG by the name's suffix) or the table; an error text, or empty.
QString SavePicture(const Exportable& picture, const QString& path, double scale);
QString SaveData(const Exportable& picture, const QString& path);
void CopyPicture(const Exportable& picture, double scale);

// What the export actions need of the window: a file name to save to (empty: cancelled), and a
// way to say that it could not be written.
struct ExportPlace {
    std::function<QString(const QString& suggestedName, bool picture)> askFile;
    std::function<void(const QString& error)> report;
    std::function<double()> scale; // the chosen size: 1 as on the screen
};

// "Copy picture", "Save picture..." and, when it has a table, "Save data..." as actions on
// parent (a widget's context menu, or a menu), for the picture source gives at that moment.
void AddExportActions(QWidget* parent, std::function<Exportable()> source, bool withData,
                      const ExportPlace& place);
