// Speed of the printed labels: X's 304 labels and the explanation page written as a PDF, as
// "Save PDF..." and --print-boxes write it, at each label size, and both machines' 593. The
// goal, 2 s for X's labels, is the idle build machine's, scaled by the machine's speed in the
// run (Goals.h).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "Game.h"
#include "Goals.h"
#include "LabelPages.h"
#include "LabelSheet.h"
#include "QuietView.h"

namespace {

void BM_PrintLabels(benchmark::State& state) {
    QuietView view;
    Game game(view);
    game.SetCatalog(GenerateCatalog());
    game.BuildBoxes();
    const auto machines = static_cast<LabelMachines>(state.range(1));
    const LabelSheet sheet =
        MakeLabelSheet(game, {.machines = machines, .perPage = static_cast<int>(state.range(0))});
    QTemporaryDir folder;
    const QString path = folder.filePath("labels.pdf");
    FastestRound round;
    for (auto _ : state) {
        round.Begin();
        const QString error = WriteSheetPdf(path, sheet);
        round.End();
        if (!error.isEmpty()) state.SkipWithError(qPrintable(error));
    }
    state.counters["labels"] = static_cast<double>(sheet.Labels.size());
    state.counters["pages"] = sheet.Pages();
    const std::string name = Printed("%zu labels, %d a page, to PDF", sheet.Labels.size(),
                                     sheet.Grid.Columns * sheet.Grid.Rows);
    // The goal is for X's labels; both machines' are shown beside it.
    if (machines == LabelMachines::X)
        LabelTimeGoal(state, name, round.Seconds(), 2, 1, "s");
    else
        state.SetLabel(Printed("%.3f s", round.Seconds()));
}
BENCHMARK(BM_PrintLabels)
    ->Args({12, static_cast<int>(LabelMachines::X)})
    ->Args({6, static_cast<int>(LabelMachines::X)})
    ->Args({24, static_cast<int>(LabelMachines::X)})
    ->Args({12, static_cast<int>(LabelMachines::Both)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RunBenchmarksWithGoals(argc, argv, "bench_print");
}
