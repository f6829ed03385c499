// Where the main window opens on its screen: the whole client area when it fits, else as
// much as fits, with the frame's title bar always on the screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

struct WindowPlace {
    QPoint framePos;  // top-left corner of the frame, title bar included
    QSize clientSize; // the window's inside; the client area scrolls within it when smaller
    // The smallest inside the user may shrink the window to: the whole client area where
    // the screen has room for it, so that nothing is cut off; else none (it scrolls).
    QSize minimumSize;
};

// available: the screen without its panels; client: the client area's full size; frame:
// the frame's borders and title bar; scrollBar: the width of a scroll bar, which the
// window's inside makes room for when the other direction has to scroll.
WindowPlace PlaceWindow(const QRect& available, const QSize& client, const QMargins& frame,
                        int scrollBar);
