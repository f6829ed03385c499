// Speed of the core without a window: the catalog, one lookup, one game at each level, and
// the check of a machine file.
// Each goal is a fifth above the fastest round measured on the idle build machine when it was
// set, scaled by the machine's speed in the run (Goals.h), so that a real slowdown of 20 %
// misses it; it is printed beside its measurement as the benchmark's label.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Catalog.h"
#include "Game.h"
#include "GeneratedCatalog.h"
#include "Goals.h"
#include "MachineFile.h"
#include "QuietView.h"
#include "Transforms.h"

namespace {

void BM_GenerateCatalog(benchmark::State& state) {
    FastestRound round;
    for (auto _ : state) {
        round.Begin();
        Catalog catalog;
        std::string board;
        catalog.Generate(board, nullptr);
        benchmark::DoNotOptimize(catalog.Count());
        round.End();
    }
    LabelTimeGoal(state, "catalog generation", round.Seconds(), 18.5, 1e-3, "ms");
}
BENCHMARK(BM_GenerateCatalog)->Unit(benchmark::kMillisecond);

// Every image of every catalog key: the boards a machine move can look up.
std::vector<std::string> LookupBoards() {
    std::vector<std::string> boards;
    for (const CatalogEntry& entry : GeneratedCatalog())
        for (int t = 0; t < TransformCount; ++t) boards.push_back(ApplyTransform(entry.Key, t));
    return boards;
}

template <bool withTable> void BM_FindBox(benchmark::State& state) {
    Catalog catalog = GeneratedCatalog();
    if (!withTable) {
        // A catalog rebuilt from its keys has no table until BuildLookupTable.
        Catalog plain;
        for (const CatalogEntry& entry : catalog) plain.Add(entry.Key);
        catalog = plain;
    }
    const std::vector<std::string> boards = LookupBoards();
    // A round looks every board up once.
    FastestRound round;
    for (auto _ : state) {
        round.Begin();
        for (const std::string& board : boards) {
            int t = 0, index = 0;
            benchmark::DoNotOptimize(catalog.FindBox(board, t, index));
            benchmark::DoNotOptimize(index);
        }
        round.End();
    }
    LabelTimeGoal(state, withTable ? "lookup from the table" : "lookup by search",
                  round.Seconds() / static_cast<double>(boards.size()), withTable ? 0.037 : 0.29,
                  1e-6, "us");
}
BENCHMARK(BM_FindBox<true>)->Name("BM_FindBox/table");
BENCHMARK(BM_FindBox<false>)->Name("BM_FindBox/search");

// One training game at a level: batches of 1000 games on a machine that keeps learning.
void BM_Game(benchmark::State& state) {
    constexpr int batch = 1000;
    QuietView view;
    view.level = static_cast<int>(state.range(0));
    view.count = batch;
    Game game(view, 1);
    game.SetCatalog(GeneratedCatalog());
    game.BuildBoxes();
    FastestRound round;
    for (auto _ : state) {
        round.Begin();
        game.AutoPlay();
        game.ResetStats();
        round.End();
    }
    state.SetLabel(Printed("%s: %.3f us per game",
                           view.level == PerfectLevel
                               ? "perfect"
                               : ("level " + std::to_string(view.level + 1)).c_str(),
                           round.Seconds() / batch * 1e6));
}
BENCHMARK(BM_Game)->DenseRange(0, 4)->Arg(PerfectLevel)->Unit(benchmark::kMicrosecond);

// Checking a trained machine's file, as opening it does: quick enough to feel instant.
void BM_ReadMachine(benchmark::State& state) {
    QuietView view;
    view.count = 5000;
    Game game(view, 1);
    game.SetCatalog(GeneratedCatalog());
    game.BuildBoxes();
    game.AutoPlay();
    const std::string text = MachineText(game.TakeMachine(), game.Positions);
    FastestRound round;
    for (auto _ : state) {
        round.Begin();
        benchmark::DoNotOptimize(ReadMachineText(text, game.Positions, "m"));
        round.End();
    }
    LabelTimeGoal(state, "machine file check", round.Seconds(), 1.55, 1e-3, "ms");
}
BENCHMARK(BM_ReadMachine)->Unit(benchmark::kMillisecond);

// Files within the size limit made to be slow to refuse: every one is refused well under a
// second (an ordered object's key lookup once took 10 s over 100,000 keys).
std::string HostileMachineText(int kind) {
    std::string text = "{";
    switch (kind) {
    case 0: // 100,000 short keys in one object
        for (int i = 0; i < 100000; ++i) text += "\"" + std::to_string(i * 7 % 100000) + "\":0,";
        text.back() = '}';
        break;
    case 1: // one key of 900 KB
        text += "\"" + std::string(900000, 'k') + "\":0}";
        break;
    default: // 60,000 objects of a few keys in a list
        text += "\"boxes\":[";
        for (int i = 0; i < 60000; ++i) text += "{\"a\":1,\"b\":2},";
        text.back() = ']';
        text += '}';
        break;
    }
    return text;
}

void BM_RefuseHostileMachine(benchmark::State& state) {
    const std::string text = HostileMachineText(static_cast<int>(state.range(0)));
    const Catalog& catalog = GeneratedCatalog();
    FastestRound round;
    for (auto _ : state) {
        round.Begin();
        const MachineRead read = ReadMachineText(text, catalog, "m");
        benchmark::DoNotOptimize(read);
        round.End();
        if (read.machine) state.SkipWithError("a hostile file was accepted");
    }
    static const char* const names[] = {"100,000 keys", "a 900 KB key", "60,000 objects"};
    LabelTimeGoal(state, std::string("refusing ") + names[state.range(0)], round.Seconds(), 250,
                  1e-3, "ms");
}
BENCHMARK(BM_RefuseHostileMachine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithGoals(argc, argv, "bench_core");
}
