// The loop of a batch's quiet games (why they exist and what they keep equal: QuietBatch.h).
#include "QuietBatch.h"

#include <cassert>

#include "GameMoves.h"
#include "History.h"
#include "Opponent.h"

static_assert(PlayState<QuietPlay>);

namespace {

// One quiet game on p, from its start; false when the machine's move failed in it.
[[gnu::always_inline]] inline bool PlayQuietGame(Game& game, QuietPlay& p, int level) {
    GameMoves::StartGame(game, p, true);
    p.Board = BoardCells{};
    p.PlayKey = RecordCells{};
    for (;;) { // the machine's move, then the opponent's while the game goes on
        if (!GameMoves::PlayMachineMove(game, p)) return false;
        if (p.GameOver) return true;
        // The opponent's only message comes from its smart step, when no corner and no edge is
        // free. Its turns are moves 2, 4, 6 and 8, with 10 - MoveNbr free cells (each move
        // fills one): two at least, so a corner or an edge is free and no message can come.
        assert(p.MoveNbr % 2 == 0 && p.MoveNbr <= 8);
        assert(CellCount(p.Board.EmptyCells()) == 10 - p.MoveNbr);
        const char* message = nullptr;
        const int cell = ChooseOpponentMove(p.Board, p.MoveNbr, p.PlayKey, level, p.Rng, message);
        assert(message == nullptr);
        if (!GameMoves::PlaceOpponentCell(game, p, cell, true)) return true;
    }
}

// The game's fields from a QuietPlay's (by value, so that the play's address stays unknown to
// the compiler).
void TakeQuietState(Game& game, BoardCells board, RecordCells record, Random rng, int32_t moveNbr,
                    int32_t foundBox, int32_t boxCount, bool gameOver) {
    game.Board = board.Text();
    game.PlayKey = record.Text();
    assert(game.Board.Numbers() == board && game.PlayKey.Numbers() == record);
    game.Rng = rng;
    game.MoveNbr = moveNbr;
    game.FoundBox = foundBox;
    game.BoxCount = boxCount;
    game.GameOver = gameOver;
}

} // namespace

QuietEnd PlayQuietGames(Game& game, int n) {
    QuietEnd end;
    const int level = game.view.OpponentLevel();
    if (!IsScriptedLevel(level) || !game.Positions.HasTable() || game.BeadsOverTime.Enabled)
        return end;
    QuietPlay p(game);
    constexpr int OutcomeRoom = 4096; // games between two resizes of Outcomes
    bool stopped = game.AbortBatch;   // nothing in a quiet game can set it
    // The batch's last games show their history and trace: they are left to the caller.
    while (!stopped && end.game <= n && !EntryDue(game.AutoPlayEnd, game.TotalGames + 1)) {
        const size_t before = game.Outcomes.size();
        game.Outcomes.resize(before + OutcomeRoom);
        p.NextOutcome = game.Outcomes.data() + before;
        for (int i = 0;
             i < OutcomeRoom && end.game <= n && !EntryDue(game.AutoPlayEnd, game.TotalGames + 1);
             ++i, ++end.game) {
            if (!PlayQuietGame(game, p, level)) {
                // Stopped in the game: the batch goes on from there as before.
                end.then = QuietEnd::Then::MachineMove;
                stopped = true;
                break;
            }
        }
        game.Outcomes.resize(static_cast<size_t>(p.NextOutcome - game.Outcomes.data()));
    }
    TakeQuietState(game, p.Board, p.PlayKey, p.Rng, p.MoveNbr, p.FoundBox, p.BoxCount, p.GameOver);
    return end;
}
