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

// Sets every box of the catalog from the settings, for the machine playing mover; returns
// the listing lines.
std::vector<std::string> FillBoxes(Catalog& positions, char mover, const BeadParameters& settings) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(positions.Count()));
    for (int i = 0; i < positions.Count(); ++i) {
        CatalogEntry& entry = positions[i];
        const int move = BoxMoveOf(entry.Key, mover);
        MatchBox& box = entry.Box ? *entry.Box : entry.Box.emplace();
        box.Fill(entry.Key, settings[BeadSlot::Init1 + static_cast<size_t>(InitLevel(move))]);
        box.Chosen = 0;
        box.BoxMove = move;
        lines.push_back(ListingLine(i, entry.Key, box));
    }
    return lines;
}

// Sets every box of the catalog to the counts of a machine file; returns the listing lines.
std::vector<std::string> SetBoxes(Catalog& positions, char mover,
                                  const std::vector<BoxCounts>& counts) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(positions.Count()));
    for (int i = 0; i < positions.Count(); ++i) {
        CatalogEntry& entry = positions[i];
        MatchBox& box = entry.Box ? *entry.Box : entry.Box.emplace();
        const BoxCounts& kept = counts[static_cast<size_t>(i)];
        box.StartBeads = kept.StartBeads;
        box.Beads = kept.Beads;
        box.Chosen = 0; // a game under way scores none of the boxes it drew from
        box.BoxMove = BoxMoveOf(entry.Key, mover);
        lines.push_back(ListingLine(i, entry.Key, box));
    }
    return lines;
}

void ResetBoxes(Catalog& positions, std::vector<std::pair<int, std::string>>* lines) {
    for (int i = 0; i < positions.Count(); ++i) {
        CatalogEntry& entry = positions[i];
        if (!entry.Box) continue;
        entry.Box->Beads = entry.Box->StartBeads;
        if (lines) lines->emplace_back(i, ListingLine(i, entry.Key, *entry.Box));
    }
}

// Counts the machine moves and batches under way, so the window can tell when handlers run
// inside one.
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

Game::Game(GameView& view, uint64_t seed) : Rng(seed), view(view), live(view.Live()) {
    OMachine.Positions = SecondMachineCatalog();
}

bool Game::IsWin(char mark) const {
    return Board.IsWin(mark);
}

void Game::ShowDupe() {
    view.ShowMessage("Dupe in playkey: " + PlayKey.Text());
}

std::vector<std::string> Game::LoadCatalog(const std::string& folder) {
    std::vector<std::string> messages;
    Board = EmptyKey();
    const std::string path = InFolder(folder, CatalogFile);
    const CatalogCheck check = CheckCatalogFile(path, Positions);
    if (std::string message = StartupMessage(check); !message.empty())
        messages.push_back(std::move(message));
    if (!UsesFile(check.state)) {
        // Whatever a broken file gave is dropped: the run plays the generated catalog alone.
        Positions.Clear();
        std::string board = Board.Text();
        Positions.Generate(board, [this] { view.ProcessMessages(); });
        Board = board;
    }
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
    FillBoxes(OMachine.Positions, OpponentMark, BeadSettings);
    OMachine.Played = false;
    std::vector<std::string> lines = FillBoxes(Positions, MachineMark, BeadSettings);
    RecordAllBoxes();
    Trained = {};
    view.SetListing(lines);
}

void Game::ResetWeights() {
    ResetBoxes(OMachine.Positions, nullptr);
    std::vector<std::pair<int, std::string>> lines;
    ResetBoxes(Positions, &lines);
    RecordAllBoxes();
    Trained = {};
    view.ReplaceListingLines(lines);
}

Machine Game::TakeMachine() const {
    Machine machine = CaptureMachine(Positions, BeadSettings, Trained);
    if (OMachine.Played) machine.OBoxes = CaptureBoxes(OMachine.Positions);
    return machine;
}

