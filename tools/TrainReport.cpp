// The trainer's printed texts: the start line, report rows for the terminal and as CSV,
// and the summary line.
#include "TrainReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// printf into a string: the rows need %f, which the core's Format does not have.
template <typename... Args> std::string PrintfText(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}
} // namespace

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string StartLine(uint64_t seed, const std::string& loadPath,
                      const std::vector<std::string>& beadOptions) {
    std::string line = "seed=" + std::to_string(seed);
    if (loadPath.empty()) return line;
    line += " load=" + loadPath + " settings=file";
    for (const std::string& option : beadOptions) line += "," + option;
    return line;
}

double PercentOf(int64_t part, int64_t whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

std::string ReportHeader() {
    return "        game  machine wins %   draws %  opponent wins %";
}

std::string ReportLine(const ReportRow& row) {
    const GameCounts& c = row.counts;
    return PrintfText("%12lld  %14.2f  %8.2f  %15.2f", static_cast<long long>(row.game),
                      PercentOf(c.machineWins, c.games), PercentOf(c.Draws(), c.games),
                      PercentOf(c.opponentWins, c.games));
}

std::string CsvLine(const ReportRow& row) {
    const GameCounts& c = row.counts;
    return PrintfText("%lld,%.2f,%.2f,%.2f", static_cast<long long>(row.game),
                      PercentOf(c.machineWins, c.games), PercentOf(c.Draws(), c.games),
                      PercentOf(c.opponentWins, c.games));
}

void WriteCsv(std::ostream& out, const std::vector<ReportRow>& rows) {
    out << CsvHeader << '\n';
    for (const ReportRow& row : rows) out << CsvLine(row) << '\n';
}

std::string SummaryLine(const GameCounts& totals, double seconds) {
    const double perSecond = seconds > 0 ? static_cast<double>(totals.games) / seconds : 0.0;
    return PrintfText("games=%lld machine_wins=%lld opponent_wins=%lld draws=%lld seconds=%.4f "
                      "games_per_second=%.0f",
                      static_cast<long long>(totals.games),
                      static_cast<long long>(totals.machineWins),
                      static_cast<long long>(totals.opponentWins),
                      static_cast<long long>(totals.Draws()), seconds, std::floor(perSecond));
}

std::string NumberRanges(const std::vector<uint64_t>& numbers) {
    std::vector<std::string> ranges;
    for (size_t first = 0, last; first < numbers.size(); first = last + 1) {
        // A seed that wraps round to 0 starts a range of its own.
        for (last = first; last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1 &&
                           numbers[last + 1] != 0;
             ++last) {
        }
        ranges.push_back(std::to_string(numbers[first]));
        if (last > first) ranges.back() += "-" + std::to_string(numbers[last]);
    }
    std::string text;
    for (size_t i = 0; i < ranges.size(); ++i)
        text += (i == 0 ? "" : i + 1 < ranges.size() ? ", " : " and ") + ranges[i];
    return text;
}

std::string StoppedLine(const std::string& signalName, const std::vector<bool>& written,
                        uint64_t seed) {
    std::vector<uint64_t> runs[2], seeds[2]; // [1] the runs whose files are written
    for (size_t run = 0; run < written.size(); ++run) {
        runs[written[run]].push_back(run + 1);
        seeds[written[run]].push_back(seed + run);
    }
    // "runs 4 and 6-8 (seeds 14 and 16-18)", with "of R" after the first list.
    const auto list = [&](bool side, bool first) {
        const char* s = runs[side].size() == 1 ? "" : "s";
        return std::string("run") + s + " " + NumberRanges(runs[side]) +
               (first ? " of " + std::to_string(written.size()) : "") + " (seed" + s + " " +
               NumberRanges(seeds[side]) + ")";
    };
    const bool some = !runs[1].empty();
    std::string line = "stopped by " + signalName + ": machine file" +
                       (runs[some].size() == 1 ? "" : "s") +
                       (some ? " written for " : " not written for ") + list(some, true);
    if (some && !runs[0].empty()) line += "; not written for " + list(false, false);
    return line;
}
