// The replay of a game from the history box: which line replays what, the marks in order
// with a shortened wait, and a click during a replay.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "KarvUtils.h"
#include "TestForm.h"

namespace {

using Writes = std::vector<std::pair<int, std::string>>;

// What a replay of the move record writes: nine blanks, then X and O in turn.
Writes ReplayWrites(const std::string& playKey) {
    Writes writes;
    for (int cell = 1; cell <= 9; ++cell) writes.emplace_back(cell, " ");
    for (size_t k = 0; k < playKey.size() && playKey[k] != '~'; ++k)
        writes.emplace_back(playKey[k] - '0', k % 2 == 0 ? "X" : "O");
    return writes;
}

Writes Blanks() {
    return Writes(ReplayWrites("~"));
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class ReplayTest : public QObject {
    Q_OBJECT
private slots:
    void lineChoice_data();
    void lineChoice();
    void clickLineAfterABatchDoesNothing();
    void lineZeroNeverReplays();
    void marksAppearInOrderWithTheWait();
    void clickDuringAReplayHasNoEffect();
    void replayDuringAGameChangesOnlyTheDisplay();
    void clicksQueuedAgainstAReplayAreDropped();
    void closingDuringAReplayEndsItAtOnce();
};

void ReplayTest::lineChoice_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("offset"); // from the line found by prefix
    QTest::addColumn<QString>("result");
    QTest::newRow("game line") << "Game 1:" << 0 << "replay";
    QTest::newRow("move line") << "Move sequence" << 0 << "replay";
    QTest::newRow("transform line") << "Transform:" << 0 << "replay";
    QTest::newRow("DBG game line") << "DBGGame" << 0 << "nothing";
    QTest::newRow("DBG move line") << "DBGMove" << 0 << "nothing";
    QTest::newRow("DBG transform line") << "DBGTransform" << 0 << "nothing";
    QTest::newRow("DBG target line") << "DBGTarget" << 0 << "nothing";
    QTest::newRow("initial line") << "button clicks" << 0 << "nothing";
    QTest::newRow("empty separator") << "Game 1:" << -1 << "blank";
}

void ReplayTest::lineChoice() {
    QFETCH(QString, prefix);
    QFETCH(int, offset);
    QFETCH(QString, result);
    StartedForm started(21);
    QVERIFY(started.ok());
    TestForm& form = *started;
    form.ReplayWait = 1;
    Find<QCheckBox>(form, "Verbose")->setChecked(true);
    PlayManualGame(form);
    QVERIFY(form.game.GameOver);
    const std::string board = form.game.Board, playKey = form.game.PlayKey;
    const int line = HistoryLine(form, prefix);
    QVERIFY(line > 0);
    if (offset != 0)
        QVERIFY(DisplayedLine(Find<QPlainTextEdit>(form, "Memo3"), line + offset).isEmpty());
    const QString shown = GridTexts(form);

    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(Find<QPlainTextEdit>(form, "Memo3"), line + offset));

    if (result == "replay") {
        QCOMPARE(form.gridWrites, ReplayWrites(playKey));
        QCOMPARE(GridBoard(form), board);
    } else if (result == "blank") {
        QCOMPARE(form.gridWrites, Blanks());
    } else {
        QVERIFY(form.gridWrites.empty());
        QCOMPARE(GridTexts(form), shown);
    }
    QVERIFY(!form.game.Replaying);
    QCOMPARE(form.game.Board, board); // a replay changes only the display
    QCOMPARE(form.game.PlayKey, playKey);
}

