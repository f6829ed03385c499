// Where the main window opens on its screen.
#include "WindowPlace.h"

#include <algorithm>

WindowPlace PlaceWindow(const QRect& available, const QSize& client, const QMargins& frame,
                        int scrollBar) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const QSize room(available.width() - frameWidth, available.height() - frameHeight);
    QSize inside = client;
    // A scroll bar in one direction takes room from the other.
    if (client.height() > room.height()) inside.rwidth() += scrollBar;
    if (client.width() > room.width()) inside.rheight() += scrollBar;
    inside = inside.boundedTo(room).expandedTo(QSize(1, 1));

    const QSize frameSize(inside.width() + frameWidth, inside.height() + frameHeight);
    const QPoint centred = available.center() - QPoint(frameSize.width(), frameSize.height()) / 2;
    // Centred, but never above or left of the screen's usable part: the title bar stays on it.
    const QPoint pos(std::max(centred.x(), available.left()),
                     std::max(centred.y(), available.top()));
    const bool fits = inside == client;
    return {pos, inside, fits ? client : QSize(0, 0)};
}