void Game::OpenMachine(const Machine& machine) {
    BeadSettings = ReadBeadSettings(machine.Settings);
    OMachine.Played = !machine.OBoxes.empty();
    if (OMachine.Played)
        SetBoxes(OMachine.Positions, OpponentMark, machine.OBoxes);
    else
        FillBoxes(OMachine.Positions, OpponentMark, BeadSettings);
    std::vector<std::string> lines = SetBoxes(Positions, MachineMark, machine.Boxes);
    Trained = machine.Games;
    // The boxes are the file's from now on: their charts start at its counts, not with a jump
    // from the counts before.
    BeadHistory.Restart(Positions, TotalGames);
    OMachine.BeadHistory.Restart(OMachine.Positions, TotalGames);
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
    StartGame(*this, autoMode);
    if (!AutoMode)
        for (int c = 1; c <= 9; ++c) view.SetGridCell(c, " ");
    Board.Clear();
    PlayKey.Clear();
    return MachineMove();
}

bool Game::MachineMove() {
    MoveScope scope(moveDepth);
    if (live) view.ProcessMessages();
    return PlayMachineMove(*this);
}

namespace {
// The machine's move 9 takes the first free cell, column by column; 0 on a full board.
int LastFreeCell(CellSet empty) {
    for (int c : {1, 4, 7, 2, 5, 8, 3, 6, 9})
        if (empty & CellBit(c)) return c;
    return 0;
}
} // namespace

template <class P> bool Game::PlayMachineMove(P& p) {
    int cell;
    if (p.MoveNbr == 9) {
        cell = LastFreeCell(p.Board.EmptyCells());
        if (cell == 0) return false; // a full board: nothing to place
    } else {
        if constexpr (Shows<P>) {
            if (live) view.ProcessMessages();
        }
        cell = DrawFromBox(p, MachineSide(p));
        if (cell == 0) return false;
    }
    p.Board.Set(cell, MachineMark);
    p.PlayKey.Add(p.MoveNbr, cell);
    CheckRecord(p);
    if constexpr (Shows<P>) {
        if (!AutoMode) {
            if (MoveNbr == 9)
                view.SetGridCell(cell, "X");
            else
                RedrawGrid();
        }
        ShowWatchedMove();
    }
    if (p.Board.IsWin(MachineMark))
        EndOn(p, MachineMark);
    else if (p.MoveNbr == 9)
        EndOn(p, EmptyMark);
    else
        ++p.MoveNbr;
    return true;
}

template <class P> inline int Game::DrawFromBox(P& p, Side side) {
    int t = 0;
    const bool found = side.positions.FindBox(p.Board, t, side.foundBox);
    if constexpr (Shows<P>) {
        if (live) view.ProcessMessages(); // the lookup's end lets the window handle its events
    }
    if (!found || !side.positions[side.foundBox].Box) {
        if constexpr (Shows<P>) return NotFound();
        return 0;
    }
    MatchBox& box = *side.positions[side.foundBox].Box;
    box.BoxTransform = t;
    // A batch's quiet games come before those it traces.
    if constexpr (Shows<P>) {
        if (side.mark == MachineMark && TraceDue(AutoPlayEnd, TotalGames + 1) && view.Verbose())
            Trace(t, side.foundBox);
    }

    // The box sees the board turned by t: its cell j is board cell Transforms[t][j - 1].
    int drawn = WeightedDraw(box.Beads, p.Rng);
    if (drawn == 0) { // no cell holds a bead: the box starts again from its counts
        box.Beads = box.StartBeads;
        drawn = WeightedDraw(box.Beads, p.Rng);
        if (drawn == 0) {
            if constexpr (Shows<P>) return Fail("Weights error");
            return 0;
        }
    }
    box.Chosen = drawn; // a free cell: only those hold beads
    if (side.boxCount < 4) side.boxesUsed[static_cast<size_t>(++side.boxCount)] = side.foundBox;
    return Transforms[static_cast<size_t>(t)][static_cast<size_t>(drawn - 1)];
}

