// Manual play through the window: a click reaching the game, the keyboard, one whole game
// with a seeded random source, the listing after the user typed into it, "Reset weights"
// after a game, and clicks during a machine move.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <set>

#include "Board.h"
#include "MatchBox.h"
#include "TestForm.h"
#include "Transforms.h"

namespace {

// The state clickRules puts the window in before its one checked click. MachineReplying is the
// exception: it makes its click and its checks inside the switch and returns from there.
enum class Setup { NumbersShown, NoGameYet, UsersTurn, AfterBatch, MachineReplying };
// The visible effect a click must have. The four exclude each other: unless the answer is Move,
// the board, the move record and the grid's text must also stay exactly as they were.
enum class Answer { Beep, Message, Nothing, Move };
// What showed something else on the grid during a game.
enum class Disturbance { IntroShown, IntroShownAndHidden, Replay };
// What a key on the board's current cell does.
enum class KeyResult { PlaysCurrent, PlaysNext, Nothing };
// What a click deferred during a machine move does once the move returns.
enum class Deferred { NewGame, OneBatch, Nothing };

// Compared as a whole with the message the game gives, so a change of its wording or punctuation
// has to be made here too.
const std::string MachineMovesFirst = "Machine moves first, click Start button to begin a game";

// The learning checks compare this total before and after a game. They show how many beads a box
// gained or lost, not which of its counts changed.
int Sum(const BeadCounts& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0);
}

// Copies the counts, so the result is a snapshot that later learning doesn't alter. It follows the
// catalog's order: element e belongs to game.Positions[e].
std::vector<BeadCounts> AllBeads(const Game& game) {
    std::vector<BeadCounts> beads;
    for (const CatalogEntry& entry : game.Positions) beads.push_back(entry.Box->Beads);
    return beads;
}

// Holds for the first game of a run only, since each count is 1 or 0 and each share 100% or 0%.
// Any text other than the two wins counts as a draw. For "O wins" the machine's line says 0 (0%),
// the opponent's 1 (100%) and the last "0 Draws {0%)". The uneven brackets and underscores are
// compared character by character.
QStringList ExpectedStats(const std::string& outcome) {
    const bool x = outcome == "X wins!", o = outcome == "O wins", draw = !x && !o;
    const auto pct = [](bool yes) { return yes ? QString("1 (100%)") : QString("0 (0%)"); };
    return {"Total games: 1 ______________This run: 1 ",
            "Machine wins " + pct(x) + "________This run: " + (x ? "1, (100%)" : "0, (0%)"),
            "Opponent wins " + pct(o) + "_______This run " + pct(o),
            QString(draw ? "1 Draws {100%)" : "0 Draws {0%)") +
                "_______________This run: " + pct(draw)};
}

// Every box's listing line as the game holds it now.
QStringList CurrentListing(const Game& game) {
    // Line i describes box i, so comparing the whole list also finds a line that is right but in
    // the wrong place.
    QStringList lines;
    for (int i = 0; i < game.Positions.Count(); ++i)
        lines << QString::fromStdString(
            ListingLine(i, game.Positions[i].Key, *game.Positions[i].Box));
    return lines;
}

} // namespace

// Lets Qt's meta-type system hold these enums, which is how addColumn and QFETCH carry them. The
// macro has to stand outside any namespace and before the first use as a column, hence its place
// here.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Disturbance)
Q_DECLARE_METATYPE(KeyResult)
Q_DECLARE_METATYPE(Deferred)

class ManualGameTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests in the order declared. A slot whose name ends in
    // _data is not a test: it fills the table of the slot it is named after, which then runs once
    // per row.
    void clickRules_data();
    void clickRules();
    void startShowsOneX();
    void mouseClickOnAnotherCellCountsOnce();
    void arrowKeyMakesTheMove();
    void gameBoardComesBack_data();
    void gameBoardComesBack();
    void keysOnTheBoard_data();
    void keysOnTheBoard();
    void keysDuringAMachineMoveAreDropped();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void cellsAreNotEditable();
    void wholeGame_data();
    void wholeGame();
    void everyOutcomeThroughTheWindow();
    void verboseGameWritesTracesBeforeItsEntry();
    void listingAfterTyping_data();
    void listingAfterTyping();
    void resetWeightsAfterAGame();
    void clicksDuringAMoveAreDeferred_data();
    void clicksDuringAMoveAreDeferred();
};

void ManualGameTest::clickRules_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Answer>("answer");
    // The grid's text reaches the game with the click: before the first game its numbers
    // beep, a blank gives the message.
    QTest::newRow("numbers shown, no game yet") << Setup::NumbersShown << Answer::Beep;
    // Only the introduction differs from the row before: hiding it blanks the cells, so the same
    // click gives the message and not a beep.
    QTest::newRow("no game yet") << Setup::NoGameYet << Answer::Message;
    QTest::newRow("user's turn") << Setup::UsersTurn << Answer::Move;
    QTest::newRow("after a batch") << Setup::AfterBatch << Answer::Nothing;
    QTest::newRow("machine replying") << Setup::MachineReplying << Answer::Message;
}

