// The trainer's texts: CSV rows and the summary line that scripts read.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "TrainReport.h"

namespace {

TEST(TrainReportTest, CsvHasTheHeaderAndOneLinePerRow) {
    const std::vector<ReportRow> rows{{1000, {4000, 1000, 2000}}, {1500, {2000, 1999, 0}}};
    std::ostringstream out;
    WriteCsv(out, rows);
    EXPECT_EQ(out.str(), "game,machine_win_pct,draw_pct,opponent_win_pct\n"
                         "1000,25.00,25.00,50.00\n"
                         "1500,99.95,0.05,0.00\n");
}

TEST(TrainReportTest, CsvWithoutRowsIsTheHeaderAlone) {
    std::ostringstream out;
    WriteCsv(out, {});
    EXPECT_EQ(out.str(), "game,machine_win_pct,draw_pct,opponent_win_pct\n");
}

TEST(TrainReportTest, TerminalRowShowsTheGameAndTheThreePercentagesInColumns) {
    EXPECT_EQ(ReportHeader(), "        game  machine wins %   draws %  opponent wins %");
    EXPECT_EQ(ReportLine({2000, {3, 1, 1}}),
              "        2000           33.33     33.33            33.33");
    EXPECT_EQ(ReportLine({123456789012, {8, 8, 0}}),
              "123456789012          100.00      0.00             0.00");
}

struct SummaryCase {
    GameCounts totals;
    double seconds;
    const char* text;
};

void PrintTo(const SummaryCase& c, std::ostream* out) {
    *out << c.text;
}

class SummaryLineTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryLineTest, IsExactlyTheKeyValueLine) {
    EXPECT_EQ(SummaryLine(GetParam().totals, GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SummaryLineTest,
    testing::Values(SummaryCase{{10, 5, 3},
                                0.5,
                                "games=10 machine_wins=5 opponent_wins=3 draws=2 seconds=0.5000 "
                                "games_per_second=20"},
                    // The rate is a whole number, not rounded up; seconds keep four decimals.
                    SummaryCase{{1000, 0, 0},
                                0.33333,
                                "games=1000 machine_wins=0 opponent_wins=0 "
                                "draws=1000 seconds=0.3333 games_per_second=3000"},
                    SummaryCase{{0, 0, 0},
                                0.0,
                                "games=0 machine_wins=0 opponent_wins=0 draws=0 "
                                "seconds=0.0000 games_per_second=0"},
                    // Totals over many runs pass 32 bits.
                    SummaryCase{
                        {100000000000, 60000000000, 30000000000},
                        40000.0,
                        "games=100000000000 machine_wins=60000000000 opponent_wins=30000000000 "
                        "draws=10000000000 seconds=40000.0000 games_per_second=2500000"}));

// Runs given as "1110100": a flag per run, 1 when its machine file is written.
std::vector<bool> Flags(const std::string& text) {
    std::vector<bool> flags;
    for (const char c : text) flags.push_back(c == '1');
    return flags;
}

struct StoppedCase {
    const char* signal;
    std::vector<bool> written;
    uint64_t seed;
    std::string text;
};

void PrintTo(const StoppedCase& c, std::ostream* out) {
    *out << c.text;
}

class StoppedLineTest : public testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedLineTest, NamesTheRunsAndSeedsWrittenAndNotAsRanges) {
    EXPECT_EQ(StoppedLine(GetParam().signal, GetParam().written, GetParam().seed), GetParam().text);
}

std::vector<bool> AllButTheLast(size_t runs, size_t last) {
    std::vector<bool> flags(runs, true);
    std::fill(flags.end() - static_cast<std::ptrdiff_t>(last), flags.end(), false);
    return flags;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoppedLineTest,
    testing::Values(
        StoppedCase{"SIGINT", Flags("11101000"), 11,
                    "stopped by SIGINT: machine files written for runs 1-3 and 5 of 8 (seeds "
                    "11-13 and 15); not written for runs 4 and 6-8 (seeds 14 and 16-18)"},
        StoppedCase{"SIGTERM", Flags("1010110"), 1,
                    "stopped by SIGTERM: machine files written for runs 1, 3 and 5-6 of 7 (seeds "
                    "1, 3 and 5-6); not written for runs 2, 4 and 7 (seeds 2, 4 and 7)"},
        StoppedCase{"SIGINT", Flags("100"), 4,
                    "stopped by SIGINT: machine file written for run 1 of 3 (seed 4); not "
                    "written for runs 2-3 (seeds 5-6)"},
        StoppedCase{"SIGINT", Flags("111"), 0,
                    "stopped by SIGINT: machine files written for runs 1-3 of 3 (seeds 0-2)"},
        StoppedCase{"SIGTERM", Flags("0"), 7,
                    "stopped by SIGTERM: machine file not written for run 1 of 1 (seed 7)"},
        StoppedCase{"SIGINT", Flags("0000"), 2,
                    "stopped by SIGINT: machine files not written for runs 1-4 of 4 (seeds 2-5)"},
        // The seeds wrap round after the largest.
        StoppedCase{"SIGINT", Flags("1111"), UINT64_MAX - 1,
                    "stopped by SIGINT: machine files written for runs 1-4 of 4 (seeds "
                    "18446744073709551614-18446744073709551615 and 0-1)"},
        // However many runs, the line stays short.
        StoppedCase{"SIGINT", AllButTheLast(100000, 3), 1,
                    "stopped by SIGINT: machine files written for runs 1-99997 of 100000 (seeds "
                    "1-99997); not written for runs 99998-100000 (seeds 99998-100000)"}));

} // namespace
