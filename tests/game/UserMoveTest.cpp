// A click on the board: which clicks make the user's move, and what the others do.
#include <gtest/gtest.h>

#include "Board.h"
#include "FakeView.h"
#include "Game.h"

namespace {

enum class Answer { Move, Nothing, Beep, Message };

struct ClickCase {
    const char* state;
    bool autoMode;
    int moveNbr;
    bool gameOver;
    const char* cellText;
    Answer answer;
};

const ClickCase clickCases[] = {
    {"user's turn", false, 2, false, " ", Answer::Move},
    {"autoplay", true, 2, false, " ", Answer::Nothing},
    {"autoplay, occupied cell", true, 2, false, "X", Answer::Nothing},
    {"cell shows X", false, 2, false, "X", Answer::Beep},
    {"cell shows O", false, 2, false, "O", Answer::Beep},
    {"numbered cell", false, 2, false, "7", Answer::Beep},
    {"cell never written", false, 2, false, "", Answer::Beep},
    {"two blanks", false, 2, false, "  ", Answer::Beep},
    {"no game started yet", false, 1, false, " ", Answer::Message},
    {"machine's reply running", false, 3, false, " ", Answer::Message},
    {"occupied while the machine moves", false, 3, false, "X", Answer::Beep},
    {"machine won", false, 5, true, " ", Answer::Message},
    {"user won", false, 6, true, " ", Answer::Nothing},
    {"statistics reset in the user's turn", false, 2, true, " ", Answer::Nothing},
};

TEST(UserMoveTest, ClickRulesByState) {
    for (const auto& c : clickCases) {
        PlayGame p;
        ForceDraw(p.game, EmptyKey(), 1);
        p.game.NewGame(false);
        p.game.AutoMode = c.autoMode;
        p.game.MoveNbr = c.moveNbr;
        p.game.GameOver = c.gameOver;
        const std::string board = p.game.Board, record = p.game.PlayKey;
        p.view.gridWrites = 0;

        p.game.UserMove(5, c.cellText);
        switch (c.answer) {
        case Answer::Move:
            EXPECT_EQ(Cell(p.game.Board, 5), 'O') << c.state;
            EXPECT_EQ(Cell(p.game.PlayKey, 2), '5') << c.state;
            EXPECT_EQ(p.game.MoveNbr, 4) << c.state << ": the machine replies";
            EXPECT_EQ(CountOf(p.game.Board, MachineMark), 2) << c.state;
            EXPECT_EQ(p.view.grid[4], "O") << c.state;
            break;
        case Answer::Nothing:
        case Answer::Beep:
        case Answer::Message:
            EXPECT_EQ(p.game.Board, board) << c.state;
            EXPECT_EQ(p.game.PlayKey, record) << c.state;
            EXPECT_EQ(p.game.MoveNbr, c.moveNbr) << c.state;
            EXPECT_EQ(p.view.gridWrites, 0) << c.state;
            break;
        }
        EXPECT_EQ(p.view.beeps, c.answer == Answer::Beep ? 1 : 0) << c.state;
        if (c.answer == Answer::Message) {
            EXPECT_EQ(
                p.view.messages,
                std::vector<std::string>{"Machine moves first, click Start button to begin a game"})
                << c.state;
        } else {
            EXPECT_TRUE(p.view.messages.empty()) << c.state;
        }
    }
}

TEST(UserMoveTest, AfterAMachineWinClicksGetTheMessage) {
    PlayGame p;
    PlayManual(p.game, {1, 2, 5, 3, 9});
    ASSERT_TRUE(p.game.GameOver);
    p.game.UserMove(4, p.view.grid[3]);
    EXPECT_EQ(p.view.messages.size(), 1u);
    p.game.UserMove(1, p.view.grid[0]);
    EXPECT_EQ(p.view.beeps, 1) << "cell 1 shows the machine's X";
}

// A click handled while the machine's reply processes events meets an odd move number.
TEST(UserMoveTest, ClickDuringTheMachinesReplyGetsTheMessage) {
    PlayGame p;
    ForceDraw(p.game, EmptyKey(), 1);
    p.game.NewGame(false);
    bool clicked = false;
    p.view.onProcess = [&] {
        if (clicked) return;
        clicked = true;
        p.game.UserMove(9, " ");
    };
    p.game.UserMove(5, " ");
    ASSERT_TRUE(clicked);
    EXPECT_EQ(p.view.messages,
              std::vector<std::string>{"Machine moves first, click Start button to begin a game"});
    EXPECT_EQ(p.game.MoveNbr, 4) << "the reply went on";
    EXPECT_EQ(CountOf(p.game.Board, MachineMark), 2);
    EXPECT_EQ(CountOf(p.game.Board, OpponentMark), 1);
}

TEST(UserMoveTest, WholeManualGameThroughTheGrid) {
    PlayGame p(21);
    p.game.NewGame(false);
    // Click the free cells shown, lowest first, until the game is over.
    for (int clicks = 0; !p.game.GameOver && clicks < 5; ++clicks) {
        int cell = 1;
        while (p.view.grid[static_cast<size_t>(cell - 1)] != " ") ++cell;
        p.game.UserMove(cell, p.view.grid[static_cast<size_t>(cell - 1)]);
    }
    ASSERT_TRUE(p.game.GameOver);
    EXPECT_TRUE(p.view.messages.empty());
    EXPECT_EQ(p.view.beeps, 0);
    EXPECT_EQ(p.game.TotalGames, 1);
    for (int c = 1; c <= 9; ++c) {
        const char mark = Cell(p.game.Board, c);
        EXPECT_EQ(p.view.grid[static_cast<size_t>(c - 1)],
                  mark == EmptyMark ? " " : std::string(1, mark));
    }
    // The record replays onto the final board.
    std::string replayed = EmptyKey();
    for (int k = 1; k <= 9 && Cell(p.game.PlayKey, k) != EmptyMark; ++k)
        Cell(replayed, Cell(p.game.PlayKey, k) - '0') = k % 2 ? MachineMark : OpponentMark;
    EXPECT_EQ(replayed, p.game.Board);
    EXPECT_TRUE(PlayKeyUnique(p.game.PlayKey));
}

} // namespace
