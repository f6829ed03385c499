// The trainer's command line: what each good line sets, and one error line for each bad one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Game.h"
#include "TrainOptions.h"
#include "Unprivileged.h"

namespace {

constexpr unsigned Cores = 4;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while ((start = line.find_first_not_of(' ', start)) != std::string::npos) {
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

struct GoodLine {
    const char* line;
    std::function<void(TrainOptions&)> expect; // changes from the defaults with seed 5
};

const GoodLine GoodLines[] = {
    {"", [](TrainOptions&) {}},
    {"--games 250 --level 3", [](TrainOptions& o) { o.plan.games = 250, o.plan.level = 2; }},
    {"--games=7 --level=5", [](TrainOptions& o) { o.plan.games = 7, o.plan.level = 4; }},
    {"--games 010", [](TrainOptions& o) { o.plan.games = 10; }}, // decimal, not octal
    {"--level perfect", [](TrainOptions& o) { o.plan.level = PerfectLevel; }},
    {"--level machine", [](TrainOptions& o) { o.plan.level = MachineLevel; }},
    {"--runs 8", [](TrainOptions& o) { o.plan.runs = 8, o.plan.jobs = Cores; }},
    {"--runs 3 --jobs 16", [](TrainOptions& o) { o.plan.runs = 3, o.plan.jobs = 3; }},
    {"--runs 8 --jobs 2", [](TrainOptions& o) { o.plan.runs = 8, o.plan.jobs = 2; }},
    {"--init 40,1,7,9",
     [](TrainOptions& o) {
         o.plan.beads.Init1 = 40, o.plan.beads.Init3 = 1, o.plan.beads.Init5 = 7,
         o.plan.beads.Init7 = 9;
     }},
    {"--win 10 --draw 10 --win-bonus 10000 --loss-bonus 0",
     [](TrainOptions& o) {
         o.plan.beads.RewAdd = 10, o.plan.beads.TieAdd = 10, o.plan.beads.LastWinBonus = 10000;
         o.beadOptions = {"--win", "--draw", "--win-bonus", "--loss-bonus"};
     }},
    {"--win 1 --draw 1 --loss-bonus 10000",
     [](TrainOptions& o) {
         o.plan.beads.RewAdd = 1, o.plan.beads.TieAdd = 1, o.plan.beads.LastLossBonus = 10000;
         o.beadOptions = {"--win", "--draw", "--loss-bonus"};
     }},
    {"--loss -2147483647",
     [](TrainOptions& o) { o.plan.beads.LossSub = -2147483647, o.beadOptions = {"--loss"}; }},
    {"--loss 2147483647",
     [](TrainOptions& o) { o.plan.beads.LossSub = 2147483647, o.beadOptions = {"--loss"}; }},
    {"--loss 0", [](TrainOptions& o) { o.plan.beads.LossSub = 0, o.beadOptions = {"--loss"}; }},
    {"--seed 18446744073709551615", [](TrainOptions& o) { o.plan.seed = UINT64_MAX; }},
    {"--report 500 --csv rows.csv --catalog Positions.str --quiet",
     [](TrainOptions& o) {
         o.plan.report = 500, o.csvPath = "rows.csv", o.catalogPath = "Positions.str",
         o.quiet = true;
     }},
    {"--load m.beadlore --loss-bonus 7 --save out.beadlore --win 5",
     [](TrainOptions& o) {
         o.loadPath = "m.beadlore", o.savePath = "out.beadlore";
         o.plan.beads.RewAdd = 5, o.plan.beads.LastLossBonus = 7;
         o.beadOptions = {"--win", "--loss-bonus"};
     }},
    {"--runs 3 --save m-{run}.beadlore",
     [](TrainOptions& o) { o.plan.runs = 3, o.plan.jobs = 3, o.savePath = "m-{run}.beadlore"; }},
    {"--runs 1 --save m.beadlore", [](TrainOptions& o) { o.savePath = "m.beadlore"; }},
};

void PrintTo(const GoodLine& good, std::ostream* out) {
    *out << '"' << good.line << '"';
}

class GoodCommandLineTest : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLineTest, SetsItsOptionsAndLeavesTheRestAtTheirDefaults) {
    const GoodLine& good = GetParam();
    std::string line = good.line;
    if (line.find("--seed") == std::string::npos) line += " --seed 5"; // not from the clock

    const ParsedOptions parsed = ParseTrainOptions(Words(line), Cores);
    ASSERT_TRUE(parsed.options) << parsed.text;
    TrainOptions expected;
    expected.plan.seed = 5;
    good.expect(expected);

