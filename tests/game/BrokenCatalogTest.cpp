// Every kind of broken "Positions.str" a user can produce: the documented message, and a
// program that plays on with a full catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FakeView.h"
#include "Game.h"
#include "Random.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The catalog file the program writes: 304 keys, each ended by CR LF.
std::string CatalogText(const char* lineEnd = "\r\n") {
    std::string text;
    for (const CatalogEntry& entry : GeneratedCatalog()) text += entry.Key + lineEnd;
    return text;
}

// Random bytes, NUL included, on one line.
std::string Junk(size_t size) {
    Random random(99);
    std::string bytes(size, '\0');
    for (char& c : bytes) do
            c = static_cast<char>(random(256));
        while (c == '\r' || c == '\n');
    return bytes;
}

std::string BadLinesMessage(const fs::path& file, int count, int first) {
    return "\"" + file.string() + "\": passed over " + std::to_string(count) +
           " line(s) that are not board positions; the first is line " + std::to_string(first) +
           ".";
}

struct BrokenFile {
    const char* name;
    std::string bytes;
    int badLines; // lines passed over, reported with the first one's number
    int firstBad;
    bool nothingUsable; // the file yields no position: the catalog is generated instead
};

class BrokenCatalogTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenCatalogTest, ReportsItAndPlaysOn) {
    const BrokenFile& file = GetParam();
    TempFolder folder;
    const fs::path path = folder.path / "Positions.str";
    WriteBytes(path, file.bytes);
    FakeView view;
    view.level = 4;
    view.gameCount = 200;
    Game game(view, 7);
    const std::vector<std::string> messages = game.LoadCatalog(folder.path.string());

    std::vector<std::string> expected;
    if (file.badLines > 0) expected.push_back(BadLinesMessage(path, file.badLines, file.firstBad));
    if (file.nothingUsable)
        expected.push_back("\"" + path.string() +
                           "\" holds no board position.\nThe positions are generated for this "
                           "run instead.");
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog()));
    EXPECT_EQ(ReadBytes(path), file.bytes) << "the user's file must stay as it was";
    EXPECT_EQ(ReadBytes(folder.path / "Positionssorted.str"), CatalogText());

    game.BuildBoxes();
    game.AutoPlay();
    EXPECT_EQ(game.TotalGames, 200);
    EXPECT_TRUE(view.messages.empty()) << view.messages.front();
}

const std::string Keys = CatalogText();

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCatalogTest,
    ::testing::Values(
        BrokenFile{"BinaryJunk", Junk(4096), 1, 1, true},
        BrokenFile{"NulBytes", "~~~~\0~~~~\r\n"s + Keys + "~O~~X~~\0~\r\n"s, 2, 1, false},
        BrokenFile{"TenMegabytesOfRepeats",
                   [] {
                       std::string big;
                       while (big.size() < 10'000'000) big += Keys;
                       return big;
                   }(),
                   0, 0, false},
        BrokenFile{"TenMegabyteLine", Keys + std::string(10'000'000, 'X') + "\r\n", 1, 305, false},
        BrokenFile{"EightAndTenCharacters", Keys + "~~~~~~~~\r\n~~~~~~~~~~\r\n", 2, 305, false},
        BrokenFile{"LowercaseMarks", "x~o~~~~~~\r\n" + Keys, 1, 1, false},
        BrokenFile{"CrOnly", CatalogText("\r"), 0, 0, false},
        BrokenFile{"OnlyLowercase", "xxo~~~~~~\r\nooo~~~~~~\r\n", 2, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenCatalogTest, FolderInPlaceOfTheFileIsReportedWithTheSystemsReason) {
    TempFolder folder;
    const fs::path path = folder.path / "Positions.str";
    fs::create_directory(path);
    FakeView view;
    Game game(view, 7);
    const std::vector<std::string> messages = game.LoadCatalog(folder.path.string());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot read \"" + path.string() +
                               "\": Is a directory\nThe positions are generated for this run "
                               "instead.");
    EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog()));
    EXPECT_TRUE(fs::is_directory(path));
}

} // namespace