// A click on the grid reaches the game, which judges it (UserMoveTest holds the rules): the
// window shows the move, beeps or shows the message, and otherwise leaves the grid as it is.

void ManualGameTest::clickRules() {
    QFETCH(Setup, setup);
    QFETCH(Answer, answer);
    StartedForm started(3);
    QVERIFY(started.ok());
    TestForm& form = *started;
    Game& game = form.game;
    // The user's turn row needs this cell to be free after the machine's first move, which depends
    // on the seed above. With another seed the machine might take cell 5, and the click could not
    // place an O.
    const int cell = 5;
    switch (setup) {
    case Setup::NumbersShown:
        break;
    case Setup::NoGameYet:
        ClickButton(form, "IntroBtn");
        break;
    case Setup::UsersTurn:
        ClickButton(form, "StartBtn");
        break;
    case Setup::AfterBatch:
        RunBatch(form, 1);
        ClickButton(form, "IntroBtn"); // shows the introduction and the numbers
        ClickButton(form, "IntroBtn"); // hides it and blanks the cells
        QCOMPARE(GridTexts(form), QString(" | | | | | | | | "));
        break;
    case Setup::MachineReplying: {
        // A second click is handled while the machine's reply processes window events.
        ClickButton(form, "StartBtn");
        // LowestFreeCell returns a cell number from 1 to 9, or 0 when none is free. Its optional
        // second argument makes the search begin after that cell.
        const int first = LowestFreeCell(GridBoard(form));
        bool clicked = false;
        std::string boardBefore, boardAfter;
        // The form calls this while the machine's move lets window events through, possibly more
        // than once. The flag is set before the click, so a further call, even one from inside the
        // click, does nothing.
        form.duringMessages = [&] {
            if (clicked) return;
            clicked = true;
            // Searching on from the first cell gives a different one, so the click is refused
            // because the machine is moving and not because the cell is taken.
            const int second = LowestFreeCell(GridBoard(form), first);
            boardBefore = game.Board;
            ClickCell(form, second);
            boardAfter = game.Board;
            // A failing QCOMPARE returns only from this lambda, but Qt Test still records the
            // failure for the running test.
            QCOMPARE(Grid(form)->item((second - 1) / 3, (second - 1) % 3)->text(), QString(" "));
        };
        ClickCell(form, first);
        // The lambda holds references to locals of this block, so it must not stay installed once
        // they are gone.
        form.duringMessages = nullptr;
        // Without this check, a hook that never ran would leave both board strings empty, and the
        // comparison after it would pass.
        QVERIFY(clicked);
        QCOMPARE(boardAfter, boardBefore);
        QCOMPARE(form.messages, std::vector<std::string>{MachineMovesFirst});
        QCOMPARE(form.beeps, 0);
        return;
    }
    }
    // Taken after the setup, so that the comparisons below measure the one click alone and not the
    // clicks that prepared the window.
    const int beeps = form.beeps;
    const size_t messages = form.messages.size();
    const std::string board = game.Board, playKey = game.PlayKey;
    const int moveNbr = game.MoveNbr;
    const QString shown = GridTexts(form);

    ClickCell(form, cell);

    QCOMPARE(form.beeps - beeps, answer == Answer::Beep ? 1 : 0);
    QCOMPARE(form.messages.size() - messages, size_t(answer == Answer::Message ? 1 : 0));
    if (answer == Answer::Message) QCOMPARE(form.messages.back(), MachineMovesFirst);
    if (answer == Answer::Move) {
        // Cells count from 1, row by row, while the board string and the grid count from 0: cell 5
        // is Board[4] and the item at row 1, column 1. PlayKey lists the cells in the order
        // played, the machine's at even indexes, so the user's first move is at index 1.
        QCOMPARE(game.Board[size_t(cell - 1)], 'O');
        QCOMPARE(game.PlayKey[1], char('0' + cell));
        QCOMPARE(Grid(form)->item((cell - 1) / 3, (cell - 1) % 3)->text(), QString("O"));
        // MoveNbr is the number of the move to come: 2 after the machine's first X, 4 after the
        // user's O and the reply to it.
        QVERIFY(game.MoveNbr == 4 || game.GameOver);
    } else {
        QCOMPARE(game.Board, board);
        QCOMPARE(game.PlayKey, playKey);
        QCOMPARE(game.MoveNbr, moveNbr);
        QCOMPARE(GridTexts(form), shown);
    }
}