    const TrainOptions& got = *parsed.options;
    const TrainPlan& p = got.plan;
    const TrainPlan& e = expected.plan;
    EXPECT_EQ(p.games, e.games);
    EXPECT_EQ(p.level, e.level);
    EXPECT_EQ(p.seed, e.seed);
    EXPECT_EQ(p.runs, e.runs);
    EXPECT_EQ(p.jobs, e.jobs);
    EXPECT_EQ(p.report, e.report);
    const BeadParameters gotBeads = ReadBeadSettings(p.beads);
    EXPECT_EQ(gotBeads, ReadBeadSettings(e.beads));
    EXPECT_EQ(got.csvPath, expected.csvPath);
    EXPECT_EQ(got.catalogPath, expected.catalogPath);
    EXPECT_EQ(got.quiet, expected.quiet);
    EXPECT_EQ(got.loadPath, expected.loadPath);
    EXPECT_EQ(got.savePath, expected.savePath);
    EXPECT_EQ(got.beadOptions, expected.beadOptions);
}

INSTANTIATE_TEST_SUITE_P(Table, GoodCommandLineTest, testing::ValuesIn(GoodLines));

struct BadLine {
    const char* line;
    const char* named; // what the error line must name
};

const BadLine BadLines[] = {
    {"--games 0", "--games"},
    {"--games -1", "--games"},
    {"--games x", "--games"},
    {"--games 0x10", "--games"},
    {"--games 1.5", "--games"},
    {"--games 1000000000001", "--games"},
    {"--games 99999999999999999999", "--games"},
    {"--games", "--games"},
    {"--games 5 --games 6", "--games"},
    {"--level 0", "--level"},
    {"--level 6", "--level"},
    {"--level best", "--level"},
    {"--level Machine", "--level"},
    {"--seed -1", "--seed"},
    {"--seed 18446744073709551616", "--seed"},
    {"--runs 0", "--runs"},
    {"--runs 100001", "--runs"},
    {"--jobs 0", "--jobs"},
    {"--init 1,2,3", "--init"},
    {"--init 1,2,3,4,5", "--init"},
    {"--init 0,2,3,4", "--init"},
    {"--init 4,3,2,41", "--init"},
    {"--init 4,x,2,1", "--init"},
    {"--init 4,,2,1", "--init"},
    {"--init 4,3,2,1,", "--init"},
    {"--win 0", "--win"},
    {"--win 11", "--win"},
    {"--draw 0", "--draw"},
    {"--draw 11", "--draw"},
    {"--win-bonus -1", "--win-bonus"},
    {"--win-bonus 10001", "--win-bonus"},
    {"--loss-bonus 10001", "--loss-bonus"},
    {"--loss 2147483648", "--loss"},
    {"--loss -2147483648", "--loss"},
    {"--report 0", "--report"},
    {"--games 2000001 --report 2", "--report"}, // over a million rows
    {"--runs 2 --save m.beadlore", "{run}"},
    {"--load m.beadlore --init 4,3,2,1", "--init"},
    {"--csv=", "--csv"}, // an empty file name
    {"--bogus", "--bogus"},
    {"stray", "stray"},
};

void PrintTo(const BadLine& bad, std::ostream* out) {
    *out << '"' << bad.line << '"';
}

class BadCommandLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, GivesOneErrorLineNamingItAndStatus2) {
    const ParsedOptions parsed = ParseTrainOptions(Words(GetParam().line), Cores);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_EQ(parsed.text.rfind("beadlore-train: ", 0), 0u) << parsed.text;
    EXPECT_NE(parsed.text.find(GetParam().named), std::string::npos) << parsed.text;
    EXPECT_EQ(parsed.text.find('\n'), std::string::npos) << parsed.text;
}

INSTANTIATE_TEST_SUITE_P(Table, BadCommandLineTest, testing::ValuesIn(BadLines));

TEST(TrainOptionsTest, HelpListsEveryOptionWithStatus0) {
    const ParsedOptions parsed = ParseTrainOptions({"--help"}, Cores);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 0);
    for (const char* name : {"--games", "--level", "--seed", "--runs", "--jobs", "--init", "--win",
                             "--loss", "--draw", "--win-bonus", "--loss-bonus", "--report", "--csv",
                             "--catalog", "--load", "--save", "--quiet"})
        EXPECT_NE(parsed.text.find(name), std::string::npos) << name;
}

