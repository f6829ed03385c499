// The trainer's texts: CSV rows and the summary line that scripts read.
#include <gtest/gtest.h>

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

} // namespace