int Game::Fail(const char* message) {
    view.ShowMessage(message);
    return 0;
}

int Game::NotFound() {
    view.ShowMessage("System error - position " + Board.Text() + " not found in table");
    return 0;
}

void Game::Trace(int t, int box) {
    view.AppendHistory(TraceLines(TotalGames + 1, Board.Text(), MoveNbr, PlayKey.Text(),
                                  TransformNames[t], box, ApplyTransform(Board, t)));
}

void Game::RedrawGrid() {
    for (int c = 1; c <= 9; ++c) {
        const char mark = Board.Cell(c);
        view.SetGridCell(c, mark == EmptyMark ? " " : std::string(1, mark));
    }
}

namespace {

// What the end of a game adds up, by Outcome: the caption and history text, the first
// machine's result and the second's, and the counters it adds one to.
struct Ending {
    const char* text;
    GameResult first, second;
    int32_t Game::*wins; // none for a draw
    int64_t TrainedGames::*trained;
};
constexpr std::array<Ending, 3> Endings{{
    {"X wins!", GameResult::Won, GameResult::Lost, &Game::MachineWins, &TrainedGames::MachineWins},
    {"A draw!", GameResult::Drew, GameResult::Drew, nullptr, &TrainedGames::Draws},
    {"O wins", GameResult::Lost, GameResult::Won, &Game::OpponentWins, &TrainedGames::OpponentWins},
}};
static_assert(size_t(Outcome::MachineWin) == 0 && size_t(Outcome::Draw) == 1 &&
              size_t(Outcome::OpponentWin) == 2);

} // namespace

void Game::EndGame(char mark) {
    FinishGame(*this, mark);
}

template <class P> inline void Game::FinishGame(P& p, char mark) {
    const Outcome outcome = mark == MachineMark    ? Outcome::MachineWin
                            : mark == OpponentMark ? Outcome::OpponentWin
                                                   : Outcome::Draw;
    const Ending& ending = Endings[static_cast<size_t>(outcome)];
    if (ending.wins) ++(this->*ending.wins);
    if constexpr (Shows<P>)
        Outcomes.push_back(outcome);
    else
        *p.NextOutcome++ = outcome;
    // At the largest count the games stop being counted, all four alike, so that they still add
    // up and a file saved then opens again.
    const bool counted = Trained.Games < MaxTrainedGames;
    if (counted) ++(Trained.*ending.trained);
    bool watched = false;
    if constexpr (Shows<P>) {
        watched = Watched();
        if (!AutoMode || watched) view.SetResult(ending.text);
    }
    ++TotalGames;
    Trained.Games += counted;
    ScoreBoxes(MachineSide(p), ending.first);
    if constexpr (Shows<P>) {
        // The second machine used boxes only if it played this game, never a quiet one.
        ScoreBoxes(SecondSide(), ending.second);
        if (!AutoMode) {
            ShowStats();
            ShowUsedBoxes();
        } else if (watched) {
            ShowRunningStats(); // "This run" stays the whole batch
            ShowUsedBoxes();
        }
        if (EntryDue(AutoPlayEnd, TotalGames)) AppendEntry(ending.text);
    }
    p.GameOver = true;
}

void Game::AppendEntry(const char* outcome) {
    const char* transform = nullptr;
    int lastBox = -1;
    if (BoxCount > 0) {
        lastBox = BoxesUsed[static_cast<size_t>(BoxCount)];
        transform = TransformNames[static_cast<size_t>(Positions[lastBox].Box->BoxTransform)];
    }
    view.AppendHistory(
        EntryLines(TotalGames, Board.Text(), outcome, PlayKey.Text(), transform, lastBox));
}

