// The state and rules of the game in progress and of the current run of games.
//
// The order of a game: NewGame resets the per-game state and calls MachineMove for move 1.
// Then the opponent's "O" (UserMove from a board click, or the autoplay driver with the
// scripted opponent) and MachineMove alternate; whichever move completes a line, or the
// machine's move 9, calls EndGame, which scores the boxes used and sets GameOver.
// Everything the player sees goes out through the GameView.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BeadRecord.h"
#include "GameView.h"
#include "MachineFile.h"
#include "MatchBox.h"
#include "Positions.h"
#include "Random.h"

// The opponent level that plays perfectly (the trainer's extra level).
inline constexpr int PerfectLevel = 100;

// One byte per finished game since the last statistics reset.
enum class Outcome : uint8_t { MachineWin, Draw, OpponentWin };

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
    std::string Board;
    std::string PlayKey;
    Catalog Positions;
    int32_t FoundBox = 0;
    bool GameOver = false;
    bool AutoMode = false;
    bool Replaying = false;
    std::array<int32_t, 5> BoxesUsed{}; // indices 1..4 are used
    int32_t BoxCount = 0;

    BeadParameters BeadSettings = DefaultBeadSettings();
    Random Rng;
    std::vector<Outcome> Outcomes;
    // Each box's bead counts over the games since the statistics reset.
    BeadRecord BeadHistory;
    TrainedGames Trained;    // every game since the boxes were fresh, across statistics resets
    bool AbortBatch = false; // set when the window closes: a running batch stops

    // --- Board rules ---
    bool IsWin(char mark) const;
    bool CheckPlayKey();

    // --- Catalog and boxes ---
    // Reads "Positions.str" in folder, or generates the catalog and writes it there; then
    // writes "Positionssorted.str". A broken file gives one message and, unless it is wholly
    // usable, the generated catalog for this run (see CatalogFile.h). Returns the messages
    // to show (empty when all went well).
    std::vector<std::string> LoadCatalog(const std::string& folder);
    // Takes a catalog built elsewhere (the trainer shares one between its runs).
    void SetCatalog(const Catalog& catalog);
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
    // A click on board cell 1..9, whose grid cell shows cellText.
    void UserMove(int cell, const std::string& cellText);
    // The opponent's cell at the level the view gives.
    int OpponentMove();
    // One autoplay batch of the view's GameCount games.
    void AutoPlay();
    // True while a machine move is under way (its event processing may run handlers).
    bool MoveRunning() const { return moveDepth > 0; }

    // --- Statistics ---
    void ShowStats();
    void ResetStats();

private:
    // Places "O" on cell, then ends the game or lets the machine reply; false when the
    // reply could not be made.
    bool PlayOpponentMove(int cell, bool checkPlayKey);
    bool BoxMove();
    void RedrawGrid();
    void Stop(const std::string& message);

    GameView& view;
    int moveDepth = 0;
};
