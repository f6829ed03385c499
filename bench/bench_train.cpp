// Training speed: games per second on one thread at each level, and the work of one job per
// core: its speed-up and its CPU time per game against one thread.
// Each goal is printed beside its measurement as the benchmark's label.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "GeneratedCatalog.h"
#include "Goals.h"
#include "Opponent.h"
#include "Trainer.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Measured {
    double gamesPerSecond = 0;
    double cpuPerGame = 0; // seconds of CPU time, all threads
};

// One training of the plan, timed by the clock and by the CPU.
Measured Measure(const TrainPlan& plan) {
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    const TrainResult result = Train(GeneratedCatalog(), plan);
    const double cpu = CpuSeconds() - cpuStart;
    const std::chrono::duration<double> seconds = Clock::now() - start;
    const auto games = static_cast<double>(result.totals.games);
    return {games / seconds.count(), cpu / games};
}

TrainPlan Runs(int level, int64_t games, int runs, int jobs) {
    TrainPlan plan; // the default bead settings
    plan.level = level;
    plan.games = games;
    plan.runs = runs;
    plan.jobs = jobs;
    plan.seed = 1;
    return plan;
}

unsigned Cores() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}

double Load() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

// The fastest speed on one thread, by level, of the compact independent learner the trainer
// is measured against (the yardstick of compare-speed: its fastest of thirteen runs on the
// 15-core machine where the goals were set). The trainer is to play 1.5 times as fast.
constexpr std::array<double, 5> YardstickSpeeds{3.86e6, 5.92e6, 4.12e6, 3.82e6, 3.95e6};
constexpr double YardstickGoal = 1.5;
// Four fifths of the trainer's own fastest speed on that machine: a slowdown of 20 % misses
// it, whatever the ratio to the yardstick. The best of the rounds counts, as other work on
// the machine only ever slows a round down.
constexpr std::array<double, 5> OneThreadFloors{7.3e6, 8.1e6, 6.5e6, 7.4e6, 6.7e6};

void BM_TrainOneThread(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const TrainPlan plan = Runs(level, 1'000'000, 1, 1);
    double best = 0;
    for (auto _ : state) best = std::max(best, Measure(plan).gamesPerSecond);
    const auto at = static_cast<size_t>(level);
    const double ratio = best / YardstickSpeeds[at];
    state.counters["games_per_second"] = best;
    state.counters["yardstick_ratio"] = ratio;
    LabelGoal(state, Printed("one thread, level %d", level + 1),
              Printed("level %d: %.2f million games/s, %.2f x the yardstick", level + 1, best / 1e6,
                      ratio),
              Printed(">= %.1f x and >= %.1f million", YardstickGoal, OneThreadFloors[at] / 1e6),
              ratio >= YardstickGoal && best >= OneThreadFloors[at]);
}
BENCHMARK(BM_TrainOneThread)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Perfect play and the second machine play their games quietly too, at most 15 % slower than
// level 1, though a game between two machines is eight draws where one at level 1 is about
// four. Rounds of the opponent and of level 1 in turn, the first of the two changing each
// round, the fastest of each counting: other work on the machine slows both alike.
constexpr double OpponentGoal = 0.85;

void BM_TrainOpponentOneThread(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const TrainPlan opponent = Runs(level, 1'000'000, 1, 1), levelOne = Runs(0, 1'000'000, 1, 1);
    double best = 0, levelOneBest = 0;
    bool opponentFirst = false;
    for (auto _ : state) {
        opponentFirst = !opponentFirst;
        for (bool first : {opponentFirst, !opponentFirst}) {
            double& fastest = first ? best : levelOneBest;
            fastest = std::max(fastest, Measure(first ? opponent : levelOne).gamesPerSecond);
        }
    }
    const double ratio = best / levelOneBest;
    const char* name = level == PerfectLevel ? "perfect play" : "the second machine";
    state.counters["games_per_second"] = best;
    state.counters["level_1_ratio"] = ratio;
    LabelGoal(state, Printed("one thread, %s", name),
              Printed("%s: %.2f million games/s, %.2f x level 1's %.2f million", name, best / 1e6,
                      ratio, levelOneBest / 1e6),
              Printed(">= %.2f x level 1", OpponentGoal), ratio >= OpponentGoal);
}
BENCHMARK(BM_TrainOpponentOneThread)
    ->ArgName("level")
    ->Arg(PerfectLevel)
    ->Arg(MachineLevel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);

// One job per core on eight times as many runs as jobs, long enough that starting the threads
// does not count and many enough that a core slowed by other work plays fewer of them, against
// eight of the same runs on one thread: the runs a job plays. The speed-up only shows on an
// idle machine, so the load is printed beside it.
void BM_TrainJobs(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    constexpr int64_t games = 500'000;
    constexpr int runsPerJob = 8;
    // The one-thread figure is the faster of two rounds, as other work only slows a round.
    Measured one;
    for (int round = 0; round < 2; ++round) {
        const Measured m = Measure(Runs(0, games, runsPerJob, 1));
        if (m.gamesPerSecond > one.gamesPerSecond) one = m;
    }
    Measured all;
    for (auto _ : state) all = Measure(Runs(0, games, runsPerJob * jobs, jobs));
    const double speedUp = all.gamesPerSecond / one.gamesPerSecond;
    const double cpuRatio = all.cpuPerGame / one.cpuPerGame;
    state.counters["games_per_second"] = all.gamesPerSecond;
    state.counters["speed_up"] = speedUp;
    state.counters["cpu_per_game_ratio"] = cpuRatio;
    const bool cpuFlat = cpuRatio <= 1.10;
    KeepGoal(
        "jobs: CPU time per game",
        Printed("%d jobs: CPU per game %.2f x one thread, goal <= 1.10: NOT met", jobs, cpuRatio),
        cpuFlat);
    LabelGoal(state, "jobs: speed-up",
              Printed("%d jobs: %.1f x one thread, CPU per game %.2f x (load %.1f)", jobs, speedUp,
                      cpuRatio, Load()),
              Printed(">= %.1f x, CPU <= 1.10 x", 0.8 * jobs), speedUp >= 0.8 * jobs && cpuFlat);
}
BENCHMARK(BM_TrainJobs)
    ->Arg(static_cast<int64_t>(Cores()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithGoals(argc, argv, "bench_train");
}
