// Speed of the core without a window: the catalog, one lookup, one game at each level, and
// the check of a machine file.
// Each goal is printed beside its measurement as the benchmark's label.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Game.h"
#include "MachineFile.h"
#include "Positions.h"
#include "Transforms.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times the benchmark's loop from construction, for labels in the goal's own unit.
class LoopTimer {
public:
    explicit LoopTimer(benchmark::State& state) : state(state), start(Clock::now()) {}
    // Time of one item in units of `unit` seconds.
    double Each(int64_t itemsPerIteration, double unit) const {
        const std::chrono::duration<double> total = Clock::now() - start;
        return total.count() / static_cast<double>(state.iterations() * itemsPerIteration) / unit;
    }
    // "0.004 ms each, goal < 20 ms: met" (or "NOT met").
    void GoalBelow(double goal, double unit, const char* unitName) {
        const double each = Each(1, unit);
        char label[96];
        std::snprintf(label, sizeof label, "%.3f %s each, goal < %g %s: %s", each, unitName, goal,
                      unitName, each < goal ? "met" : "NOT met");
        state.SetLabel(label);
    }

private:
    benchmark::State& state;
    Clock::time_point start;
};

const Catalog& SharedCatalog() {
    static const Catalog catalog = GenerateCatalog();
    return catalog;
}

void BM_GenerateCatalog(benchmark::State& state) {
    LoopTimer timing(state);
    for (auto _ : state) {
        Catalog catalog;
        std::string board;
        catalog.Generate(board, nullptr);
        benchmark::DoNotOptimize(catalog.Count());
    }
    timing.GoalBelow(20, 1e-3, "ms");
}
BENCHMARK(BM_GenerateCatalog)->Unit(benchmark::kMillisecond);

// Every image of every catalog key: the boards a machine move can look up.
std::vector<std::string> LookupBoards() {
    std::vector<std::string> boards;
    for (const CatalogEntry& entry : SharedCatalog())
        for (int t = 0; t < TransformCount; ++t) boards.push_back(ApplyTransform(entry.Key, t));
    return boards;
}

template <bool withTable> void BM_FindBox(benchmark::State& state) {
    Catalog catalog = SharedCatalog();
    if (!withTable) {
        // A catalog rebuilt from its keys has no table until BuildLookupTable.
        Catalog plain;
        for (const CatalogEntry& entry : catalog) plain.Add(entry.Key);
        catalog = plain;
    }
    const std::vector<std::string> boards = LookupBoards();
    size_t next = 0;
    LoopTimer timing(state);
    for (auto _ : state) {
        int t = 0, index = 0;
        benchmark::DoNotOptimize(catalog.FindBox(boards[next], t, index));
        benchmark::DoNotOptimize(index);
        if (++next == boards.size()) next = 0;
    }
    timing.GoalBelow(1, 1e-6, "us");
}
BENCHMARK(BM_FindBox<true>)->Name("BM_FindBox/table");
BENCHMARK(BM_FindBox<false>)->Name("BM_FindBox/search");

// One training game at a level: batches of 1000 games on a machine that keeps learning.
void BM_Game(benchmark::State& state) {
    constexpr int batch = 1000;
    SilentView view;
    view.level = static_cast<int>(state.range(0));
    view.count = batch;
    Game game(view, 1);
    game.SetCatalog(SharedCatalog());
    game.BuildBoxes();
    LoopTimer timing(state);
    for (auto _ : state) {
        game.AutoPlay();
        game.ResetStats();
    }
    char label[64];
    std::snprintf(label, sizeof label, "%s: %.3f us per game",
                  view.level == PerfectLevel ? "perfect"
                                             : ("level " + std::to_string(view.level + 1)).c_str(),
                  timing.Each(batch, 1e-6));
    state.SetLabel(label);
}
BENCHMARK(BM_Game)->DenseRange(0, 4)->Arg(PerfectLevel)->Unit(benchmark::kMicrosecond);

// Checking a trained machine's file, as opening it does: quick enough to feel instant.
void BM_ReadMachine(benchmark::State& state) {
    SilentView view;
    view.count = 5000;
    Game game(view, 1);
    game.SetCatalog(SharedCatalog());
    game.BuildBoxes();
    game.AutoPlay();
    const std::string text = MachineText(game.TakeMachine(), game.Positions);
    LoopTimer timing(state);
    for (auto _ : state) benchmark::DoNotOptimize(ReadMachineText(text, game.Positions, "m"));
    timing.GoalBelow(10, 1e-3, "ms");
}
BENCHMARK(BM_ReadMachine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
