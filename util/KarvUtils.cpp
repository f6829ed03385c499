// Small routines for multi-line text boxes and string grids.
#include "KarvUtils.h"

#include <QHeaderView>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The block's layout, laid out at the box's current width (blocks are laid out lazily).
QTextLayout* BlockLayout(QPlainTextEdit* box, const QTextBlock& block) {
    // QPlainTextDocumentLayout lays a block out on demand; without this call the line count read
    // from the layout could be missing or out of date.
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box->document()->documentLayout()))
        layout->ensureBlockLayout(block);
    return block.layout();
}

// Counts lines as displayed, after wrapping. A hidden block counts 0 and a visible one at least 1,
// even when its layout holds no lines, so an empty paragraph still takes a line.
int LinesOf(QPlainTextEdit* box, const QTextBlock& block) {
    if (!block.isVisible()) return 0;
    return std::max(1, BlockLayout(box, block)->lineCount());
}

int TotalWidth(const QTableWidget* grid) {
    int sum = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) sum += grid->columnWidth(c);
    return sum;
}

int TotalHeight(const QTableWidget* grid) {
    int sum = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r)) sum += grid->rowHeight(r);
    return sum;
}

// Content exactly as large as the room needs no bar under the as-needed policy.
bool ShowsBar(Qt::ScrollBarPolicy policy, int content, int room) {
    return policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && content > room);
}

// The room the cells get at the grid's current size: inside the frame, less the headers
// and the scroll bars that would show.
QSize CellRoom(const QTableWidget* grid) {
    QSize room = grid->contentsRect().size();
    // isHidden() rather than !isVisible(): a header of a grid not yet shown is not visible either,
    // but will take its room.
    if (!grid->verticalHeader()->isHidden())
        room.rwidth() -= grid->verticalHeader()->sizeHint().width();
    if (!grid->horizontalHeader()->isHidden())
        room.rheight() -= grid->horizontalHeader()->sizeHint().height();
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const bool vertical =
        ShowsBar(grid->verticalScrollBarPolicy(), TotalHeight(grid), room.height());
    const bool horizontal =
        ShowsBar(grid->horizontalScrollBarPolicy(), TotalWidth(grid), room.width());
    if (vertical) room.rwidth() -= bar;
    if (horizontal) room.rheight() -= bar;
    return room;
}

// Sections (columns or rows) that fit whole into room, counted from the first.
template <typename SizeOf> int FullyVisible(int count, int room, SizeOf sizeOf) {
    // With sizes 40, 0, 50, 30 and room 100, end goes 40, 90, 120; the last does not fit, so the
    // result is 3, the zero-sized section included.
    int visible = 0, end = 0;
    for (int i = 0; i < count; ++i) {
        const int size = sizeOf(i);
        if (size == 0) {
            ++visible; // a hidden section never hides anything
            continue;
        }
        end += size;
        if (end > room) break;
        ++visible;
    }
    return visible;
}

// A hidden column is passed as 0 and counted as visible, so the result can reach columnCount(),
// which AdjustGridSize waits for.
int VisibleColumns(const QTableWidget* grid) {
    return FullyVisible(grid->columnCount(), CellRoom(grid).width(), [grid](int c) {
        return grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    });
}

int VisibleRows(const QTableWidget* grid) {
    return FullyVisible(grid->rowCount(), CellRoom(grid).height(),
                        [grid](int r) { return grid->isRowHidden(r) ? 0 : grid->rowHeight(r); });
}

} // namespace

// Joins single line breaks with a space and keeps double ones as paragraph breaks:
// "a\r\nb\r\n\r\nc" becomes "a b\r\n\r\nc". The pairs are parked as "\r\r" first, or the second
// replacement would turn them into spaces too.
QString ReformatText(const QString& text) {
    QString result = text;
    result.replace(CrLf + CrLf, QStringLiteral("\r\r"));
    result.replace(CrLf, QStringLiteral(" "));
    result.replace(QStringLiteral("\r\r"), CrLf + CrLf);
    return result;
}

void ReformatMemo(QPlainTextEdit* box) {
    QString text = box->toPlainText();
    // toPlainText() separates lines with "\n", while ReformatText looks for "\r\n"; the breaks are
    // converted back before the text is set.
    text.replace(QLatin1Char('\n'), CrLf);
    text = ReformatText(text);
    text.replace(CrLf, QStringLiteral("\n"));
    box->setPlainText(text);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void MoveToTop(QPlainTextEdit* box) {
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(0);
    box->setTextCursor(cursor);
    // Placing the cursor may itself scroll the box, so the bars are reset after it.
    box->verticalScrollBar()->setValue(0);
    box->horizontalScrollBar()->setValue(0);
}

// Counts from 0 and takes the start of a selection. If the first block wraps to 3 lines and the
// position is on the second line of the next block, the result is 3 + 1 = 4.
int LineNumber(QPlainTextEdit* box) {
    const int position = box->textCursor().selectionStart();
    const QTextBlock caretBlock = box->document()->findBlock(position);
    int line = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid() && b != caretBlock; b = b.next())
        line += LinesOf(box, b);
    if (!caretBlock.isValid()) return line;
    const QTextLayout* layout = BlockLayout(box, caretBlock);
    // The layout counts positions from the start of its block, not of the document.
    const QTextLine caretLine = layout->lineForTextPosition(position - caretBlock.position());
    if (caretLine.isValid()) return line + caretLine.lineNumber();
    return line + std::max(0, layout->lineCount() - 1);
}

// Counts i from 0 over wrapped lines, as LineNumber does; an i outside the text gives an empty
// string. With blocks of 2 and 3 lines, i = 3 becomes 1 in the second block.
QString DisplayedLine(QPlainTextEdit* box, int i) {
    if (i < 0) return {};
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        const int lines = LinesOf(box, b);
        if (i < lines) {
            const QTextLine line = b.layout()->lineAt(i);
            // LinesOf reports 1 for a visible block without laid-out lines; its whole text stands
            // for that line.
            if (!line.isValid()) return b.text();
            return b.text().mid(line.textStart(), line.textLength());
        }
        i -= lines;
    }
    return {};
}

int DisplayedLineCount(QPlainTextEdit* box) {
    int count = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        count += LinesOf(box, b);
    return count;
}

// Starts at the columns' total width and grows pixel by pixel until CellRoom holds them: columns
// of 300 with a 20 pixel header, a 1 pixel frame on each side and no vertical bar end at 322.
void AdjustGridSize(QTableWidget* grid) {
    // Each loop also stops when the grid cannot grow (a maximum size), so it always ends.
    grid->resize(TotalWidth(grid), grid->height());
    int before = 0;
    do {
        before = grid->width();
        grid->resize(before + 1, grid->height());
    } while (VisibleColumns(grid) != grid->columnCount() && grid->width() > before);

    // Height comes second because a horizontal bar, which takes from it, depends on the width just
    // settled.
    grid->resize(grid->width(), TotalHeight(grid));
    do {
        before = grid->height();
        grid->resize(grid->width(), before + 1);
    } while (VisibleRows(grid) != grid->rowCount() && grid->height() > before);

    grid->viewport()->update();
}
