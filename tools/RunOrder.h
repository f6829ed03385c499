// The runs' rows in run order, as they come from several threads, and the sums made of them.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "Trainer.h"

// Puts the runs' rows in run order: the rows of the next run in order go on at once, those
// of later runs wait until every run before them has ended. Memory holds the rows of the
// runs that are ahead, never those of the whole list. It also sums the report rows and each
// combination's last intervals.
class RunOrder {
public:
    RunOrder(const TrainPlan& plan, RunSlice slice);

    // The rows a run made since its last call; done once it has ended. False once the
    // sink has refused rows: the training is to stop.
    bool Add(int64_t run, std::vector<RunRow>& rows, bool done);
    bool Stopped();
    // The runs whose rows or end wait for a run before them.
    size_t RunsWaiting();

    std::vector<GameCounts> TakePooled() { return std::move(pooled); }
    std::vector<CombinationSummary> TakeSummaries() { return std::move(summaries); }

private:
    struct Waiting {
        std::vector<RunRow> rows;
        bool done = false;
    };

    void HandOn(const std::vector<RunRow>& rows);
    void EndRun();
    void Summarise(const RunRow& row);

    const TrainPlan& plan;
    std::mutex mutex;
    int64_t next; // the run whose rows go on as they come
    std::map<int64_t, Waiting> ahead;
    RunRow lastRow{-1, 0, 0, {}}; // the last row handed on
    bool stopped = false;
    std::vector<GameCounts> pooled;
    std::vector<CombinationSummary> summaries;
    int64_t firstCombination = 0;
};
