// The game's rules on its state: catalog and boxes, moves, scoring, statistics, autoplay.
#include "Game.h"

#include "Board.h"
#include "CatalogFile.h"
#include "History.h"
#include "Opponent.h"
#include "Stats.h"
#include "Transforms.h"

namespace {

const char* const CatalogFile = "Positions.str";
const char* const SortedCatalogFile = "Positionssorted.str";

std::string InFolder(const std::string& folder, const char* name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + '/' + name;
}

// Counts the machine moves under way, so the window can tell when handlers run inside one.
class MoveScope {
public:
    explicit MoveScope(int& depth) : depth(depth) { ++depth; }
    ~MoveScope() { --depth; }
    MoveScope(const MoveScope&) = delete;
    MoveScope& operator=(const MoveScope&) = delete;

private:
    int& depth;
};

} // namespace

Game::Game(GameView& view, uint64_t seed) : Rng(seed), view(view) {}

bool Game::IsWin(char mark) const {
    return ::IsWin(Board, mark);
}

bool Game::CheckPlayKey() {
    const bool unique = PlayKeyUnique(PlayKey);
    if (!unique) view.ShowMessage("Dupe in playkey: " + PlayKey);
    return unique;
}

std::vector<std::string> Game::LoadCatalog(const std::string& folder) {
    std::vector<std::string> messages;
    Board = EmptyKey();
    const std::string path = InFolder(folder, CatalogFile);
    const CatalogCheck check = CheckCatalogFile(path, Positions);
    if (std::string message = StartupMessage(check); !message.empty())
        messages.push_back(std::move(message));
    if (!UsesFile(check.state)) Positions.Generate(Board, &view);
    bool writeSorted = true;
    if (WritesGenerated(check.state)) {
        if (std::string error = WriteCatalogFile(path, Positions); !error.empty()) {
            messages.push_back(error);
            writeSorted = false;
        }
    }
    if (writeSorted) {
        if (std::string error = WriteCatalogFile(InFolder(folder, SortedCatalogFile), Positions);
            !error.empty())
            messages.push_back(error);
    }
    Positions.BuildLookupTable();
    return messages;
}

void Game::SetCatalog(const Catalog& catalog) {
    Positions = catalog;
    Board = EmptyKey();
}

void Game::BuildBoxes() {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Positions.Count()));
    for (int i = 0; i < Positions.Count(); ++i) {
        CatalogEntry& entry = Positions[i];
        const int k = OpponentMarks(entry.Key);
        // Keys with more than three "O" (only in an edited file) are never drawn from.
        const int32_t init = BeadSettings[static_cast<size_t>(std::min(k, 3))];
        MatchBox& box = entry.Box ? *entry.Box : entry.Box.emplace();
        box.Fill(entry.Key, init);
        box.Chosen = 0;
        box.BoxMove = 2 * k + 1;
        lines.push_back(ListingLine(i, entry.Key, box));
    }
    BeadHistory.RecordAll(Positions, TotalGames);
    Trained = {};
    view.SetListing(lines);
}

void Game::ResetWeights() {
    std::vector<std::pair<int, std::string>> lines;
    for (int i = 0; i < Positions.Count(); ++i) {
        CatalogEntry& entry = Positions[i];
        if (!entry.Box) continue;
        entry.Box->Beads = entry.Box->StartBeads;
        lines.emplace_back(i, ListingLine(i, entry.Key, *entry.Box));
    }
    BeadHistory.RecordAll(Positions, TotalGames);
    Trained = {};
    view.ReplaceListingLines(lines);
}

Machine Game::TakeMachine() const {
    return CaptureMachine(Positions, BeadSettings, Trained);
}

void Game::OpenMachine(const Machine& machine) {
    BeadSettings = ReadBeadSettings(machine.Settings);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Positions.Count()));
    for (int i = 0; i < Positions.Count(); ++i) {
        CatalogEntry& entry = Positions[i];
        MatchBox& box = entry.Box ? *entry.Box : entry.Box.emplace();
        const BoxCounts& counts = machine.Boxes[static_cast<size_t>(i)];
        box.StartBeads = counts.StartBeads;
        box.Beads = counts.Beads;
        box.Chosen = 0; // a game under way scores none of the boxes it drew from
        box.BoxMove = 2 * OpponentMarks(entry.Key) + 1;
        lines.push_back(ListingLine(i, entry.Key, box));
    }
    Trained = machine.Games;
    BeadHistory.RecordAll(Positions, TotalGames);
    view.SetListing(lines);
}

