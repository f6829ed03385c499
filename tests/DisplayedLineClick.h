// A click on a displayed line of a text box (wrapped lines count as several), for the Qt
// tests of the window and of KarvUtils.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <vector>

// Clicks displayed line `line` of the box near its start, scrolled into view first; false
// when the box has no such line. The caret is on a neighbouring line before the click, so
// that only the click can bring it to the line. No events are processed before the click:
// a test may have queued some to arrive after it.
inline bool ClickDisplayedLine(QPlainTextEdit* box, int line) {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box->document()->documentLayout());
    std::vector<int> starts; // the text position of each displayed line's start
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible()) continue;
        if (layout) layout->ensureBlockLayout(block); // lines out of view are laid out too
        const int lines = std::max(1, block.layout()->lineCount());
        for (int i = 0; i < lines; ++i)
            starts.push_back(block.position() + (i < block.layout()->lineCount()
                                                     ? block.layout()->lineAt(i).textStart()
                                                     : 0));
    }
    if (line < 0 || line >= int(starts.size())) return false;
    QTextCursor target(box->document());
    target.setPosition(starts[size_t(line)]);
    box->setTextCursor(target);
    box->ensureCursorVisible();
    if (starts.size() > 1) {
        const int scrolled = box->verticalScrollBar()->value();
        QTextCursor neighbour(box->document());
        neighbour.setPosition(starts[size_t(line > 0 ? line - 1 : line + 1)]);
        box->setTextCursor(neighbour);
        box->verticalScrollBar()->setValue(scrolled);
    }
    const QRect place = box->cursorRect(target);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                      QPoint(place.left() + 2, place.center().y()));
    return true;
}
