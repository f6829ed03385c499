// The two catalog files at start-up: generating and writing them, reading them back, and
// files that are edited, unreadable or unwritable. Each test works in its own fresh folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include "Board.h"
#include "FakeView.h"
#include "Game.h"

namespace fs = std::filesystem;

namespace {

const char* const mainFile = "Positions.str";
const char* const sortedFile = "Positionssorted.str";

// Everything start-up shows: the messages handed back and any shown through the view.
struct Start {
    std::vector<std::string> messages;
};

Start StartIn(Game& game, FakeView& view, const fs::path& folder) {
    Start start{game.LoadCatalog(folder.string())};
    start.messages.insert(start.messages.end(), view.messages.begin(), view.messages.end());
    return start;
}

// True when text holds the system's description of some error number.
bool HasSystemReason(const std::string& text) {
    for (int e = 1; e < 134; ++e) {
        const std::string reason = std::strerror(e);
        if (reason.rfind("Unknown error", 0) != 0 && text.find(reason) != std::string::npos)
            return true;
    }
    return false;
}

bool NamesFileWithReason(const std::vector<std::string>& messages, const char* file) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find(file) != std::string::npos && HasSystemReason(m);
    });
}

std::string Canonical() {
    return CatalogText(GeneratedCatalog());
}

TEST(CatalogFilesTest, FirstStartGeneratesAndWritesTwoEqualFiles) {
    TempFolder folder;
    FakeView view;
    Game game(view);
    const Start start = StartIn(game, view, folder.path);
    EXPECT_TRUE(start.messages.empty());
    EXPECT_EQ(view.processCount, 56848);
    EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog()));
    EXPECT_EQ(game.Board, Marks({6, 7, 9}, {2, 5, 8})) << "the last candidate tested";

    const std::string written = ReadBytes(folder.path / mainFile);
    EXPECT_EQ(written.size(), 3344u);
    EXPECT_EQ(written, Canonical());
    EXPECT_EQ(written.substr(0, 11), "~~~~~~~~~\r\n");
    EXPECT_EQ(ReadBytes(folder.path / sortedFile), written);
}

TEST(CatalogFilesTest, LaterStartReadsTheFileAndLeavesItUntouched) {
    TempFolder folder;
    {
        FakeView view;
        Game first(view);
        first.LoadCatalog(folder.path.string());
    }
    const fs::path main = folder.path / mainFile;
    const auto old = fs::last_write_time(main) - std::chrono::hours(24);
    fs::last_write_time(main, old);
    WriteBytes(folder.path / sortedFile, "stale");

    FakeView view;
    Game game(view);
    const Start start = StartIn(game, view, folder.path);
    EXPECT_TRUE(start.messages.empty());
    EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog()));
    EXPECT_EQ(game.Board, EmptyKey());
    EXPECT_EQ(fs::last_write_time(main), old) << "Positions.str was rewritten";
    EXPECT_EQ(ReadBytes(main), Canonical());
    EXPECT_EQ(ReadBytes(folder.path / sortedFile), Canonical());
}

std::string Reversed() {
    const auto keys = KeysOf(GeneratedCatalog());
    std::string text;
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) text += *k + "\r\n";
    return text;
}

std::string Doubled() {
    std::string text;
    for (const auto& k : KeysOf(GeneratedCatalog())) text += k + "\r\n" + k + "\r\n";
    return text;
}

TEST(CatalogFilesTest, EditedFilesGiveTheSameCatalog) {
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"reversed", Reversed()},
        {"every key twice", Doubled()},
        {"CR only", CatalogText(GeneratedCatalog(), "\r")},
        {"LF only", CatalogText(GeneratedCatalog(), "\n")},
        {"no end after the last key", Canonical().substr(0, Canonical().size() - 2)},
        {"an editor's empty last line", Canonical() + "\r\n"},
    };
    for (const auto& file : files) {
        TempFolder folder;
        WriteBytes(folder.path / mainFile, file.text);
        FakeView view;
        Game game(view);
        const Start start = StartIn(game, view, folder.path);
        EXPECT_TRUE(start.messages.empty()) << file.name;
        EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog())) << file.name;
        EXPECT_EQ(ReadBytes(folder.path / mainFile), file.text) << file.name;
        EXPECT_EQ(ReadBytes(folder.path / sortedFile), Canonical()) << file.name;
    }
}

