// Training speed: games per second on one thread, and the speed-up of one job per core.
// Each goal is printed beside its measurement as the benchmark's label.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Trainer.h"

namespace {

using Clock = std::chrono::steady_clock;

const Catalog& SharedCatalog() {
    static const Catalog catalog = GenerateCatalog();
    return catalog;
}

// Games per second of the plan, over one training.
double Rate(const TrainPlan& plan) {
    const auto start = Clock::now();
    const TrainResult result = Train(SharedCatalog(), plan);
    const std::chrono::duration<double> seconds = Clock::now() - start;
    return static_cast<double>(result.totals.games) / seconds.count();
}

TrainPlan OneRun(int64_t games) {
    TrainPlan plan; // level 1 and the default bead settings
    plan.games = games;
    plan.seed = 1;
    return plan;
}

unsigned Cores() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void BM_TrainOneThread(benchmark::State& state) {
    const TrainPlan plan = OneRun(1'000'000);
    double rate = 0;
    for (auto _ : state) rate = Rate(plan);
    state.counters["games_per_second"] = rate;
    char label[96];
    std::snprintf(label, sizeof label, "%.2f million games/s, goal >= 1.5: %s", rate / 1e6,
                  rate >= 1.5e6 ? "met" : "NOT met");
    state.SetLabel(label);
}
BENCHMARK(BM_TrainOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One run per job: the same runs on one job and on all of them.
void BM_TrainJobs(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    TrainPlan plan = OneRun(300'000);
    plan.runs = jobs;
    plan.jobs = 1;
    const double oneJob = Rate(plan);
    plan.jobs = jobs;
    double rate = 0;
    for (auto _ : state) rate = Rate(plan);
    const double speedUp = rate / oneJob;
    const double goal = 0.8 * jobs;
    state.counters["games_per_second"] = rate;
    state.counters["speed_up"] = speedUp;
    // Other work on the machine takes cores from the jobs: show how busy it was.
    double load[1] = {0};
    getloadavg(load, 1);
    char label[128];
    std::snprintf(label, sizeof label, "%d jobs: %.2f x one job, goal >= %.1f: %s (load %.1f)",
                  jobs, speedUp, goal, speedUp >= goal ? "met" : "NOT met", load[0]);
    state.SetLabel(label);
}
BENCHMARK(BM_TrainJobs)
    ->Arg(static_cast<int64_t>(Cores()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
