// Putting the runs' rows in run order, and summing the report rows and the combinations.
#include "RunOrder.h"

#include <algorithm>

#include "TrainReport.h"

RunOrder::RunOrder(const TrainPlan& plan, RunSlice slice)
    : plan(plan), next(slice.first),
      pooled(plan.report > 0 ? static_cast<size_t>((plan.games + plan.report - 1) / plan.report)
                             : 0) {
    if (slice.end > slice.first)
        for (int64_t c = slice.first / plan.runs; c <= (slice.end - 1) / plan.runs; ++c)
            summaries.push_back({.settings = SettingsOfRun(plan, c * plan.runs)});
    firstCombination = slice.first / std::max(plan.runs, 1);
}

bool RunOrder::Add(int64_t run, std::vector<RunRow>& rows, bool done) {
    const std::lock_guard lock(mutex);
    if (stopped) return false;
    for (const RunRow& row : rows)
        if (!pooled.empty())
            pooled[static_cast<size_t>((row.game - 1) / plan.report)] += row.counts;
    if (run == next) {
        HandOn(rows);
        if (stopped)
            ahead.clear();
        else if (done)
            EndRun();
    } else if (!rows.empty() || done) {
        Waiting& waiting = ahead[run];
        // Without a sink only a run's last row is wanted, for its combination's summary.
        const auto from = plan.rowSink || rows.empty() ? rows.begin() : rows.end() - 1;
        if (!plan.rowSink && !rows.empty()) waiting.rows.clear();
        waiting.rows.insert(waiting.rows.end(), from, rows.end());
        waiting.done = done;
    }
    rows.clear();
    return !stopped;
}

bool RunOrder::Stopped() {
    const std::lock_guard lock(mutex);
    return stopped;
}

size_t RunOrder::RunsWaiting() {
    const std::lock_guard lock(mutex);
    return ahead.size();
}

void RunOrder::HandOn(const std::vector<RunRow>& rows) {
    if (rows.empty()) return;
    lastRow = rows.back();
    if (plan.rowSink && !plan.rowSink->Take(rows)) stopped = true;
}

// The next run has ended: its last row joins its combination's summary, and the runs after
// it that have rows waiting go on.
void RunOrder::EndRun() {
    for (;;) {
        if (lastRow.run == next) Summarise(lastRow);
        ++next;
        const auto waiting = ahead.find(next);
        if (stopped || waiting == ahead.end()) return;
        HandOn(waiting->second.rows);
        if (stopped) {
            ahead.clear(); // no more rows are taken
            return;
        }
        // Done or not, it waits no more: a run still playing is the next now.
        const bool done = waiting->second.done;
        ahead.erase(waiting);
        if (!done) return;
    }
}

void RunOrder::Summarise(const RunRow& row) {
    CombinationSummary& s = summaries[static_cast<size_t>(row.run / plan.runs - firstCombination)];
    const double draws = PercentOf(row.counts.Draws(), row.counts.games);
    const double losses = PercentOf(row.counts.opponentWins, row.counts.games);
    ++s.runs;
    s.first = row.game - row.counts.games + 1;
    s.last = row.game;
    s.draws += draws, s.drawSquares += draws * draws;
    s.losses += losses, s.lossSquares += losses * losses;
}