void ReplayTest::clickLineAfterABatchDoesNothing() {
    StartedForm started(22);
    QVERIFY(started.ok());
    TestForm& form = *started;
    form.ReplayWait = 1;
    RunBatch(form, 3);
    QCOMPARE(HistoryLine(form, "Click a \"Game\" line to replay it"), 0);
    QCOMPARE(HistoryLine(form, "Game 3:"), 10);
    form.gridWrites.clear();
    // The "Click" line is line 0; a line that starts with it elsewhere is no entry either.
    auto* memo3 = Find<QPlainTextEdit>(form, "Memo3");
    QVERIFY(ClickDisplayedLine(memo3, 0));
    memo3->appendPlainText("Click a \"Game\" line to replay it");
    QVERIFY(ClickDisplayedLine(memo3, DisplayedLineCount(memo3) - 1));
    QVERIFY(form.gridWrites.empty());

    // An entry of the batch replays its game.
    QVERIFY(ClickDisplayedLine(memo3, HistoryLine(form, "Move sequence")));
    QVERIFY(form.gridWrites.size() > 9);
}

void ReplayTest::lineZeroNeverReplays() {
    StartedForm started;
    QVERIFY(started.ok());
    TestForm& form = *started;
    form.ReplayWait = 1;
    auto* memo3 = Find<QPlainTextEdit>(form, "Memo3");
    memo3->setPlainText("Move sequence by target position : 159~~~~~~\n"
                        "Move sequence by target position : 357~~~~~~");
    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(memo3, 0));
    QVERIFY(form.gridWrites.empty());
    QVERIFY(ClickDisplayedLine(memo3, 1)); // the same text on line 1 replays
    QCOMPARE(form.gridWrites, ReplayWrites("357~~~~~~"));
}

void ReplayTest::marksAppearInOrderWithTheWait() {
    StartedForm started(23);
    QVERIFY(started.ok());
    TestForm& form = *started;
    PlayManualGame(form);
    const std::string playKey = form.game.PlayKey;
    const int marks = int(playKey.find('~') == std::string::npos ? 9 : playKey.find('~'));
    QVERIFY(marks >= 5);

    form.ReplayWait = 40;
    PaintCounter counter;
    Grid(form)->viewport()->installEventFilter(&counter);
    form.gridWrites.clear();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(ClickDisplayedLine(Find<QPlainTextEdit>(form, "Memo3"), HistoryLine(form, "Game 1:")));
    const qint64 elapsed = clock.elapsed();
    Grid(form)->viewport()->removeEventFilter(&counter);

    QCOMPARE(form.gridWrites, ReplayWrites(playKey));
    QVERIFY2(elapsed >= marks * 40 - 5, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < marks * 40 + 2000, qPrintable(QString::number(elapsed)));
    QVERIFY2(counter.paints >= marks, qPrintable(QString::number(counter.paints)));
    QCOMPARE(GridBoard(form), form.game.Board);
}

void ReplayTest::clickDuringAReplayHasNoEffect() {
    StartedForm started(24);
    QVERIFY(started.ok());
    TestForm& form = *started;
    PlayManualGame(form);
    const std::string firstKey = form.game.PlayKey, firstBoard = form.game.Board;
    PlayManualGame(form);
    QVERIFY(form.game.PlayKey != firstKey);
    auto* memo3 = Find<QPlainTextEdit>(form, "Memo3");

    form.ReplayWait = 50;
    bool replayingThen = false;
    size_t writesBefore = 0, writesAfter = 0;
    QTimer::singleShot(120, &form, [&] {
        replayingThen = form.game.Replaying;
        writesBefore = form.gridWrites.size();
        ClickDisplayedLine(memo3, HistoryLine(form, "Game 2:"));
        writesAfter = form.gridWrites.size();
    });
    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(memo3, HistoryLine(form, "Game 1:")));
    QVERIFY(replayingThen);
    QCOMPARE(writesAfter, writesBefore); // the click during the replay did nothing
    QCOMPARE(form.gridWrites, ReplayWrites(firstKey));
    QCOMPARE(GridBoard(form), firstBoard);
    QVERIFY(!form.game.Replaying);

    // Once the replay is over, a click replays again.
    form.ReplayWait = 1;
    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(memo3, HistoryLine(form, "Game 2:")));
    QCOMPARE(form.gridWrites, ReplayWrites(form.game.PlayKey));
}

