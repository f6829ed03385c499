// The atomic write that every file of the program goes through: the old file or the new one,
// never a mix; links are replaced, not followed; a failure leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "FakeView.h"
#include "FileHelpers.h"
#include "Game.h"
#include "Random.h"
#include "Unprivileged.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    TempFolder folder;
    const fs::path file = folder.path / "rows.csv";
    WriteBytes(file, "a much longer old text than the new one\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(WriteFileAtomically(file.string(), "new\n"), "");
    EXPECT_EQ(ReadBytes(file), "new\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(folder.path), std::set<std::string>{"rows.csv"}) << "a temporary file is left";
}

// Start-up writes through the link's name: the link becomes the catalog file, and the file
// it pointed at (perhaps the user's) keeps its text.
TEST(AtomicFileTest, ALinkNamedLikeTheSortedFileIsReplacedNotFollowed) {
    TempFolder folder;
    WriteBytes(folder.path / "notes.txt", "the user's notes");
    fs::create_symlink("notes.txt", folder.path / "Positionssorted.str");
    FakeView view;
    Game game(view);
    EXPECT_TRUE(game.LoadCatalog(folder.path.string()).empty());
    EXPECT_EQ(ReadBytes(folder.path / "notes.txt"), "the user's notes");
    EXPECT_FALSE(fs::is_symlink(folder.path / "Positionssorted.str"));
    EXPECT_EQ(ReadBytes(folder.path / "Positionssorted.str"), CatalogText(GeneratedCatalog()));
}

// What lies where the temporary file would go is never opened, followed or removed.
TEST(AtomicFileTest, WhatHoldsTheTemporaryNameIsLeftAlone) {
    TempFolder folder;
    const fs::path file = folder.path / "Positions.str";
    WriteBytes(folder.path / "victim", "untouched");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a folder",
         [](const fs::path& p) {
             fs::create_directory(p);
             WriteBytes(p / "inside", "x");
         }},
        {"a link", [](const fs::path& p) { fs::create_symlink("victim", p); }},
        {"a file a killed write left", [](const fs::path& p) { WriteBytes(p, "half"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path temp = folder.path / "Positions.str.tmp";
        c.make(temp);
        const std::set<std::string> before = Names(folder.path);
        EXPECT_EQ(WriteFileAtomically(file.string(), "new text"), "");
        EXPECT_EQ(ReadBytes(file), "new text");
        EXPECT_EQ(ReadBytes(folder.path / "victim"), "untouched");
        std::set<std::string> after = Names(folder.path);
        after.insert("Positions.str");
        std::set<std::string> expected = before;
        expected.insert("Positions.str");
        EXPECT_EQ(after, expected) << "a temporary file is left, or one was removed";
        fs::remove_all(temp);
        fs::remove(file);
    }
}

TEST(AtomicFileTest, FailuresNameTheFileAndTheReasonAndLeaveNothing) {
    TempFolder folder;
    fs::create_directory(folder.path / "Folder.str");
    WriteBytes(folder.path / "Folder.str" / "inside", "x");
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {folder.path / "Folder.str", "Is a directory"},
        {folder.path / "no" / "such" / "rows.csv", "No such file or directory"},
        {folder.path / "Folder.str" / "inside" / "m.beadlore", "Not a directory"},
    };
    ASSERT_EQ(mkfifo((folder.path / "fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(WriteFileAtomically(c.path.string(), "text"),
                  "Cannot write \"" + c.path.string() + "\": " + c.reason);
    }
    // Renaming over a device or a FIFO would remove it (as root, even /dev/null).
    EXPECT_EQ(WriteFileAtomically((folder.path / "fifo").string(), "text"),
              "Cannot write \"" + (folder.path / "fifo").string() + "\": not a regular file");
    EXPECT_TRUE(fs::is_fifo(folder.path / "fifo"));
    EXPECT_EQ(Names(folder.path), (std::set<std::string>{"Folder.str", "fifo"}));
    EXPECT_EQ(ReadBytes(folder.path / "Folder.str" / "inside"), "x");
}

// A folder that may not be written: the old file stays, and nothing is left beside it.
TEST(AtomicFileTest, AReadOnlyFolderKeepsTheOldFile) {
    TempFolder folder;
    const fs::path file = folder.path / "m.beadlore";
    WriteBytes(file, "old");
    fs::permissions(folder.path, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    const std::vector<std::string> error =
        AsUnprivilegedUser([&] { return std::vector{WriteFileAtomically(file.string(), "new")}; });
    EXPECT_EQ(error, std::vector<std::string>{"Cannot write \"" + file.string() +
                                              "\": Permission denied"});
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Names(folder.path), std::set<std::string>{"m.beadlore"});
}

// A program killed at any moment of a write leaves the old file or the new one.
TEST(AtomicFileTest, AKilledWriteLeavesTheOldFileOrTheNew) {
    TempFolder folder;
    const fs::path file = folder.path / "Positions.str";
    const std::string oldText(200'000, 'o'), newText(300'000, 'n');
    Random random(5);
    for (int kill = 0; kill < 40; ++kill) {
        WriteBytes(file, oldText);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) WriteFileAtomically(file.string(), newText);
        }
        usleep(static_cast<useconds_t>(random(3000)));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string text = ReadBytes(file);
        ASSERT_TRUE(text == oldText || text == newText)
            << "kill " << kill << " left " << text.size() << " bytes";
    }
}

} // namespace