void Game::ReportPositions() {
    std::array<int, 4> counts{};
    for (const CatalogEntry& entry : Positions) {
        if (!entry.Box) continue;
        const int move = entry.Box->BoxMove;
        if (move == 1 || move == 3 || move == 5 || move == 7)
            ++counts[static_cast<size_t>(move / 2)];
    }
    view.SetStats(StartupReportLines(counts[0], counts[1], counts[2], counts[3]));
}

bool Game::NewGame(bool autoMode) {
    MoveNbr = 1;
    GameOver = false;
    AutoMode = autoMode;
    BoxCount = 0;
    if (!AutoMode)
        for (int c = 1; c <= 9; ++c) view.SetGridCell(c, " ");
    Board = EmptyKey();
    PlayKey = Board;
    return MachineMove();
}

bool Game::MachineMove() {
    MoveScope scope(moveDepth);
    view.ProcessMessages();
    if (MoveNbr == 9) {
        int cell = 0;
        for (int c : {1, 4, 7, 2, 5, 8, 3, 6, 9})
            if (Cell(Board, c) == EmptyMark) {
                cell = c;
                break;
            }
        if (cell == 0) return false; // a full board: nothing to place
        Cell(Board, cell) = MachineMark;
        Cell(PlayKey, 9) = CellDigit(cell);
        CheckPlayKey();
        if (!AutoMode) view.SetGridCell(cell, "X");
    } else if (!BoxMove()) {
        return false;
    }
    if (IsWin(MachineMark))
        EndGame(MachineMark);
    else if (MoveNbr == 9)
        EndGame(EmptyMark);
    else
        ++MoveNbr;
    return true;
}

bool Game::BoxMove() {
    view.ProcessMessages();
    int t = 0;
    if (!Positions.FindBox(Board, t, FoundBox, &view) || !Positions[FoundBox].Box) {
        view.ShowMessage("System error - position " + Board + " not found in table");
        return false;
    }
    MatchBox& box = *Positions[FoundBox].Box;
    std::string key = ApplyTransform(Board, t);
    box.BoxTransform = t;
    if (view.Verbose() && AutoPlayEnd - TotalGames <= 10)
        view.AppendHistory(
            TraceLines(TotalGames + 1, Board, MoveNbr, PlayKey, TransformNames[t], FoundBox, key));

    auto freeSum = [&] {
        int64_t sum = 0;
        for (int c = 1; c <= 9; ++c)
            if (Cell(key, c) == EmptyMark) sum += box.Beads[c - 1];
        return sum;
    };
    int64_t sum = freeSum();
    if (sum == 0) {
        box.Beads = box.StartBeads;
        sum = freeSum();
    }
    int drawn = 0;
    if (sum > 0) {
        const auto r = static_cast<int64_t>(Rng(static_cast<uint64_t>(sum))) + 1;
        int64_t running = 0;
        for (int c = 1; c <= 9 && drawn == 0; ++c) {
            if (Cell(key, c) != EmptyMark) continue;
            running += box.Beads[c - 1];
            if (running >= r) drawn = c;
        }
    }
    if (drawn == 0) {
        view.ShowMessage("Weights error");
        return false;
    }
    while (Cell(key, drawn) != EmptyMark) {
        if (++drawn > 9) {
            Stop("Cannot assign 'X' to transformed key" + key);
            return false;
        }
    }
    box.Chosen = static_cast<uint8_t>(drawn);
    Cell(key, drawn) = MachineMark;
    uint8_t boardCell = static_cast<uint8_t>(drawn);
    Board = UndoTransform(key, t, boardCell);
    Cell(PlayKey, MoveNbr) = CellDigit(boardCell);
    CheckPlayKey();
    if (BoxCount < 4) BoxesUsed[static_cast<size_t>(++BoxCount)] = FoundBox;
    if (!AutoMode) RedrawGrid();
    return true;
}

void Game::RedrawGrid() {
    for (int c = 1; c <= 9; ++c) {
        const char mark = Cell(Board, c);
        view.SetGridCell(c, mark == EmptyMark ? " " : std::string(1, mark));
    }
}