inline void Game::ScoreBoxes(Side side, GameResult result) {
    const int used = side.boxCount;
    if (used == 0) return; // the second machine, mostly: it did not play
    const BeadChange change = Reinforcement(BeadSettings, result);
    const bool recording = side.record && side.record->Enabled;
    for (int i = 1; i <= used; ++i) {
        const int index = side.boxesUsed[static_cast<size_t>(i)];
        MatchBox& box = *side.positions[index].Box;
        const int drawn = box.Chosen;
        if (drawn == 0) continue; // rebuilt during the game: nothing of it was drawn
        box.Chosen = 0;
        int32_t& count = box.Beads[static_cast<size_t>(drawn - 1)];
        count = AdjustBeads(count, i < used ? change.base : change.last);
        if (recording) side.record->Record(index, TotalGames, box.Beads, drawn);
    }
}

void Game::RecordAllBoxes() {
    BeadHistory.RecordAll(Positions, TotalGames);
    OMachine.BeadHistory.RecordAll(OMachine.Positions, TotalGames);
}

void Game::ShowUsedBoxes() {
    std::vector<std::pair<int, std::string>> lines;
    for (int i = 1; i <= BoxCount; ++i) {
        const int e = BoxesUsed[static_cast<size_t>(i)];
        lines.emplace_back(e, ListingLine(e, Positions[e].Key, *Positions[e].Box));
    }
    view.ReplaceListingLines(lines);
}

