// The state and rules of the game in progress and of the current run of games.
//
// The order of a game: NewGame resets the per-game state and calls MachineMove for move 1.
// Then the opponent's "O" (UserMove from a board click, or the autoplay driver with the
// scripted opponent, the perfect player or the second machine) and MachineMove alternate; whichever
// move completes a line, or the machine's move 9, calls EndGame, which scores the boxes used and
// sets GameOver. Everything the player sees goes out through the GameView.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "BeadRecord.h"
#include "Board.h"
#include "GameView.h"
#include "MachineFile.h"
#include "MatchBox.h"
#include "Outcome.h"
#include "Positions.h"
#include "Random.h"

// The opponent level that plays perfectly.
inline constexpr int PerfectLevel = 100;
// The opponent level at which the second matchbox machine plays "O".
inline constexpr int MachineLevel = 101;

// The second matchbox machine: boxes for the positions where "O" is to move (before moves
// 2, 4, 6 and 8), drawn from and scored as the first machine's are, from its own side.
struct SecondMachine {
    Catalog Positions; // SecondMachineCatalog(); a machine file keeps its counts
    int32_t FoundBox = 0;
    std::array<int32_t, 5> BoxesUsed{}; // indices 1..4 are used
    int32_t BoxCount = 0;
    BeadRecord BeadHistory; // as the first machine's
    // It has played since its boxes were fresh, or its boxes came from a file: a saved
    // machine then keeps them.
    bool Played = false;

    // Its box of the last "O" move of the current or latest game; -1 when it made none.
    int LastBox() const { return BoxCount > 0 ? BoxesUsed[static_cast<size_t>(BoxCount)] : -1; }
};

class Game {
public:
    explicit Game(GameView& view, uint64_t seed = 1);

    // --- The game state, in its order of declaration ---
    int32_t MoveNbr = 0;
    int32_t MachineWins = 0;
    int32_t LastMachineWins = 0;
    int32_t OpponentWins = 0;
    int32_t LastOpponentWins = 0;
    int32_t AutoPlayEnd = 0;
    int32_t TotalGames = 0;
    int32_t LastTotalGames = 0;
    BoardKey Board;
    PlayRecord PlayKey;
    Catalog Positions;
    int32_t FoundBox = 0;
    bool GameOver = false;
    bool AutoMode = false;
    bool Replaying = false;
    std::array<int32_t, 5> BoxesUsed{}; // indices 1..4 are used
    int32_t BoxCount = 0;

    SecondMachine OMachine;
    BeadParameters BeadSettings = DefaultBeadSettings();
    Random Rng;
    std::vector<Outcome> Outcomes;
    // Each box's bead counts over the games since the statistics reset.
    BeadRecord BeadHistory;
    TrainedGames Trained;    // every game since the boxes were fresh, across statistics resets
    bool AbortBatch = false; // set when the window closes: a running batch stops

    // --- Board rules ---
    bool IsWin(char mark) const;
    bool CheckPlayKey() {
        if (PlayKey.Unique()) return true;
        ShowDupe();
        return false;
    }

    // --- Catalog and boxes ---
    // Reads "Positions.str" in folder, or generates the catalog and writes it there; then
    // writes "Positionssorted.str". A broken file gives one message and, unless it is wholly
    // usable, the generated catalog for this run (see CatalogFile.h). Returns the messages
    // to show (empty when all went well).
    std::vector<std::string> LoadCatalog(const std::string& folder);
    // Takes a catalog built elsewhere (the trainer shares one between its runs).
    void SetCatalog(const Catalog& catalog);
    // Both machines' boxes; the listing shows the first machine's.
    void BuildBoxes();
    void ResetWeights();
    // The machine as a file keeps it, and one from a file (checked against this catalog):
    // its settings and counts replace the machine's, and the listing shows them.
    Machine TakeMachine() const;
    void OpenMachine(const Machine& machine);
    // The five start-up lines: positions per machine move.
    void ReportPositions();

    // --- Playing ---
    // Returns false when the machine could not make move 1.
    bool NewGame(bool autoMode);
    // Returns false when the move was abandoned (its message has been shown).
    bool MachineMove();
    void EndGame(char mark);
    void ShowUsedBoxes();
    // A click on board cell 1..9 that shows `shown` on the grid. In a game the game's Board
    // decides, whatever the grid shows: a cell the game holds beeps. With no game in
    // progress the grid shows no game (numbers, blanks, a replayed game's end) and its text
    // decides, as it always has: anything but a blank beeps.
    void UserMove(int cell, const std::string& shown = " ");
    // The opponent's cell at the level the view gives; 0 when the second machine could not
    // move (its message has been shown).
    int OpponentMove();
    // One autoplay batch of the view's GameCount games.
    void AutoPlay();
    // True while a machine move or an autoplay batch is under way (their event processing
    // may run handlers).
    bool MoveRunning() const { return moveDepth > 0; }
    // True from a manual game's start until its end: then the grid is to show Board.
    bool GameInProgress() const { return !AutoMode && !GameOver && !PlayKey.empty(); }
    // Writes all nine grid cells from Board.
    void RedrawGrid();