void Game::EndGame(char mark) {
    const char* outcome;
    int64_t base, last;
    if (mark == MachineMark) {
        outcome = "X wins!";
        ++MachineWins;
        base = BeadSettings[4];
        last = int64_t{BeadSettings[4]} + BeadSettings[5];
        Outcomes.push_back(Outcome::MachineWin);
        ++Trained.MachineWins;
    } else if (mark == OpponentMark) {
        outcome = "O wins";
        ++OpponentWins;
        base = BeadSettings[6];
        last = int64_t{BeadSettings[6]} + BeadSettings[7];
        Outcomes.push_back(Outcome::OpponentWin);
        ++Trained.OpponentWins;
    } else {
        outcome = "A draw!";
        base = BeadSettings[8];
        last = 0;
        Outcomes.push_back(Outcome::Draw);
        ++Trained.Draws;
    }
    if (!AutoMode) view.SetResult(outcome);
    ++TotalGames;
    ++Trained.Games;
    for (int i = 1; i <= BoxCount; ++i) {
        MatchBox& box = *Positions[BoxesUsed[static_cast<size_t>(i)]].Box;
        if (box.Chosen == 0) continue; // rebuilt during the game: nothing of it was drawn
        int32_t& count = box.Beads[box.Chosen - 1];
        count = AdjustBeads(count, i < BoxCount ? base : last);
        BeadHistory.Record(BoxesUsed[static_cast<size_t>(i)], TotalGames, box.Beads, box.Chosen);
        box.Chosen = 0;
    }
    if (!AutoMode) {
        ShowStats();
        ShowUsedBoxes();
    }
    if (AutoPlayEnd - TotalGames <= 100) {
        const char* transform = nullptr;
        int lastBox = -1;
        if (BoxCount > 0) {
            lastBox = BoxesUsed[static_cast<size_t>(BoxCount)];
            transform = TransformNames[static_cast<size_t>(Positions[lastBox].Box->BoxTransform)];
        }
        view.AppendHistory(EntryLines(TotalGames, Board, outcome, PlayKey, transform, lastBox));
    }
    GameOver = true;
}

void Game::ShowUsedBoxes() {
    std::vector<std::pair<int, std::string>> lines;
    for (int i = 1; i <= BoxCount; ++i) {
        const int e = BoxesUsed[static_cast<size_t>(i)];
        lines.emplace_back(e, ListingLine(e, Positions[e].Key, *Positions[e].Box));
    }
    view.ReplaceListingLines(lines);
}

void Game::UserMove(int cell, const std::string& cellText) {
    if (AutoMode) return;
    if (cellText != " ") {
        view.Beep();
        return;
    }
    if (MoveNbr % 2 == 1) {
        view.ShowMessage("Machine moves first, click Start button to begin a game");
        return;
    }
    if (GameOver) return;
    view.SetGridCell(cell, "O");
    PlayOpponentMove(cell, false); // the user's move gets no duplicate check
}

bool Game::PlayOpponentMove(int cell, bool checkPlayKey) {
    Cell(Board, cell) = OpponentMark;
    Cell(PlayKey, MoveNbr) = CellDigit(cell);
    if (checkPlayKey) CheckPlayKey();
    if (IsWin(OpponentMark)) {
        EndGame(OpponentMark);
        return true;
    }
    ++MoveNbr;
    return MachineMove();
}

int Game::OpponentMove() {
    const int level = view.OpponentLevel();
    if (level == PerfectLevel) return PerfectMove(Board, Rng);
    return ChooseOpponentMove(Board, MoveNbr, PlayKey, level, Rng, view);
}

void Game::AutoPlay() {
    Replaying = false;
    AbortBatch = false;
    // The batch's end is known before its first move, so that move is traced only when it
    // belongs to the batch's last 10 games.
    const int n = view.GameCount();
    AutoPlayEnd = n + TotalGames;
    bool playing = NewGame(true);
    for (int i = 1; i <= n && playing && !AbortBatch; ++i) {
        while (playing && !GameOver && !AbortBatch)
            playing = PlayOpponentMove(OpponentMove(), true);
        if (playing && i < n && !AbortBatch) playing = NewGame(true);
    }
    ShowStats();
    ShowUsedBoxes();
    Replaying = false;
}

void Game::ShowStats() {
    view.SetStats(StatsLines({TotalGames, MachineWins, OpponentWins, LastTotalGames,
                              LastMachineWins, LastOpponentWins}));
    LastTotalGames = TotalGames;
    LastMachineWins = MachineWins;
    LastOpponentWins = OpponentWins;
}

void Game::ResetStats() {
    TotalGames = MachineWins = OpponentWins = 0;
    LastTotalGames = LastMachineWins = LastOpponentWins = 0;
    Outcomes.clear();
    BeadHistory.Restart(Positions, 0);
    ShowStats();
    GameOver = true;
}

void Game::Stop(const std::string& message) {
    view.ShowMessage(message);
    view.Terminate(1);
}
