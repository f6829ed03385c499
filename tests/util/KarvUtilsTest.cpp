// The text-box and grid utilities on plain widgets.
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>

#include "DisplayedLineClick.h"
#include "KarvUtils.h"

namespace {

// Checks the text-box and grid utilities on real Qt widgets, each test building its own so that
// none depends on another. The text tests feed strings in or put a cursor or selection in place,
// then compare what the utility returns or leaves in the box. The grid tests share this 3 by 3
// grid of 40-pixel cells: they resize it, let AdjustGridSize fit it, and measure the result with
// AllCellsVisible. Tests that depend on displayed lines, scrolling or the viewport show the widget
// first and wait until it is exposed.
QTableWidget* MakeGrid(QWidget* parent) {
    auto* grid = new QTableWidget(3, 3, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Sections can't be made smaller than the header's minimum, which a style may set above the
    // sizes the tests ask for, such as a row of 25.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    for (int i = 0; i < 3; ++i) {
        grid->setColumnWidth(i, 40);
        grid->setRowHeight(i, 40);
    }
    // A scroll bar would take room from the viewport, and the expected sizes count only cells and
    // frame.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

// Whether every cell lies wholly inside the grid's viewport, as the shown widget has it.
bool AllCellsVisible(QTableWidget* grid) {
    const QRect viewport = grid->viewport()->rect();
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            // Positions are relative to the viewport and include scrolling, so a cell scrolled off
            // to the left or top gets a negative one and fails as well.
            const QRect cell(grid->columnViewportPosition(c), grid->rowViewportPosition(r),
                             grid->columnWidth(c), grid->rowHeight(r));
            if (!viewport.contains(cell)) return false;
        }
    return true;
}

} // namespace

// Qt Test runs the private slots in turn; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row.
class KarvUtilsTest : public QObject {
    Q_OBJECT
private slots:
    void reformatText_data();
    void reformatText();
    void reformatMemoTurnsWordWrapOn_data();
    void reformatMemoTurnsWordWrapOn();
    void lineNumberCountsWrappedLines();
    void lineNumberTakesTheSelectionStart();
    void displayedLinePastTheEndIsEmpty();
    void moveToTopShowsTheFirstLine();
    void adjustGridSizeFromTooLarge();
    void adjustGridSizeFromTooSmall();
};

void KarvUtilsTest::reformatText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paragraphs") << "a\r\nb\r\n\r\nc"
                                << "a b\r\n\r\nc";
    // The first two breaks pair up as a paragraph break and stay; the third is left single and
    // turns into a space.
    QTest::newRow("three breaks") << "\r\n\r\n\r\n"
                                  << "\r\n\r\n ";
    QTest::newRow("no breaks") << "one long line"
                               << "one long line";
    QTest::newRow("one break") << "a\r\nb"
                               << "a b";
    QTest::newRow("two paragraphs of two lines") << "a\r\nb\r\n\r\nc\r\nd"
                                                 << "a b\r\n\r\nc d";
    QTest::newRow("empty") << ""
                           << "";
}

void KarvUtilsTest::reformatText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ReformatText(text), expected);
}

void KarvUtilsTest::reformatMemoTurnsWordWrapOn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The box gives its text back with bare \n, so the breaks here have no \r.
    QTest::newRow("breaks") << "a\nb\n\nc"
                            << "a b\n\nc";
    QTest::newRow("no breaks") << "nothing to re-flow"
                               << "nothing to re-flow";
}