    // --- Statistics ---
    void ShowStats();
    void ResetStats();

private:
    // A machine's boxes and its record of the current game (none for a quiet game).
    struct Side {
        Catalog& positions;
        int32_t& foundBox;
        std::array<int32_t, 5>& boxesUsed;
        int32_t& boxCount;
        BeadRecord* record;
        char mark;
    };
    // The state a game's moves change: the game's own fields, or a copy of them in the games
    // of a batch that show nothing ("quiet" games, see PlayQuietGames), with the board and the
    // record as numbers alone. The moves below are written once for both; in a quiet game they
    // call nothing, so that the compiler can keep more of this state in registers.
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
    template <class P> static constexpr bool Shows = std::is_same_v<P, Game>;
    template <class P> Side MachineSide(P& p) {
        return {Positions,  p.FoundBox, p.BoxesUsed, p.BoxCount, Shows<P> ? &BeadHistory : nullptr,
                MachineMark};
    }
    Side SecondSide() {
        return {OMachine.Positions, OMachine.FoundBox,     OMachine.BoxesUsed,
                OMachine.BoxCount,  &OMachine.BeadHistory, OpponentMark};
    }
    // The duplicate check of the record after a move. A quiet game needs none: its moves all
    // go on free cells (a box holds beads on free cells only, the opponent picks free cells),
    // whose digits its record, which started empty, cannot hold yet.
    template <class P> void CheckRecord(P&) {
        if constexpr (Shows<P>) CheckPlayKey();
    }
    // The state of a new game but its board and move record.
    template <class P> void StartGame(P& p, bool autoMode) {
        p.MoveNbr = 1;
        p.GameOver = false;
        AutoMode = autoMode;
        p.BoxCount = 0;
        OMachine.BoxCount = 0;
    }
    // The machine's move; false when it could not be made: its message has been shown, or, in
    // a quiet game, the batch is to play that move as before (see AutoPlay). Inlined into the
    // loop of the quiet games.
    template <class P> [[gnu::always_inline]] inline bool PlayMachineMove(P& p);
    // The opponent's move on cell; true when the game goes on.
    template <class P>
    [[gnu::always_inline]] inline bool PlaceOpponentCell(P& p, int cell, bool checkPlayKey);
    // Where a batch's quiet games ended: at the start of game `game`, or in it, before the
    // machine's move (which is to show its failure) or before the opponent's move on cell
    // (whose message is to be shown first).
    struct QuietEnd {
        enum class Then { NewGame, MachineMove, OpponentMove };
        int game = 1;
        Then then = Then::NewGame;
        int cell = 0;
        const char* message = nullptr;
    };
    // On a view that is not live, with the bead record off, at a scripted level and with a
    // catalog that answers every board from its table: plays the batch's games on a
    // QuietPlay while no history entry or trace is due and nothing is to be shown, with the
    // level read once, then sets the game's fields from it.
    QuietEnd PlayQuietGames(int n);
    // The game's fields from a QuietPlay's (by value, so that the play's address stays unknown
    // to the compiler).
    void TakeQuietState(BoardCells board, RecordCells record, Random rng, int32_t moveNbr,
                        int32_t foundBox, int32_t boxCount, bool gameOver);
    // Draws the side's move from the box of p's board and records it in the box and the
    // side's boxes used; returns the board cell, or 0 after the message of a failure (none in
    // a quiet game). Inlined into each machine's move.
    template <class P> [[gnu::always_inline]] inline int DrawFromBox(P& p, Side side);
    // EndGame on p: a quiet game shows no result, statistics or entry, and its outcome goes
    // into the room made for it.
    template <class P> [[gnu::always_inline]] inline void FinishGame(P& p, char mark);
    // The end of a game on p: EndGame, out of the moves' way, for the game itself; inline in a
    // quiet game.
    template <class P> [[gnu::always_inline]] void EndOn(P& p, char mark) {
        if constexpr (Shows<P>)
            EndGame(mark);
        else
            FinishGame(p, mark);
    }
    // Inlined into the game's end, as the draw is into the move.
    [[gnu::always_inline]] inline void ScoreBoxes(Side side, GameResult result);
    // Both machines' bead records take every box's counts now.
    void RecordAllBoxes();
    // In a watched batch: the board after each move, then the view's pause.
    bool Watched();
    void ShowWatchedMove();
    void ShowRunningStats();

    // Places "O" on cell, then ends the game or lets the machine reply; false when the
    // reply could not be made.
    bool PlayOpponentMove(int cell, bool checkPlayKey);
    // The rare ends of a move, kept out of its way: the message shown, and 0.
    [[gnu::cold]] int Fail(const char* message);
    [[gnu::cold]] int NotFound();
    // The verbose trace of the machine's move from box, seen under transform t.
    [[gnu::cold]] void Trace(int t, int box);
    [[gnu::cold]] void ShowDupe();
    // The history entry of the game just ended.
    [[gnu::cold]] void AppendEntry(const char* outcome);

    GameView& view;
    const bool live; // view.Live(): else the game skips its event processing and watching
    int moveDepth = 0;
    bool batchRunning = false;
};