void ManualGameTest::startShowsOneX() {
    StartedForm started(11);
    QVERIFY(started.ok());
    TestForm& form = *started;
    ClickButton(form, "StartBtn");
    const Game& game = form.game;
    QCOMPARE(game.MoveNbr, 2);
    QCOMPARE(game.BoxCount, 1);
    QVERIFY(!game.GameOver);
    QVERIFY(!game.AutoMode);
    QCOMPARE(std::count(game.Board.begin(), game.Board.end(), 'X'), 1);
    QCOMPARE(std::count(game.Board.begin(), game.Board.end(), '~'), 8);
    // The move record is nine characters long from the start, with '~' for each move not yet made.
    // After one move, eight of them remain.
    QCOMPARE(game.PlayKey.Text().substr(1), std::string(8, '~'));
    // With the X at board index 4, for example, the record must begin with '5'.
    QCOMPARE(game.PlayKey[0], char('0' + game.Board.Text().find('X') + 1));
    QCOMPARE(GridBoard(form), game.Board);
    QVERIFY(!Find<QWidget>(form, "Intro")->isVisible());
}

// A mouse click on a cell that isn't current both changes the current cell and counts as a click.
// The move must be made once all the same: a second handling would show as a beep, a message or
// another O.
void ManualGameTest::mouseClickOnAnotherCellCountsOnce() {
    StartedForm started(5);
    QVERIFY(started.ok());
    TestForm& form = *started;
    ClickButton(form, "StartBtn");
    QTableWidget* grid = Grid(form);
    const int current = grid->currentRow() * 3 + grid->currentColumn() + 1;
    int cell = LowestFreeCell(GridBoard(form));
    // The test is about a click that moves the current cell, so when the lowest free cell is
    // already current, the next free one is taken.
    if (cell == current) cell = LowestFreeCell(GridBoard(form), cell);
    ClickCell(form, cell);
    QCOMPARE(grid->currentRow() * 3 + grid->currentColumn() + 1, cell);
    QCOMPARE(form.beeps, 0);
    QVERIFY(form.messages.empty());
    QCOMPARE(std::count(form.game.Board.begin(), form.game.Board.end(), 'O'), 1);
    QCOMPARE(form.game.PlayKey[1], char('0' + cell));
}

void ManualGameTest::arrowKeyMakesTheMove() {
    StartedForm started(9);
    QVERIFY(started.ok());
    TestForm& form = *started;
    ClickButton(form, "StartBtn");
    QTableWidget* grid = Grid(form);
    // A free cell with a cell to its left, reached from there with the right arrow.
    int target = 0;
    // Cells 1, 4 and 7 have no left neighbour and are skipped. Searching from cell - 1 returns
    // cell itself only if it is free. With the X on cell 2, cell 2 fails and cell 3 is the target,
    // approached from cell 2. The neighbour need not be free, since it only becomes current.
    for (int cell = 1; cell <= 9 && target == 0; ++cell)
        if ((cell - 1) % 3 > 0 && LowestFreeCell(GridBoard(form), cell - 1) == cell) target = cell;
    QVERIFY(target > 0);
    grid->setCurrentCell((target - 1) / 3, (target - 1) % 3 - 1); // by program: no move
    QCOMPARE(form.game.MoveNbr, 2);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(form.game.PlayKey[1], char('0' + target));
    QCOMPARE(grid->item((target - 1) / 3, (target - 1) % 3)->text(), QString("O"));
    QCOMPARE(form.beeps, 0);
    QVERIFY(form.messages.empty());

    // A key that does not move the current cell is no action.
    grid->setCurrentCell(0, 0);
    // The current cell is now the top left one, where the left arrow has nowhere to go. The record
    // is read after the selection by program, so the comparison covers the key press alone.
    const std::string playKey = form.game.PlayKey;
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(form.game.PlayKey, playKey);
    QCOMPARE(form.beeps, 0);
}

void ManualGameTest::gameBoardComesBack_data() {
    QTest::addColumn<Disturbance>("disturbance");
    QTest::newRow("introduction shown") << Disturbance::IntroShown;
    QTest::newRow("introduction shown and hidden") << Disturbance::IntroShownAndHidden;
    QTest::newRow("replay of an earlier game") << Disturbance::Replay;
}

