// Quiet games: the fast path of an autoplay batch on a quiet view (the trainer's).
//
// Why: such a batch shows nothing before its last 101 games, yet a game played on the Game
// itself pays at every move for what a shown game needs: the board and the record as text
// beside their numbers, the duplicate check, the calls to the view, the level read from it.
// A quiet game plays the same moves (GameMoves.h) on a QuietPlay instead: the board and the
// record as numbers alone, a copy of the random source, the level read once per batch, nothing
// called out of line, so that the compiler keeps the state in registers. It buys, measured
// with beadlore-train (10 M games, default settings, one thread on one core; games per second
// the best of 7 runs, instructions per game from callgrind), without quiet games and with them:
//
//   --level                   1      2      3      4      5
//   shown, M games/s        8.0    8.1    7.6    8.6    7.6
//   quiet, M games/s        9.5    9.7    9.2   10.1    9.1
//   shown, instructions    1614   1550   1662   1554   1750
//   quiet, instructions    1121   1082   1118   1079   1178
//
// What it must keep equal: everything a batch leaves is what the same batch leaves on a shown
// view: every box, the counters and outcomes, the game's state, the random source and so every
// later draw, the history and the messages (QuietBatchTest; KnownBatchesTest and the trainer's
// KnownResultsTest hold the figures). So a quiet game makes the draws the game makes, in the
// same order, and hands the batch back to the shown moves wherever a game shows something:
// before the batch's last 101 games (their history, the last 10's traces), and at a machine
// move that fails (its message).
//
// What it relies on, checked by assertions in debug builds: a box holds beads on free cells
// only, so the drawn cell is free; a quiet game's record, which starts empty, never holds a
// cell twice; an opponent's turn has two free cells or more, so the opponent never has a
// message to give; the numbers of the board and the record match the texts they become.
#pragma once

#include <array>
#include <cstdint>

#include "Board.h"
#include "Game.h"
#include "Outcome.h"
#include "Random.h"

// The state a quiet game's moves change: the game's fields of the same names, with the board
// and the record as numbers alone (PlayState in GameMoves.h says what the moves use).
struct QuietPlay {
    explicit QuietPlay(Game& game) : Rng(game.Rng), BoxesUsed(game.BoxesUsed) {}
    BoardCells Board;
    RecordCells PlayKey;
    Random Rng;
    int32_t MoveNbr = 1;
    int32_t FoundBox = 0;
    int32_t BoxCount = 0;
    bool GameOver = false;
    std::array<int32_t, 5>& BoxesUsed; // the game's own: written once a move
    Outcome* NextOutcome = nullptr;    // into room made in Outcomes beforehand
};

// Where a batch's quiet games ended: at the start of game `game`, or in it, before the
// machine's move, which is to show its failure.
struct QuietEnd {
    enum class Then { NewGame, MachineMove };
    int game = 1;
    Then then = Then::NewGame;
};

// The quiet games of an autoplay batch of n games on a quiet view, its AutoPlayEnd
// set: at a scripted level, with the bead record off and a catalog that answers every board
// from its table, plays games while no history entry or trace is due, then sets the game's
// fields from the last one (otherwise it plays none). Game::AutoPlay plays the rest.
QuietEnd PlayQuietGames(Game& game, int n);
