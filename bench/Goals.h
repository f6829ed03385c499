// The goals of the benchmarks: each measurement carries its goal in its label, the program's
// last line says whether every goal was met, and its exit status is non-zero when one was
// missed, so that `make bench` stops there. Speed goals are judged against a figure measured
// in the same run (the yardstick, separate processes), never against a machine's absolute speed.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "Yardstick.h"

namespace goals {

// Each goal's latest outcome by name: Google Benchmark may call a benchmark more than once
// while it settles the iteration count, and only the last run is the one reported.
inline std::map<std::string, std::string>& Missed() {
    static std::map<std::string, std::string> missed;
    return missed;
}

} // namespace goals

// The fastest of a benchmark's rounds: other work on the machine only ever slows a round
// down, while a slower program slows them all.
class FastestRound {
public:
    using Clock = std::chrono::steady_clock;
    void Begin() { start = Clock::now(); }
    void End() { fastest = std::min<std::chrono::duration<double>>(fastest, Clock::now() - start); }
    // Seconds of the fastest round.
    double Seconds() const { return fastest.count(); }

private:
    Clock::time_point start;
    std::chrono::duration<double> fastest = std::chrono::duration<double>::max();
};

// Keeps the outcome of a goal under name, for the last lines; what says what was measured
// against which goal.
inline void KeepGoal(const std::string& name, const std::string& what, bool met) {
    if (met)
        goals::Missed().erase(name);
    else
        goals::Missed()[name] = what;
}

// Labels the benchmark "<measured>, goal <goal>: met" (or "NOT met") and keeps the outcome
// under name.
inline void LabelGoal(benchmark::State& state, const std::string& name, const std::string& measured,
                      const std::string& goal, bool met) {
    state.SetLabel(measured + ", goal " + goal + (met ? ": met" : ": NOT met"));
    KeepGoal(name, measured + ", goal " + goal + ": NOT met", met);
}

// printf into a std::string, for labels.
template <typename... Args> std::string Printed(const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// A time goal as set on the build machine, for this machine as fast as it is in this run (as
// the yardstick measures it): a busy machine allows longer, a quicker one less.
inline double TimeGoalNow(double goal) {
    return goal / yardstick::MachineSpeed();
}

// "0.004 ms each, goal < 22.2 ms (20 ms x 1/0.90 machine speed): met": a time per item
// against its goal, both in units of unit seconds.
inline void LabelTimeGoal(benchmark::State& state, const std::string& name, double secondsEach,
                          double goal, double unit, const char* unitName) {
    const double each = secondsEach / unit;
    const double goalNow = TimeGoalNow(goal);
    LabelGoal(state, name, Printed("%.3f %s each", each, unitName),
              Printed("< %.3g %s (%g x 1/%.2f machine speed)", goalNow, unitName, goal,
                      yardstick::MachineSpeed()),
              each < goalNow);
}

// Runs the benchmarks of the command line; the last line names the missed goals.
inline int RunBenchmarksWithGoals(int argc, char** argv, const char* program) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& missed = goals::Missed();
    for (const auto& [name, what] : missed) std::printf("%s: %s\n", name.c_str(), what.c_str());
    if (missed.empty())
        std::printf("%s: every goal met\n", program);
    else
        std::printf("%s: %zu goal(s) NOT met\n", program, missed.size());
    return missed.empty() ? 0 : 1;
}