// During a game, what showed something else on the grid gives the game's board back to it;
// the machine's cell beeps, and the game goes on to its end and is scored as usual.
void ManualGameTest::gameBoardComesBack() {
    QFETCH(Disturbance, disturbance);
    StartedForm started(14);
    QVERIFY(started.ok());
    TestForm& form = *started;
    Game& game = form.game;
    form.ReplayWait = 1;
    // Only this row has a finished game behind it. The total is therefore 1 here and 0 in the
    // other rows, which is why the end is compared with total + 1 and not with a fixed number.
    if (disturbance == Disturbance::Replay) PlayManualGame(form); // a game to replay
    ClickButton(form, "StartBtn");
    ClickCell(form, LowestFreeCell(game.Board));
    QVERIFY(!game.GameOver && game.MoveNbr == 4);
    const std::string board = game.Board, playKey = game.PlayKey;
    // Taken after any earlier game has been scored, so the changes measured at the end come from
    // the interrupted game alone.
    const std::vector<BeadCounts> before = AllBeads(game);
    const int total = game.TotalGames;

    switch (disturbance) {
    case Disturbance::IntroShown:
        ClickButton(form, "IntroBtn");
        QVERIFY(Find<QWidget>(form, "Intro")->isVisible());
        break;
    case Disturbance::IntroShownAndHidden:
        ClickButton(form, "IntroBtn");
        ClickButton(form, "IntroBtn");
        QVERIFY(!Find<QWidget>(form, "Intro")->isVisible());
        break;
    case Disturbance::Replay:
        // Emptied so that the count below covers the replay only. Putting nine cells back takes
        // nine writes, so more than nine means that something else was written first.
        form.gridWrites.clear();
        QVERIFY(
            ClickDisplayedLine(Find<QPlainTextEdit>(form, "Memo3"), HistoryLine(form, "Game 1:")));
        QVERIFY(form.gridWrites.size() > 9); // the earlier game was shown
        break;
    }
    QCOMPARE(GridBoard(form), board);
    QCOMPARE(game.Board, board);
    QCOMPARE(game.PlayKey, playKey);

    // The machine's cell beeps and changes nothing.
    ClickCell(form, int(board.find('X')) + 1);
    QCOMPARE(form.beeps, 1);
    QCOMPARE(game.Board, board);
    QVERIFY(form.messages.empty());

    FinishGame(form);
    QVERIFY(game.GameOver);
    QVERIFY(form.messages.empty());
    QCOMPARE(form.beeps, 1);
    QCOMPARE(game.TotalGames, total + 1);
    QCOMPARE(GridBoard(form), game.Board);
    QVERIFY(PlayKeyUnique(game.PlayKey));
    const bool xWins = IsWin(game.Board, 'X'), oWins = IsWin(game.Board, 'O');
    // BoxesUsed is read from index 1 to BoxCount, in the order of the machine's moves. Each entry
    // is an index into the catalog.
    for (int i = 1; i <= game.BoxCount; ++i) {
        const int e = game.BoxesUsed[size_t(i)];
        const int change = Sum(game.Positions[e].Box->Beads) - Sum(before[size_t(e)]);
        // A win by X adds two beads to each box used and a win by O takes one from each. A draw
        // adds one to each except the last, which keeps its total: with four boxes used, the
        // changes are 1, 1, 1 and 0.
        QCOMPARE(change, xWins ? 2 : oWins ? -1 : (i == game.BoxCount ? 0 : 1));
    }
}

void ManualGameTest::keysOnTheBoard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<KeyResult>("result");
    QTest::newRow("letter x") << int(Qt::Key_X) << KeyResult::Nothing;
    QTest::newRow("letter a") << int(Qt::Key_A) << KeyResult::Nothing;
    QTest::newRow("digit 9") << int(Qt::Key_9) << KeyResult::Nothing;
    QTest::newRow("home") << int(Qt::Key_Home) << KeyResult::Nothing;
    QTest::newRow("end") << int(Qt::Key_End) << KeyResult::Nothing;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << KeyResult::Nothing;
    QTest::newRow("space") << int(Qt::Key_Space) << KeyResult::PlaysCurrent;
    QTest::newRow("return") << int(Qt::Key_Return) << KeyResult::PlaysCurrent;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << KeyResult::PlaysCurrent;
    QTest::newRow("right arrow") << int(Qt::Key_Right) << KeyResult::PlaysNext;
}

// Only the arrows (select a cell, and so play it) and Space or Enter (play the current
// cell) make a move; typing never searches the cells for a text and plays what it finds.
void ManualGameTest::keysOnTheBoard() {
    QFETCH(int, key);
    QFETCH(KeyResult, result);
    StartedForm started(9);
    QVERIFY(started.ok());
    TestForm& form = *started;
    ClickButton(form, "StartBtn");
    QTableWidget* grid = Grid(form);
    // A free cell with a free cell on its right; numbered cells would match a typed digit.
    int from = 0;
    // The column test leaves out cells 3, 6 and 9, so the right neighbour is in the same row.
    // Board[cell - 1] is the cell itself and Board[cell] its neighbour. With the X on cell 1, the
    // search stops at cell 2, as 2 and 3 are both free. One X can't block every such pair, so a
    // cell is always found.
    for (int cell = 1; cell <= 9 && from == 0; ++cell)
        if ((cell - 1) % 3 < 2 && form.game.Board[size_t(cell - 1)] == '~' &&
            form.game.Board[size_t(cell)] == '~')
            from = cell;
    QVERIFY(from > 0);
    grid->setCurrentCell((from - 1) / 3, (from - 1) % 3); // by program: no move
    const std::string playKey = form.game.PlayKey;

    QTest::keyClick(grid, Qt::Key(key));

    QCOMPARE(form.beeps, 0);
    QVERIFY(form.messages.empty());
    if (result == KeyResult::Nothing) {
        QCOMPARE(form.game.PlayKey, playKey);
        // Home, End and Page Down move the current cell in an ordinary table, and here selecting a
        // cell plays it. So the current cell has to stay put as well as the move record.
        QCOMPARE(grid->currentRow() * 3 + grid->currentColumn() + 1, from);
    } else {
        // Starting from cell 2, Space plays cell 2, while the right arrow selects cell 3 and plays
        // that.
        const int played = result == KeyResult::PlaysCurrent ? from : from + 1;
        QCOMPARE(form.game.PlayKey[1], char('0' + played));
        QCOMPARE(grid->item((played - 1) / 3, (played - 1) % 3)->text(), QString("O"));
    }
}

