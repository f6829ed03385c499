// Speed of the window on the offscreen platform: a batch of 10,000 games with its event
// processing and history output, what the bead record adds to such a batch, the box listing
// built with its widget update, the learning curve redrawn and painted after 10,000 and
// after 1,000,000 games, and the matchbox view drawn after a move.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <QWidget>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Random.h"

#include "U_Beadlore2.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window that never waits for a person: messages are counted, not shown.
class BenchForm : public TForm1 {
public:
    using TForm1::TForm1;
    int messages = 0;
    void ShowMessage(const std::string&) override { ++messages; }
};

// The one window of the run, made in main after the application and gone before it.
BenchForm* theForm = nullptr;

BenchForm& StartedForm() {
    BenchForm& form = *theForm;
    if (!form.StartupDone()) {
        form.show();
        while (!form.StartupDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        form.game.Rng.Seed(1);
    }
    return form;
}

void Label(benchmark::State& state, Clock::time_point start, double goal, double unit,
           const char* unitName) {
    const std::chrono::duration<double> total = Clock::now() - start;
    const double each = total.count() / static_cast<double>(state.iterations()) / unit;
    char label[96];
    std::snprintf(label, sizeof label, "%.3f %s each, goal < %g %s: %s", each, unitName, goal,
                  unitName, each < goal ? "met" : "NOT met");
    state.SetLabel(label);
}

void BM_WindowBatch10000(benchmark::State& state) {
    BenchForm& form = StartedForm();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        form.AutoPlayBtnClick(); // GameCount is set to 10000 by main
        benchmark::DoNotOptimize(form.game.TotalGames);
    }
    Label(state, start, 0.5, 1, "s");
    if (form.messages > 0) state.SkipWithError("the batch showed messages");
}
BENCHMARK(BM_WindowBatch10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Batches with the bead record off and on, in turn: its share of a batch's time.
void BM_WindowBatchBeadRecordCost(benchmark::State& state) {
    BenchForm& form = StartedForm();
    std::chrono::duration<double> with{}, without{};
    for (auto _ : state) {
        for (bool record : {false, true}) {
            form.game.BeadHistory.Enabled = record;
            const Clock::time_point start = Clock::now();
            form.AutoPlayBtnClick();
            (record ? with : without) += Clock::now() - start;
        }
    }
    form.game.BeadHistory.Enabled = true;
    const double cost = 100 * (with.count() / without.count() - 1);
    char label[96];
    std::snprintf(label, sizeof label, "record adds %.1f %% to a batch, goal < 10 %%: %s", cost,
                  cost < 10 ? "met" : "NOT met");
    state.SetLabel(label);
}
BENCHMARK(BM_WindowBatchBeadRecordCost)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowBuildBoxes(benchmark::State& state) {
    BenchForm& form = StartedForm();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) form.game.BuildBoxes();
    Label(state, start, 5, 1e-3, "ms");
}
BENCHMARK(BM_WindowBuildBoxes)->Unit(benchmark::kMillisecond);

// The redraw depends only on the record's length, so a random record stands in for that many
// played games. Each round adds a game, as a real redraw follows a new game; the chart is
// then painted as the window paints it.
void BM_WindowLearningCurve(benchmark::State& state) {
    BenchForm& form = StartedForm();
    Random random(7);
    std::vector<Outcome> record(static_cast<size_t>(state.range(0)));
    for (Outcome& outcome : record) outcome = static_cast<Outcome>(random(3));
    std::swap(form.game.Outcomes, record);
    auto* chart = form.findChild<QWidget*>("LearningChart");
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        form.game.Outcomes.push_back(static_cast<Outcome>(random(3)));
        form.ShowLearningCurve();
        QCoreApplication::processEvents();
        chart->repaint();
    }
    Label(state, start, 20, 1e-3, "ms");
    std::swap(form.game.Outcomes, record);
    form.ShowLearningCurve();
}
BENCHMARK(BM_WindowLearningCurve)
    ->ArgName("games")
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// After a move: the box worked out from the game and its record, and the view painted.
void BM_WindowMatchboxView(benchmark::State& state) {
    BenchForm& form = StartedForm();
    if (form.game.TotalGames < 10000) form.AutoPlayBtnClick();
    auto* view = form.findChild<QWidget*>("MatchboxView");
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        form.ShowMatchbox(0, true);
        view->repaint();
    }
    Label(state, start, 5, 1e-3, "ms");
}
BENCHMARK(BM_WindowMatchboxView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QTemporaryDir folder;
    BenchForm form(folder.path());
    theForm = &form;
    StartedForm().findChild<QObject*>("GameCount")->setProperty("value", 10000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
