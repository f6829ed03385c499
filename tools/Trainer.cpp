// Training on several threads, with the report rows summed across the runs as they are played.
#include "Trainer.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

#include "Game.h"
#include "QuietView.h"
#include "SaveGuard.h"
#include "TrainReport.h"

namespace {

// Silent, but keeps the first message of the core: in training any message means the
// catalog or the state is broken (a failed lookup, a duplicate in the move record), so the
// batch is stopped there.
class TrainerView : public QuietView {
public:
    void ShowMessage(const std::string& text) override { Stop(text); }
    void Stop(const std::string& text) {
        if (message.empty()) message = text;
        if (abortBatch) *abortBatch = true;
    }

    std::string message;
    bool* abortBatch = nullptr;
};

// One thread's sums over the runs it played; adding them up in any order gives the same totals.
struct Tally {
    GameCounts totals;
    std::vector<std::pair<int, std::string>> failures; // run, line
};

// Adds the outcomes of games first, first + 1, ... of a run to their report rows.
void AddToRows(const std::vector<Outcome>& outcomes, int64_t first, int64_t report,
               std::vector<GameCounts>& rows) {
    for (size_t i = 0; i < outcomes.size();) {
        const int64_t game = first + static_cast<int64_t>(i);
        GameCounts& row = rows[static_cast<size_t>(game / report)];
        const size_t end =
            std::min(outcomes.size(), i + static_cast<size_t>(report - game % report));
        for (; i < end; ++i) {
            ++row.games;
            row.machineWins += outcomes[i] == Outcome::MachineWin;
            row.opponentWins += outcomes[i] == Outcome::OpponentWin;
        }
    }
}

// The report rows of all runs in one table: each batch adds its games as it ends, so memory
// holds one report whatever the number of runs. Sums do not depend on the order of adding.
class SharedRows {
public:
    SharedRows(size_t count, int64_t report) : rows(count), report(report) {}
    void Add(const std::vector<Outcome>& outcomes, int64_t first) {
        if (report == 0) return;
        const std::lock_guard lock(mutex);
        AddToRows(outcomes, first, report, rows);
    }
    std::vector<GameCounts> Take() { return std::move(rows); }

private:
    std::mutex mutex;
    std::vector<GameCounts> rows;
    const int64_t report;
};

void PlayRun(const Catalog& catalog, const TrainPlan& plan, int run, Tally& tally, SharedRows& rows,
             std::atomic<int64_t>* gamesDone) {
    TrainerView view;
    view.level = plan.level;
    const uint64_t seed = plan.seed + static_cast<uint64_t>(run);
    Game game(view, seed);
    view.abortBatch = &game.AbortBatch;
    game.SetCatalog(catalog);
    // No box is shown: their counts over the games go unused.
    game.BeadsOverTime.Enabled = game.OMachine.BeadsOverTime.Enabled = false;
    if (plan.start) game.OpenMachine(*plan.start);
    // After the opening: the plan's settings are the file's with the options on top.
    game.BeadSettings = ReadBeadSettings(plan.beads);
    if (!plan.start) game.BuildBoxes();

    // Report rows come from the outcome record, so that batches stay long whatever the
    // report size: each batch's wind-up and the history of its last games cost time.
    for (int64_t played = 0; played < plan.games;) {
        const auto batch = static_cast<int>(std::min(plan.batch, plan.games - played));
        view.count = batch;
        game.AutoPlay();
        const GameCounts counts{game.TotalGames, game.MachineWins, game.OpponentWins};
        rows.Add(game.Outcomes, played);
        game.ResetStats(); // keeps the 32-bit counters and the outcome record small
        tally.totals += counts;
        played += counts.games;
        if (gamesDone) *gamesDone += counts.games;
        if (counts.games != batch || !view.message.empty()) {
            tally.failures.emplace_back(
                run, "run " + std::to_string(run + 1) + " (seed " + std::to_string(seed) +
                         ") stopped after " + std::to_string(played) + " games: " +
                         OneLine(view.message.empty() ? "the batch ended early" : view.message));
            return;
        }
    }
    if (plan.savePath.empty()) return;
    const auto save = [&] {
        return WriteMachineFile(RunFilePath(plan.savePath, seed), game.TakeMachine(),
                                game.Positions);
    };
    if (const std::string error = plan.saves ? plan.saves->Write(save, run) : save();
        !error.empty())
        tally.failures.emplace_back(run, "run " + std::to_string(run + 1) + " (seed " +
                                             std::to_string(seed) + "): " + OneLine(error));
}

} // namespace

std::string RunFilePath(std::string path, uint64_t seed) {
    const std::string mark = "{run}", number = std::to_string(seed);
    for (size_t at = 0; (at = path.find(mark, at)) != std::string::npos; at += number.size())
        path.replace(at, mark.size(), number);
    return path;
}

TrainResult Train(const Catalog& catalog, const TrainPlan& plan, std::atomic<int64_t>* gamesDone) {
    const size_t rowCount =
        plan.report > 0 ? static_cast<size_t>((plan.games + plan.report - 1) / plan.report) : 0;
    const int jobs = std::clamp(plan.jobs, 1, std::max(plan.runs, 1));
    std::vector<Tally> tallies(static_cast<size_t>(jobs));
    SharedRows rows(rowCount, plan.report);
    std::atomic<int> nextRun{0};
    auto work = [&](Tally& tally) {
        for (int run = nextRun++; run < plan.runs; run = nextRun++)
            PlayRun(catalog, plan, run, tally, rows, gamesDone);
    };
    TrainResult result;
    result.jobsStarted = jobs;
    {
        std::vector<std::jthread> threads;
        for (int j = 1; j < jobs; ++j) {
            // Runs are handed out one by one, so the threads that did start play them all.
            try {
                threads.emplace_back(work, std::ref(tallies[static_cast<size_t>(j)]));
            } catch (const std::system_error& e) {
                result.jobsStarted = j;
                result.threadError = e.code().message();
                break;
            }
        }
        work(tallies[0]);
    }

    const std::vector<GameCounts> sums = rows.Take();
    result.rows.resize(rowCount);
    for (size_t row = 0; row < rowCount; ++row) {
        result.rows[row].game = std::min(static_cast<int64_t>(row + 1) * plan.report, plan.games);
        result.rows[row].counts = sums[row];
    }
    std::vector<std::pair<int, std::string>> failures;
    for (const Tally& tally : tallies) {
        result.totals += tally.totals;
        failures.insert(failures.end(), tally.failures.begin(), tally.failures.end());
    }
    std::sort(failures.begin(), failures.end());
    for (auto& failure : failures) result.failures.push_back(std::move(failure.second));
    return result;
}