// A key pressed while the machine moves is dropped: no message in the middle of the game.
void ManualGameTest::keysDuringAMachineMoveAreDropped() {
    StartedForm started(15);
    QVERIFY(started.ok());
    TestForm& form = *started;
    ClickButton(form, "StartBtn");
    QTableWidget* grid = Grid(form);
    bool pressed = false;
    int current = 0;
    form.duringMessages = [&] {
        if (pressed) return;
        pressed = true;
        current = grid->currentRow() * 3 + grid->currentColumn();
        // Two keys that would play the current cell and two that would select another, so both
        // ways of moving by keyboard are tried during the reply.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(grid, key);
        QCOMPARE(grid->currentRow() * 3 + grid->currentColumn(), current);
    };
    ClickCell(form, LowestFreeCell(form.game.Board));
    form.duringMessages = nullptr;
    QVERIFY(pressed);
    QVERIFY(form.messages.empty());
    QCOMPARE(form.beeps, 0);
    // Checked after the reply has returned: the only O is the one from the mouse click, so none of
    // the four keys made a move later either.
    QCOMPARE(std::count(form.game.Board.begin(), form.game.Board.end(), 'O'), 1);
    QVERIFY(form.game.MoveNbr == 4 || form.game.GameOver);
}

void ManualGameTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Start, Return") << "StartBtn" << int(Qt::Key_Return);
    QTest::newRow("Start, keypad Enter") << "StartBtn" << int(Qt::Key_Enter);
    QTest::newRow("Toggle Introduction, Return") << "IntroBtn" << int(Qt::Key_Return);
    QTest::newRow("Start, Space") << "StartBtn" << int(Qt::Key_Space);
}

void ManualGameTest::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    StartedForm started(16);
    QVERIFY(started.ok());
    TestForm& form = *started;
    auto* pushButton = Find<QPushButton>(form, button.toLatin1().constData());
    pushButton->setFocus();
    // Counts the button's own signal. Exactly one is required, so a key that pressed the button
    // twice would fail here even if the window looked right afterwards.
    QSignalSpy clicks(pushButton, &QPushButton::clicked);
    QTest::keyClick(pushButton, Qt::Key(key));
    QCOMPARE(clicks.count(), 1);
    if (button == "StartBtn") {
        QCOMPARE(form.game.MoveNbr, 2);
        QCOMPARE(form.game.PlayKey.size(), size_t(9));
    } else {
        // The introduction is visible when the window opens, so a single press hides it.
        QVERIFY(!Find<QWidget>(form, "Intro")->isVisible());
    }
}