void ReplayTest::replayDuringAGameChangesOnlyTheDisplay() {
    StartedForm started(25);
    QVERIFY(started.ok());
    TestForm& form = *started;
    form.ReplayWait = 1;
    PlayManualGame(form);
    const std::string firstKey = form.game.PlayKey;
    ClickButton(form, "StartBtn");
    const std::string board = form.game.Board, playKey = form.game.PlayKey;
    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(Find<QPlainTextEdit>(form, "Memo3"), HistoryLine(form, "Game 1:")));
    // The earlier game was shown move by move; then the grid shows the game in progress.
    const Writes replayed = ReplayWrites(firstKey);
    QVERIFY(form.gridWrites.size() > replayed.size());
    QVERIFY(std::equal(replayed.begin(), replayed.end(), form.gridWrites.begin()));
    QCOMPARE(GridBoard(form), board);
    QCOMPARE(form.game.Board, board);
    QCOMPARE(form.game.PlayKey, playKey);
    QCOMPARE(form.game.MoveNbr, 2);
}

// Clicks and keys that were waiting when a replay began are dropped, not delivered after it
// against a grid that by then shows something else: on the board, on Start, on the history.
void ReplayTest::clicksQueuedAgainstAReplayAreDropped() {
    StartedForm started(26);
    QVERIFY(started.ok());
    TestForm& form = *started;
    form.ReplayWait = 20;
    PlayManualGame(form);
    const std::string firstKey = form.game.PlayKey;
    PlayManualGame(form);
    ClickButton(form, "StartBtn");
    const std::string board = form.game.Board, playKey = form.game.PlayKey;
    QTableWidget* grid = Grid(form);
    auto* memo3 = Find<QPlainTextEdit>(form, "Memo3");
    const int free = LowestFreeCell(board);
    QSignalSpy starts(Find<QAbstractButton>(form, "StartBtn"), &QAbstractButton::clicked);

    QueueClick(grid->viewport(), CellCentre(grid, free));
    QueueClick(Find<QWidget>(form, "StartBtn"));
    QueueClick(memo3->viewport(), memo3->cursorRect().center());
    QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, {}));
    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(memo3, HistoryLine(form, "Game 1:")));
    QCoreApplication::processEvents();

    QCOMPARE(starts.count(), 0);
    QCOMPARE(form.game.PlayKey, playKey);
    QCOMPARE(GridBoard(form), board);
    QVERIFY(form.messages.empty());
    QCOMPARE(form.beeps, 0);
    // One replay, then the game's board: no second replay of a queued history click.
    Writes expected = ReplayWrites(firstKey);
    for (int cell = 1; cell <= 9; ++cell)
        expected.emplace_back(cell,
                              board[size_t(cell - 1)] == '~' ? " " : board.substr(cell - 1, 1));
    QCOMPARE(form.gridWrites, expected);

    // The same click queued with no replay running is the user's move.
    QueueClick(grid->viewport(), CellCentre(grid, free));
    QCoreApplication::processEvents();
    QCOMPARE(form.game.PlayKey[1], char('0' + free));
}

// Closing the window in the middle of a replay ends the replay at once: no more marks.
void ReplayTest::closingDuringAReplayEndsItAtOnce() {
    StartedForm started(27);
    QVERIFY(started.ok());
    TestForm& form = *started;
    PlayManualGame(form);
    QVERIFY(std::count(form.game.PlayKey.begin(), form.game.PlayKey.end(), '~') < 5);
    form.ReplayWait = 5000; // without the close, seconds more of marks
    QTimer::singleShot(50, &form, [&] { form.close(); });
    form.gridWrites.clear();
    QVERIFY(ClickDisplayedLine(Find<QPlainTextEdit>(form, "Memo3"), HistoryLine(form, "Game 1:")));
    QCOMPARE(form.gridWrites.size(), size_t(10)); // the blanks and the first mark
    QVERIFY(!form.game.Replaying);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(ReplayTest)
#include "ReplayTest.moc"