void KarvUtilsTest::reformatMemoTurnsWordWrapOn() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QPlainTextEdit box;
    // Starts from the opposite mode, so the last check can pass only if ReformatMemo switches
    // wrapping on.
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setPlainText(text);
    ReformatMemo(&box);
    QCOMPARE(box.toPlainText(), expected);
    QCOMPARE(box.lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void KarvUtilsTest::lineNumberCountsWrappedLines() {
    QPlainTextEdit box;
    box.resize(160, 300);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setPlainText("first\n"
                     "a long line of many words that wraps over several displayed lines "
                     "in this narrow box\nlast");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(DisplayedLineCount(&box) >= 5); // the long line wraps into three or more

    QVERIFY(ClickDisplayedLine(&box, 3));
    QCOMPARE(box.textCursor().blockNumber(), 1);
    QCOMPARE(LineNumber(&box), 3);

    const int last = DisplayedLineCount(&box) - 1;
    QVERIFY(ClickDisplayedLine(&box, last));
    QCOMPARE(LineNumber(&box), last);
    QCOMPARE(DisplayedLine(&box, last), QString("last"));
    QCOMPARE(DisplayedLine(&box, 0), QString("first"));
}

void KarvUtilsTest::lineNumberTakesTheSelectionStart() {
    QPlainTextEdit box;
    box.resize(300, 200);
    box.setPlainText("zero\none\ntwo\nthree");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTextCursor cursor(box.document()->findBlockByNumber(3));
    cursor.setPosition(box.document()->findBlockByNumber(1).position() + 1,
                       QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    QCOMPARE(LineNumber(&box), 1);
}

void KarvUtilsTest::displayedLinePastTheEndIsEmpty() {
    QPlainTextEdit box;
    box.setPlainText("one\ntwo");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(DisplayedLine(&box, 1), QString("two"));
    QCOMPARE(DisplayedLine(&box, 2), QString());
    QCOMPARE(DisplayedLine(&box, -1), QString());
}

void KarvUtilsTest::moveToTopShowsTheFirstLine() {
    QPlainTextEdit box;
    box.resize(200, 100);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << QString("line %1 ").arg(i).repeated(8);
    box.setPlainText(lines.join('\n'));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.moveCursor(QTextCursor::End);
    // Leaves the last line selected, so the test also shows that MoveToTop drops a selection.
    box.moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    box.ensureCursorVisible();
    QVERIFY(box.verticalScrollBar()->value() > 0);

    MoveToTop(&box);
    QCOMPARE(box.textCursor().position(), 0);
    QVERIFY(!box.textCursor().hasSelection());
    QCOMPARE(box.verticalScrollBar()->value(), 0);
    QCOMPARE(box.horizontalScrollBar()->value(), 0);
}

void KarvUtilsTest::adjustGridSizeFromTooLarge() {
    QWidget window;
    QTableWidget* grid = MakeGrid(&window);
    grid->setGeometry(10, 10, 400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    AdjustGridSize(grid);
    // The frame takes its width on both sides; three cells of 40 make the 120.
    const int border = 2 * grid->frameWidth();
    QCOMPARE(grid->size(), QSize(120 + border, 120 + border));
    QCOMPARE(grid->pos(), QPoint(10, 10));
    QCoreApplication::processEvents();
    QVERIFY(AllCellsVisible(grid));
    // One pixel less leaves a viewport 119 wide, while the last column covers 80 to 120.
    grid->resize(grid->width() - 1, grid->height());
    QCoreApplication::processEvents();
    QVERIFY(!AllCellsVisible(grid)); // the smallest fitting size
}

void KarvUtilsTest::adjustGridSizeFromTooSmall() {
    QWidget window;
    QTableWidget* grid = MakeGrid(&window);
    // Uneven sizes tell width from height and rule out three times the first cell: 40 + 55 + 40 =
    // 135 across, 40 + 40 + 25 = 105 down.
    grid->setColumnWidth(1, 55);
    grid->setRowHeight(2, 25);
    grid->setGeometry(0, 0, 20, 20);
    AdjustGridSize(grid); // works on a hidden grid too
    const int border = 2 * grid->frameWidth();
    QCOMPARE(grid->size(), QSize(135 + border, 105 + border));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(AllCellsVisible(grid));
}

QTEST_MAIN(KarvUtilsTest)
#include "KarvUtilsTest.moc"