void ManualGameTest::cellsAreNotEditable() {
    StartedForm started;
    QVERIFY(started.ok());
    QTableWidget* grid = Grid(*started);
    // Blanks the cells, so that the last check can tell whether a text was typed into one.
    ClickButton(*started, "IntroBtn");
    const QModelIndex index = grid->model()->index(1, 1);
    // Double click, F2 and typing are the usual ways to open an editor in an item view. The mouse
    // event goes to the viewport, because visualRect gives its rectangle in viewport coordinates.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, "Z");
    QVERIFY(!grid->isPersistentEditorOpen(grid->item(1, 1)));
    QVERIFY(grid->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(grid->item(1, 1)->text(), QString(" "));
}

void ManualGameTest::wholeGame_data() {
    QTest::addColumn<uint64_t>("seed");
    for (uint64_t seed : {1, 2, 3, 4, 5, 6})
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
}

// No outcome is tied to a seed. The expected texts and bead changes are worked out from the final
// board, so each row holds whether its game is won, lost or drawn.
void ManualGameTest::wholeGame() {
    QFETCH(uint64_t, seed);
    StartedForm started(seed);
    QVERIFY(started.ok());
    TestForm& form = *started;
    const Game& game = form.game;
    const std::vector<BeadCounts> before = AllBeads(game);
    const std::vector<int> clicked = PlayManualGame(form);
    QVERIFY(game.GameOver);
    QVERIFY(form.messages.empty());
    QCOMPARE(form.beeps, 0);

    // Board, grid and move record agree with the clicks.
    QCOMPARE(GridBoard(form), game.Board);
    // '~' marks a move that wasn't made. The same number must come from the board, where each move
    // fills one cell: a game of seven moves leaves two '~' in both.
    const int moves = int(
        std::count_if(game.PlayKey.begin(), game.PlayKey.end(), [](char c) { return c != '~'; }));
    QCOMPARE(moves, int(9 - std::count(game.Board.begin(), game.Board.end(), '~')));
    QCOMPARE(game.PlayKey.size(), size_t(9));
    for (size_t i = 0; i < clicked.size(); ++i) {
        // The machine moves first, so the user's click i is move 2 * i + 1 counted from 0: the
        // third click, i = 2, is at index 5.
        QCOMPARE(game.PlayKey[2 * i + 1], char('0' + clicked[i]));
        QCOMPARE(game.Board[size_t(clicked[i] - 1)], 'O');
    }
    QCOMPARE(std::count(game.Board.begin(), game.Board.end(), 'O'), long(clicked.size()));
    // The even indexes are the machine's moves. Subtracting '1' turns the digit of a cell into its
    // board index, so '5' gives 4.
    for (int k = 0; k < moves; k += 2)
        QCOMPARE(game.Board[size_t(game.PlayKey[size_t(k)] - '1')], 'X');

    // The outcome everywhere the window shows it.
    const bool xWins = IsWin(game.Board, 'X'), oWins = IsWin(game.Board, 'O');
    const std::string outcome = xWins ? "X wins!" : oWins ? "O wins" : "A draw!";
    QCOMPARE(Find<QLabel>(form, "ResultLbl")->text().toStdString(), outcome);
    QCOMPARE(Lines(form, "Memo2"), ExpectedStats(outcome));
    QCOMPARE(game.TotalGames, 1);

    // The game's history entry names the last box used: its transform and its index in the
    // catalog.
    const int lastBox = game.BoxesUsed[size_t(game.BoxCount)];
    const char* transform = TransformNames[size_t(game.Positions[lastBox].Box->BoxTransform)];
    QStringList history = Lines(form, "Memo3");
    // Two lines stand in the history before any game. A game without traces adds four: a blank
    // line, the grid with the outcome, the move sequence and the transform.
    QCOMPARE(history.size(), 6);
    QCOMPARE(
        history.mid(2),
        QStringList({"",
                     QString("Game 1: Grid by row: %1, %2 ")
                         .arg(QString::fromStdString(game.Board), QString::fromStdString(outcome)),
                     "Move sequence by target position : " + QString::fromStdString(game.PlayKey),
                     QString("Transform: %1: Target pattern #: %2").arg(transform).arg(lastBox)}));

    // The boxes learned as the outcome says, and their listing lines show it.
    const QStringList listing = Lines(form, "Memo1");
    QCOMPARE(listing.size(), 304);
    // The machine makes the odd-numbered moves, one box for each, except that a ninth move uses
    // none. Five moves give 3 boxes, six also 3, seven give 4, and nine give 5 - 1 = 4.
    QCOMPARE(game.BoxCount, (moves + 1) / 2 - (moves == 9 ? 1 : 0));
    for (int i = 1; i <= game.BoxCount; ++i) {
        const int e = game.BoxesUsed[size_t(i)];
        const MatchBox& box = *game.Positions[e].Box;
        const int change = Sum(box.Beads) - Sum(before[size_t(e)]);
        const bool last = i == game.BoxCount;
        QCOMPARE(change, xWins ? 2 : oWins ? -1 : (last ? 0 : 1));
        QCOMPARE(box.Chosen, 0);
        QCOMPARE(listing.at(e).toStdString(), ListingLine(e, game.Positions[e].Key, box));
    }
    // Boxes the game didn't use must keep their beads. The count may be below BoxCount, because
    // the last box of a draw has no change in its total.
    int changedBoxes = 0;
    for (int e = 0; e < game.Positions.Count(); ++e)
        if (game.Positions[e].Box->Beads != before[size_t(e)]) ++changedBoxes;
    QVERIFY(changedBoxes <= game.BoxCount);

    // Further clicks make no move.
    const std::string board = game.Board;
    // A free cell of 0 means that the board is full and there is nothing left to click.
    if (const int free = LowestFreeCell(GridBoard(form))) ClickCell(form, free);
    QCOMPARE(game.Board, board);
}

void ManualGameTest::everyOutcomeThroughTheWindow() {
    StartedForm started;
    QVERIFY(started.ok());
    std::set<std::string> outcomes;
    // All games run in one window, so each is played with the beads that the games before it left.
    // The outcome for a seed thus depends on the earlier seeds too. The loop ends as soon as three
    // different results have been seen.
    for (uint64_t seed = 1; seed <= 200 && outcomes.size() < 3; ++seed) {
        started->game.Rng.Seed(seed);
        PlayManualGame(*started);
        outcomes.insert(Find<QLabel>(*started, "ResultLbl")->text().toStdString());
    }
    QVERIFY(started->messages.empty());
    QCOMPARE(outcomes, (std::set<std::string>{"X wins!", "O wins", "A draw!"}));
}

void ManualGameTest::verboseGameWritesTracesBeforeItsEntry() {
    StartedForm started(4);
    QVERIFY(started.ok());
    TestForm& form = *started;
    Find<QCheckBox>(form, "Verbose")->setChecked(true);
    PlayManualGame(form);
    const QStringList history = Lines(form, "Memo3").mid(2);
    const int boxMoves = form.game.BoxCount;
    // Each machine move that uses a box writes five lines, a blank one and four traces, and the
    // game's own entry adds four. With 3 boxes that makes 19 lines, and the "Game 1" line is at
    // index 16, after the entry's blank line.
    QCOMPARE(history.size(), 5 * boxMoves + 4);
    for (int i = 0; i < boxMoves; ++i) {
        QCOMPARE(history.at(5 * i), QString());
        QVERIFY(history.at(5 * i + 1).startsWith("DBGGame 1: Grid by row: "));
        // Box moves are the machine's, so their numbers are odd: i = 0, 1, 2 are moves 1, 3, 5.
        QVERIFY(history.at(5 * i + 2).startsWith(QString("DBGMove %1 sequence").arg(2 * i + 1)));
        QVERIFY(history.at(5 * i + 3).startsWith("DBGTransform: "));
        QVERIFY(history.at(5 * i + 4).startsWith("DBGTarget pattern #: "));
    }
    QVERIFY(history.at(5 * boxMoves + 1).startsWith("Game 1: Grid by row: "));
}

void ManualGameTest::listingAfterTyping_data() {
    // Lines count from 0, so 303 is the last of the listing's 304.
    QTest::addColumn<int>("line");   // where the caret is put
    QTest::addColumn<int>("column"); // -1: the line's end
    QTest::addColumn<QString>("keys");
    QTest::newRow("Enter in a line") << 139 << 10 << "\n";
    QTest::newRow("Enter at the end") << 303 << -1 << "\n";
    QTest::newRow("a line typed into") << 5 << 0 << "typed ";
    QTest::newRow("a line joined to the next") << 20 << -1 << "\x7f"; // Delete
}

// The listing takes typing, and each refresh puts every box's line back at its own line, near
// where the user was.
void ManualGameTest::listingAfterTyping() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, keys);
    StartedForm started(7);
    QVERIFY(started.ok());
    TestForm& form = *started;
    auto* memo1 = Find<QPlainTextEdit>(form, "Memo1");
    QVERIFY(!memo1->isReadOnly());
    const QTextBlock block = memo1->document()->findBlockByNumber(line);
    QTextCursor caret(block);
    // A block's length includes its end-of-line separator, so length() - 1 is the position just
    // after the last visible character.
    caret.setPosition(block.position() + (column < 0 ? block.length() - 1 : column));
    memo1->setTextCursor(caret);
    // Return and Delete are sent as keys, since they have to split or join lines as they do for a
    // user. The other characters are typed as text.
    for (const QChar key : keys) {
        if (key == QLatin1Char('\n'))
            QTest::keyClick(memo1, Qt::Key_Return);
        else if (key == QChar(0x7f))
            QTest::keyClick(memo1, Qt::Key_Delete);
        else
            QTest::keyClicks(memo1, QString(key));
    }
    QVERIFY(Lines(memo1) != CurrentListing(form.game)); // typed into
    // Set after the typing, because typing scrolls the view to the caret. The value must still be
    // 100 after the refresh.
    memo1->verticalScrollBar()->setValue(100);
    const int caretLine = memo1->textCursor().blockNumber();

    PlayManualGame(form);
    QVERIFY(form.game.GameOver);
    QCOMPARE(Lines(memo1), CurrentListing(form.game));
    QCOMPARE(memo1->verticalScrollBar()->value(), 100);
    QCOMPARE(memo1->textCursor().blockNumber(), std::min(caretLine, 303));
    // And the next refreshes go on from the lines as written.
    PlayManualGame(form);
    QCOMPARE(Lines(memo1), CurrentListing(form.game));
}

