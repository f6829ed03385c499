// How well the machine learns against the strong opponents: against perfect play it should
// come to draw every game within a few thousand games, for every seed; against the second
// matchbox machine both learn, and the share of draws shows how far. Each goal is printed
// beside its figure as the benchmark's label.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "Game.h"
#include "GeneratedCatalog.h"
#include "Goals.h"
#include "Trainer.h"

namespace {

constexpr int64_t Games = 20'000;
constexpr int64_t RowGames = 100;
constexpr int64_t FewThousand = 5'000;
constexpr int Seeds = 10;

TrainResult OneRun(int level, uint64_t seed) {
    TrainPlan plan; // the default bead settings
    plan.games = Games;
    plan.level = level;
    plan.seed = seed;
    plan.report = RowGames;
    return Train(GeneratedCatalog(), plan);
}

// Against perfect play: the game by which the machine has lost for the last time (to the
// row of 100 games), and the losses after the first few thousand games.
void BM_AgainstPerfectPlay(benchmark::State& state) {
    int64_t worstLastLoss = 0, lateLosses = 0, wins = 0;
    for (auto _ : state) {
        worstLastLoss = lateLosses = wins = 0;
        for (uint64_t seed = 1; seed <= Seeds; ++seed) {
            const TrainResult result = OneRun(PerfectLevel, seed);
            wins += result.totals.machineWins;
            for (const ReportRow& row : result.rows) {
                if (row.counts.opponentWins == 0) continue;
                worstLastLoss = std::max(worstLastLoss, row.game);
                if (row.game > FewThousand) lateLosses += row.counts.opponentWins;
            }
        }
    }
    state.counters["last_loss_by_game"] = static_cast<double>(worstLastLoss);
    state.counters["losses_after_5000"] = static_cast<double>(lateLosses);
    state.counters["machine_wins"] = static_cast<double>(wins);
    char label[200];
    std::snprintf(label, sizeof label,
                  "%d seeds x %lld games: last loss by game %lld, %lld losses after game %lld; "
                  "goal only draws after %lld: %s",
                  Seeds, static_cast<long long>(Games), static_cast<long long>(worstLastLoss),
                  static_cast<long long>(lateLosses), static_cast<long long>(FewThousand),
                  static_cast<long long>(FewThousand), lateLosses == 0 ? "met" : "NOT met");
    state.SetLabel(label);
    KeepGoal("against perfect play", label, lateLosses == 0);
}
BENCHMARK(BM_AgainstPerfectPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

// Two machines learning from each other: the shares of the last 1000 games of each run.
void BM_AgainstTheSecondMachine(benchmark::State& state) {
    GameCounts last;
    for (auto _ : state) {
        last = {};
        for (uint64_t seed = 1; seed <= Seeds; ++seed) {
            const TrainResult result = OneRun(MachineLevel, seed);
            for (size_t i = result.rows.size() - 1000 / RowGames; i < result.rows.size(); ++i)
                last += result.rows[i].counts;
        }
    }
    const auto share = [&](int64_t n) { return 100.0 * static_cast<double>(n) / last.games; };
    state.counters["draws_pct"] = share(last.Draws());
    state.counters["machine_wins_pct"] = share(last.machineWins);
    state.counters["opponent_wins_pct"] = share(last.opponentWins);
    char label[160];
    std::snprintf(label, sizeof label,
                  "games %lld-%lld of %d seeds: %.1f%% draws, %.1f%% X wins, %.1f%% O wins",
                  static_cast<long long>(Games - 999), static_cast<long long>(Games), Seeds,
                  share(last.Draws()), share(last.machineWins), share(last.opponentWins));
    state.SetLabel(label);
}
BENCHMARK(BM_AgainstTheSecondMachine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithGoals(argc, argv, "bench_learning");
}