TEST(CatalogFilesTest, BadLinesArePassedOverWithOneMessage) {
    TempFolder folder;
    const auto keys = KeysOf(GeneratedCatalog());
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t line = i + 1;
        if (line == 7) text += "XXXX\r\n"; // line 7: the first bad line
        if (line == 20) text += "\r\n";    // empty: passed over silently
        if (line == 100) text += "~~~~~~~~~~\r\n";
        if (line == 200) text += "~~~~-~~~~\r\n";
        text += keys[i] + "\r\n";
    }
    WriteBytes(folder.path / mainFile, text);
    FakeView view;
    Game game(view);
    const Start start = StartIn(game, view, folder.path);
    EXPECT_EQ(KeysOf(game.Positions), keys);
    EXPECT_EQ(ReadBytes(folder.path / mainFile), text);
    EXPECT_EQ(ReadBytes(folder.path / sortedFile), Canonical());
    ASSERT_EQ(start.messages.size(), 1u);
    std::string message = start.messages[0];
    EXPECT_NE(message.find(mainFile), std::string::npos) << message;
    // The count (3) and the first line number (7), apart from any digits of the folder.
    const std::string folderText = folder.path.string();
    if (const auto at = message.find(folderText); at != std::string::npos)
        message.erase(at, folderText.size());
    EXPECT_TRUE(std::regex_search(message, std::regex("\\b3\\b"))) << start.messages[0];
    EXPECT_TRUE(std::regex_search(message, std::regex("\\b7\\b"))) << start.messages[0];
}

// A file that yields no position at all would leave the machine without a single box:
// the program says so, plays with the generated catalog and writes it over the file.
TEST(CatalogFilesTest, FileWithoutPositionsIsReportedAndReplaced) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"blank lines", "\r\n\r\n\n"}, {"junk", "abc\r\nxo~~~~~~~\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteBytes(folder.path / mainFile, c.bytes);
        FakeView view;
        Game game(view);
        const Start start = StartIn(game, view, folder.path);
        ASSERT_FALSE(start.messages.empty());
        EXPECT_NE(start.messages.back().find(mainFile), std::string::npos) << start.messages.back();
        EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog()));
        EXPECT_EQ(ReadBytes(folder.path / mainFile), Canonical());
        EXPECT_EQ(ReadBytes(folder.path / sortedFile), Canonical());
    }
}

TEST(CatalogFilesTest, UnreadableFileIsReportedAndTheCatalogGenerated) {
    TempFolder folder;
    fs::create_directory(folder.path / mainFile); // opens, but reads fail even for root
    FakeView view;
    Game game(view);
    const Start start = StartIn(game, view, folder.path);
    EXPECT_TRUE(NamesFileWithReason(start.messages, mainFile))
        << (start.messages.empty() ? "no message" : start.messages[0]);
    EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog()));
    EXPECT_EQ(ReadBytes(folder.path / sortedFile), Canonical());
    game.BuildBoxes();
    EXPECT_EQ(view.listing.size(), 304u);
}

TEST(CatalogFilesTest, UnwritableFilesAreReportedAndTheCatalogKept) {
    TempFolder folder;
    WriteBytes(folder.path / "plain", "a regular file");
    const fs::path places[] = {folder.path / "missing" / "folder", folder.path / "plain"};
    for (const auto& place : places) {
        FakeView view;
        Game game(view);
        const Start start = StartIn(game, view, place);
        EXPECT_TRUE(NamesFileWithReason(start.messages, mainFile))
            << place << ": " << (start.messages.empty() ? "no message" : start.messages[0]);
        EXPECT_EQ(KeysOf(game.Positions), KeysOf(GeneratedCatalog())) << place;
        game.BuildBoxes();
        EXPECT_EQ(view.listing.size(), 304u) << place;
        game.NewGame(false);
        EXPECT_EQ(game.MoveNbr, 2) << "a game can still be played";
    }
}

TEST(CatalogFilesTest, UnwritableSortedFileIsReported) {
    TempFolder folder;
    fs::create_directory(folder.path / sortedFile);
    FakeView view;
    Game game(view);
    const Start start = StartIn(game, view, folder.path);
    EXPECT_TRUE(NamesFileWithReason(start.messages, sortedFile))
        << (start.messages.empty() ? "no message" : start.messages[0]);
    EXPECT_EQ(ReadBytes(folder.path / mainFile), Canonical());
    EXPECT_EQ(game.Positions.Count(), 304);
}

} // namespace