void ManualGameTest::resetWeightsAfterAGame() {
    StartedForm started(2);
    QVERIFY(started.ok());
    TestForm& form = *started;
    PlayManualGame(form);
    auto* memo1 = Find<QPlainTextEdit>(form, "Memo1");
    QTextCursor caret(memo1->document()->findBlockByNumber(100));
    memo1->setTextCursor(caret);
    // Counted in characters from the start of the text, so the last check is stricter than one on
    // the line alone.
    const int position = memo1->textCursor().position();

    ClickButton(form, "ResetWeightsBtn");
    for (const CatalogEntry& entry : form.game.Positions)
        QCOMPARE(entry.Box->Beads, entry.Box->StartBeads);
    const QStringList listing = Lines(memo1);
    QCOMPARE(listing.size(), 304);
    for (int e = 0; e < 304; ++e) {
        const QString line = listing.at(e);
        // The box number is padded to three places, as in "#  7: ". The two bead lists begin at
        // column 16, and after a reset they must be the same.
        QVERIFY(line.startsWith(QString("#%1: ").arg(e, 3)));
        const QStringList lists = line.mid(16).split(' ');
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists.at(0), lists.at(1));
    }
    QCOMPARE(memo1->textCursor().position(), position);
}

void ManualGameTest::clicksDuringAMoveAreDeferred_data() {
    QTest::addColumn<uint64_t>("seed");
    QTest::addColumn<bool>("duringTheFirstMove"); // else during the reply to the user's move
    QTest::addColumn<QStringList>("clicks");      // the buttons clicked while the move runs
    QTest::addColumn<bool>("closes");             // and then the window is closed
    QTest::addColumn<Deferred>("afterwards");
    QTest::newRow("Start during a reply")
        << uint64_t(6) << false << QStringList{"StartBtn"} << false << Deferred::NewGame;
    QTest::newRow("Start during the first move")
        << uint64_t(8) << true << QStringList{"StartBtn"} << false << Deferred::NewGame;
    QTest::newRow("AutoPlay twice during a reply")
        << uint64_t(12) << false << QStringList{"AutoPlayBtn", "AutoPlayBtn"} << false
        << Deferred::OneBatch;
    QTest::newRow("AutoPlay, then the window closes")
        << uint64_t(13) << false << QStringList{"AutoPlayBtn"} << true << Deferred::Nothing;
}