TEST(TrainOptionsTest, SeedComesFromTheClockWhenNotGiven) {
    // Two clock seeds taken apart in time differ; a fixed default would not.
    const ParsedOptions first = ParseTrainOptions({}, Cores);
    const ParsedOptions second = ParseTrainOptions({}, Cores);
    ASSERT_TRUE(first.options && second.options);
    EXPECT_NE(first.options->plan.seed, second.options->plan.seed);
}

TEST(TrainOptionsTest, GivenBeadOptionsGoOnTopOfALoadedMachinesSettings) {
    const ParsedOptions parsed =
        ParseTrainOptions(Words("--load m.beadlore --loss -3 --draw 1 --seed 1"), Cores);
    ASSERT_TRUE(parsed.options) << parsed.text;
    BeadValues loaded;
    loaded.Init5 = 9, loaded.RewAdd = 7, loaded.LossSub = 4, loaded.TieAdd = 6;
    BeadValues expected = loaded;
    expected.LossSub = -3, expected.TieAdd = 1; // --draw 1 is given, even at its default
    EXPECT_EQ(WithGivenBeads(loaded, *parsed.options), expected);
}

} // namespace

namespace {

namespace fs = std::filesystem;

struct CsvCase {
    std::string csv;
    std::string more;   // the rest of the command line
    std::string reason; // empty: accepted
};

// --csv that cannot be written is refused before the run, naming the file and why; a device
// or a pipe is written into, wherever it lies.
TEST(CsvRefusalTest, NamesTheFileAndWhyBeforeAnythingIsWritten) {
    const fs::path folder =
        fs::temp_directory_path() / ("beadlore-csv-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / "locked");
    std::ofstream(folder / "Positions.str") << "~~~~~~~~~\r\n";
    fs::create_symlink("Positions.str", folder / "link.str");
    ASSERT_EQ(mkfifo((folder / "locked" / "pipe").c_str(), 0666), 0);
    fs::permissions(folder, fs::perms::all); // the unprivileged user makes files here...
    fs::permissions(folder / "locked", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec); // ...but not here
    const std::string f = folder.string();
    const std::string same = "; the rows would replace that file";
    const std::vector<CsvCase> cases = {
        {f + "/rows.csv", "", ""},
        {f + "/rows.csv", "--catalog " + f + "/Positions.str --load " + f + "/m.beadlore", ""},
        {f + "/Positions.str", "--catalog " + f + "/Positions.str",
         "it is also named by --catalog" + same},
        {f + "/sub/../Positions.str", "--catalog " + f + "/Positions.str",
         "it is also named by --catalog"},
        {f + "/link.str", "--catalog " + f + "/Positions.str", "it is also named by --catalog"},
        {f + "/new.csv", "--catalog " + f + "/sub/../new.csv", "it is also named by --catalog"},
        {f + "/m.beadlore", "--load " + f + "/m.beadlore", "it is also named by --load"},
        {f + "/m.beadlore", "--save " + f + "/m.beadlore", "it is also named by --save"},
        {f + "/m-5.beadlore", "--seed 5 --save " + f + "/m-{run}.beadlore",
         "it is also named by --save"},
        {f + "/m-5.beadlore", "--seed 4 --save " + f + "/m-{run}.beadlore", ""},
        {f + "/sub", "", "Is a directory"},
        {f + "/none/rows.csv", "", "No such file or directory"},
        {f + "/Positions.str/rows.csv", "", "Not a directory"},
        {f + "/locked/rows.csv", "", "Permission denied"},
        {f + "/locked/pipe", "", ""},
        {"/dev/null", "", ""},
        {"/dev/stdout", "", ""},
    };
    const std::vector<std::string> refusals = AsUnprivilegedUser([&] {
        std::vector<std::string> texts;
        for (const CsvCase& c : cases) {
            const ParsedOptions parsed =
                ParseTrainOptions(Words("--csv " + c.csv + " " + c.more), Cores);
            texts.push_back(parsed.options ? CsvRefusal(*parsed.options) : parsed.text);
        }
        return texts;
    });
    ASSERT_EQ(refusals.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const CsvCase& c = cases[i];
        if (c.reason.empty()) {
            EXPECT_EQ(refusals[i], "") << c.csv;
        } else {
            EXPECT_EQ(refusals[i].rfind("Cannot write \"" + c.csv + "\": " + c.reason, 0), 0u)
                << c.csv << ": " << refusals[i];
        }
    }
    EXPECT_FALSE(fs::exists(folder / "rows.csv"));
    EXPECT_FALSE(fs::exists(folder / "new.csv"));
    EXPECT_TRUE(fs::is_fifo(folder / "locked" / "pipe"));
    fs::remove_all(folder);
}

} // namespace