void Game::UserMove(int cell, const std::string& shown) {
    if (AutoMode) return;
    const bool inGame = !PlayKey.empty() && !GameOver;
    if (inGame ? Cell(Board, cell) != EmptyMark : shown != " ") {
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
    return !PlaceOpponentCell(*this, cell, checkPlayKey) || MachineMove();
}

template <class P> bool Game::PlaceOpponentCell(P& p, int cell, bool checkPlayKey) {
    p.Board.Set(cell, OpponentMark);
    p.PlayKey.Add(p.MoveNbr, cell);
    if (checkPlayKey) CheckRecord(p);
    if constexpr (Shows<P>) ShowWatchedMove();
    if (p.Board.IsWin(OpponentMark)) {
        EndOn(p, OpponentMark);
        return false;
    }
    ++p.MoveNbr;
    return true;
}

int Game::OpponentMove() {
    const int level = view.OpponentLevel();
    if (level == PerfectLevel) return PerfectMove(Board, Rng);
    if (level == MachineLevel) {
        OMachine.Played = true;
        return DrawFromBox(*this, SecondSide());
    }
    const char* message = nullptr;
    const int cell = ChooseOpponentMove(Board, MoveNbr, PlayKey, level, Rng, message);
    if (message) view.ShowMessage(message);
    return cell;
}

void Game::AutoPlay() {
    // A watched batch waits between moves outside any machine move: the whole batch counts.
    MoveScope scope(moveDepth);
    Replaying = false;
    AbortBatch = false;
    batchRunning = true;
    // The batch's end is known before its first move, so that move is traced only when it
    // belongs to the batch's last 10 games.
    const int n = view.GameCount();
    AutoPlayEnd = n + TotalGames;
    const QuietEnd quiet = live ? QuietEnd{} : PlayQuietGames(n);
    bool playing = true;
    switch (quiet.then) {
    case QuietEnd::Then::NewGame:
        playing = !AbortBatch;
        if (playing) {
            AutoPlayEnd = TotalGames + (n - quiet.game + 1);
            playing = NewGame(true);
        }
        break;
    case QuietEnd::Then::MachineMove: // it failed in the quiet game: now it shows why
        playing = MachineMove();
        break;
    case QuietEnd::Then::OpponentMove:
        view.ShowMessage(quiet.message);
        playing = PlayOpponentMove(quiet.cell, true);
        break;
    }
    const int first = quiet.game;
    for (int i = first; i <= n && playing && !AbortBatch; ++i) {
        while (playing && !GameOver && !AbortBatch) {
            const int cell = OpponentMove();
            playing = cell != 0 && PlayOpponentMove(cell, true);
        }
        if (playing && i < n && !AbortBatch) {
            // The number the batch's last game will get, anew for each game: a statistics
            // reset during the batch renumbers the games still to come.
            AutoPlayEnd = TotalGames + (n - i);
            playing = NewGame(true);
        }
    }
    batchRunning = false;
    ShowStats();
    ShowUsedBoxes();
    Replaying = false;
}

Game::QuietEnd Game::PlayQuietGames(int n) {
    QuietEnd end;
    const int level = view.OpponentLevel();
    if (level < 0 || level > 4 || !Positions.HasTable() || BeadHistory.Enabled) return end;
    QuietPlay p(*this);
    constexpr int OutcomeRoom = 4096; // games between two resizes of Outcomes
    bool stopped = AbortBatch;        // nothing in a quiet game can set it
    // The batch's last games show their history and trace: they are left to the caller.
    while (!stopped && end.game <= n && !EntryDue(AutoPlayEnd, TotalGames + 1)) {
        const size_t before = Outcomes.size();
        Outcomes.resize(before + OutcomeRoom);
        p.NextOutcome = Outcomes.data() + before;
        for (int i = 0; i < OutcomeRoom && end.game <= n && !EntryDue(AutoPlayEnd, TotalGames + 1);
             ++i, ++end.game) {
            StartGame(p, true);
            p.Board = BoardCells{};
            p.PlayKey = RecordCells{};
            for (;;) { // the machine's move, then the opponent's while the game goes on
                if (!PlayMachineMove(p)) {
                    end.then = QuietEnd::Then::MachineMove;
                    break;
                }
                if (p.GameOver) break;
                const char* message = nullptr;
                const int cell =
                    ChooseOpponentMove(p.Board, p.MoveNbr, p.PlayKey, level, p.Rng, message);
                if (message) {
                    end.then = QuietEnd::Then::OpponentMove;
                    end.cell = cell;
                    end.message = message;
                    break;
                }
                if (!PlaceOpponentCell(p, cell, true)) break;
            }
            // Stopped in the game: the batch goes on from there as before.
            if ((stopped = end.then != QuietEnd::Then::NewGame)) break;
        }
        Outcomes.resize(static_cast<size_t>(p.NextOutcome - Outcomes.data()));
    }
    TakeQuietState(p.Board, p.PlayKey, p.Rng, p.MoveNbr, p.FoundBox, p.BoxCount, p.GameOver);
    return end;
}

void Game::TakeQuietState(BoardCells board, RecordCells record, Random rng, int32_t moveNbr,
                          int32_t foundBox, int32_t boxCount, bool gameOver) {
    Board = board.Text();
    PlayKey = record.Text();
    Rng = rng;
    MoveNbr = moveNbr;
    FoundBox = foundBox;
    BoxCount = boxCount;
    GameOver = gameOver;
}

void Game::ShowStats() {
    ShowRunningStats();
    LastTotalGames = TotalGames;
    LastMachineWins = MachineWins;
    LastOpponentWins = OpponentWins;
}

void Game::ShowRunningStats() {
    view.SetStats(StatsLines({TotalGames, MachineWins, OpponentWins},
                             {LastTotalGames, LastMachineWins, LastOpponentWins}));
}

bool Game::Watched() {
    return AutoMode && live && view.WatchDelay() > 0;
}

void Game::ShowWatchedMove() {
    if (!AutoMode || !live) return;
    const int delay = view.WatchDelay(); // read at every move: a change applies at the next
    if (delay <= 0) return;
    RedrawGrid();
    view.Wait(delay);
}

void Game::ResetStats() {
    // Game numbers start again from 1, and so does the batch's count of the games to its
    // end; without a batch, later games get their history as before any batch.
    AutoPlayEnd = batchRunning ? AutoPlayEnd - TotalGames : 0;
    TotalGames = MachineWins = OpponentWins = 0;
    LastTotalGames = LastMachineWins = LastOpponentWins = 0;
    Outcomes.clear();
    BeadHistory.Restart(Positions, 0);
    OMachine.BeadHistory.Restart(OMachine.Positions, 0);
    ShowStats();
    GameOver = true;
}