// A click that arrives while a machine move waits for window messages runs after the move
// returns, never under it; a close drops it.
void ManualGameTest::clicksDuringAMoveAreDeferred() {
    QFETCH(uint64_t, seed);
    QFETCH(bool, duringTheFirstMove);
    QFETCH(QStringList, clicks);
    QFETCH(bool, closes);
    QFETCH(Deferred, afterwards);
    StartedForm started(seed);
    QVERIFY(started.ok());
    TestForm& form = *started;
    Game& game = form.game;
    // The batch size, on which the totals and the history length checked below depend.
    Find<QSpinBox>(form, "GameCount")->setValue(3);
    // Rows about a reply make the first move before the hook is installed, so the hook's first
    // call comes from the reply.
    if (!duringTheFirstMove) ClickButton(form, "StartBtn");
    const int gamesBefore = game.TotalGames;
    int nested = 0;
    std::string keyBefore, keyAfter;
    int totalBefore = -1, totalAfter = -1;
    // Every call is counted but only the first one clicks. The record and the total are read on
    // both sides of the clicks, which shows whether a click acted at once.
    form.duringMessages = [&] {
        if (nested++ > 0) return;
        keyBefore = game.PlayKey, totalBefore = game.TotalGames;
        for (const QString& name : clicks) ClickButton(form, name.toLatin1().constData());
        keyAfter = game.PlayKey, totalAfter = game.TotalGames;
        if (closes) form.close(); // the user closes the window while the click waits
    };
    // The checks follow without any further waiting, so the deferred click must have done its work
    // by the time this call returns.
    if (duringTheFirstMove)
        ClickButton(form, "StartBtn");
    else
        ClickCell(form, LowestFreeCell(GridBoard(form)));
    form.duringMessages = nullptr;
    QVERIFY(nested > 0);
    QCOMPARE(keyAfter, keyBefore); // the game was not changed under the running move
    QCOMPARE(totalAfter, totalBefore);
    QVERIFY(form.messages.empty());

    switch (afterwards) {
    case Deferred::NewGame:
        if (duringTheFirstMove) QVERIFY(nested > 2); // the deferred start made its own move
        QCOMPARE(game.MoveNbr, 2);
        QCOMPARE(game.BoxCount, 1);
        QVERIFY(!game.GameOver);
        QCOMPARE(std::count(game.Board.begin(), game.Board.end(), 'X'), 1);
        // After a click during a reply, this shows that the user's O from the abandoned game is
        // gone.
        QCOMPARE(std::count(game.Board.begin(), game.Board.end(), 'O'), 0);
        QCOMPARE(game.PlayKey.Text().substr(1), std::string(8, '~'));
        QCOMPARE(GridBoard(form), game.Board);
        break;
    case Deferred::OneBatch: {
        QVERIFY(game.AutoMode);
        // The manual game's reply may have ended that game; then come the batch's three.
        QVERIFY(game.TotalGames == 3 || game.TotalGames == 4);
        const QStringList history = Lines(form, "Memo3");
        QCOMPARE(history.front(), QString("Click a \"Game\" line to replay it"));
        // The heading and four lines for each of the batch's three games. Nothing of the manual
        // game is left in the history.
        QCOMPARE(history.size(), 1 + 4 * 3);
        break;
    }
    case Deferred::Nothing:
        QVERIFY(!game.AutoMode);                     // no batch started after the window closed
        QVERIFY(game.TotalGames <= gamesBefore + 1); // at most the manual game's own end
        break;
    }
}

// Supplies the main function that creates the application and runs the slots. The moc include
// after it is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(ManualGameTest)
#include "ManualGameTest.moc"
