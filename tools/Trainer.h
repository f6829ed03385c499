// Headless training: R independent machines, each its own Game with a silent view, on J
// threads. The counts depend only on the plan, never on the number of threads or batches.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Catalog.h"
#include "MachineFile.h"
#include "MatchBox.h"
#include "Stats.h"

class SaveGuard;

struct TrainPlan {
    int64_t games = 10000; // per run
    int level = 0;         // the core's opponent level: 0..4, PerfectLevel or MachineLevel
    uint64_t seed = 1;     // run r plays with seed + r
    int runs = 1;
    int jobs = 1;
    BeadValues beads;
    int64_t report = 0;     // games per report row; 0: no rows
    int64_t batch = 100000; // most games per autoplay batch; does not change the games played
    const Machine* start = nullptr; // every run's boxes at the start; fresh ones when null
    std::string savePath;           // where each run's machine goes; empty: nowhere
    SaveGuard* saves = nullptr;     // when given, each machine file is written through it
};

// The machine file of a run: every "{run}" in path replaced by the run's seed.
std::string RunFilePath(std::string path, uint64_t seed);

// Percentages of the games of one report row over all runs, at most `report` games each.
struct ReportRow {
    int64_t game = 0; // the game number of the row's last game in each run
    GameCounts counts;

    bool operator==(const ReportRow&) const = default;
};

struct TrainResult {
    std::vector<ReportRow> rows; // empty without report
    GameCounts totals;
    std::vector<std::string> failures; // one line per stopped run, in run order
    int jobsStarted = 0;               // threads that played, the calling one included
    std::string threadError;           // why the others could not start; empty when all did
};

// Runs the plan on a catalog whose lookup table is built. gamesDone, when given, grows by
// each batch's games as they finish (for a progress display on another thread).
TrainResult Train(const Catalog& catalog, const TrainPlan& plan,
                  std::atomic<int64_t>* gamesDone = nullptr);
