// The win test, the move-record check, the key order and the line formatter.
#include <gtest/gtest.h>

#include "Board.h"
#include "FakeView.h"
#include "Format.h"
#include "Game.h"

namespace {

struct WinCase {
    const char* rows;
    char mark;
    bool win;
};

const WinCase winCases[] = {
    {"~~X ~X~ X~~", 'X', true}, // the 3-5-7 diagonal alone
    {"XXO ~~~ ~~~", 'X', false},      {"O~~ O~~ O~~", 'O', true},  {"O~~ O~~ O~~", 'X', false},
    {"XXX ~~~ ~~~", 'X', true},       {"~~~ XXX ~~~", 'X', true},  {"~~~ ~~~ OOO", 'O', true},
    {"~X~ ~X~ ~X~", 'X', true},       {"~~O ~~O ~~O", 'O', true},  {"X~~ ~X~ ~~X", 'X', true},
    {"XXX ~~~ ~~~", 'O', false},      {"XOX OXO OXO", 'X', false}, // full board without a line
    {"XOX OXO OXO", 'O', false},      {"X~X ~~~ X~X", 'X', false}, // corners only
    {"~~~ ~~~ ~~~", EmptyMark, true},                              // only characters are compared
};

TEST(IsWinTest, TestsEveryLineForTheMark) {
    for (const auto& c : winCases)
        EXPECT_EQ(IsWin(Key(c.rows), c.mark), c.win) << c.rows << " for " << c.mark;
}

TEST(IsWinTest, GameTestsItsBoard) {
    FakeView view;
    Game game(view);
    game.Board = Key("O~~ O~~ O~~");
    EXPECT_TRUE(game.IsWin('O'));
    EXPECT_FALSE(game.IsWin('X'));
}

struct UniqueCase {
    const char* record;
    bool unique;
};

const UniqueCase uniqueCases[] = {
    {"", true},           {"~~~~~~~~~", true},  {"515~~~~~~", false},
    {"~3~~~~~~3", false}, // slots 2 and 9: every pair is looked at, not only neighbours
    {"12~~~~~~1", false}, {"~~~~~~~77", false}, {"123456789", true},
    {"1~2~3~4~5", true},  {"98~~~~~~~", true},
};

TEST(PlayKeyUniqueTest, FindsAnyRepeatedDigit) {
    for (const auto& c : uniqueCases)
        EXPECT_EQ(PlayKeyUnique(c.record), c.unique) << '"' << c.record << '"';
}

TEST(CheckPlayKeyTest, ShowsTheRecordOfADuplicate) {
    FakeView view;
    Game game(view);
    game.PlayKey = "515~~~~~~";
    EXPECT_FALSE(game.CheckPlayKey());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Dupe in playkey: 515~~~~~~");
    EXPECT_EQ(game.PlayKey, "515~~~~~~");
}

TEST(CheckPlayKeyTest, SaysNothingForAUniqueRecord) {
    FakeView view;
    Game game(view);
    game.PlayKey = "51~~~~~~~";
    EXPECT_TRUE(game.CheckPlayKey());
    EXPECT_TRUE(view.messages.empty());
}

struct ValidCase {
    const char* key;
    bool valid;
};

const ValidCase validCases[] = {
    {"~~~~~~~~~", true},   {"XO~XO~XO~", true},  {"", false},          {"~~~~~~~~", false},
    {"~~~~~~~~~~", false}, {"~~~~ ~~~~", false}, {"x~~~~~~~~", false}, {"0~~~~~~~~", false},
};

TEST(KeyTest, ValidKeysAreNineMarks) {
    for (const auto& c : validCases) EXPECT_EQ(IsValidKey(c.key), c.valid) << '"' << c.key << '"';
}

// Key order worked out independently: cell by cell, "~" before "O" before "X".
bool KeyLess(const std::string& a, const std::string& b) {
    const auto rank = [](char c) { return c == EmptyMark ? 0 : c == OpponentMark ? 1 : 2; };
    for (size_t i = 0; i < 9; ++i)
        if (a[i] != b[i]) return rank(a[i]) < rank(b[i]);
    return false;
}

TEST(KeyTest, CodesFollowTheKeyOrder) {
    EXPECT_EQ(KeyCode("~~~~~~~~~"), 0);
    EXPECT_EQ(KeyCode("~~~~~~~~O"), 1);
    EXPECT_EQ(KeyCode("~~~~~~~~X"), 2);
    EXPECT_EQ(KeyCode("~~~~~~~O~"), 3);
    EXPECT_EQ(KeyCode("XXXXXXXXX"), KeyCodeCount - 1);
    EXPECT_LT(KeyCode("~XXXXXXXX"), KeyCode("O~~~~~~~~"));
    for (int code = 0; code < KeyCodeCount; ++code) {
        const std::string key = KeyFromCode(code);
        ASSERT_TRUE(IsValidKey(key)) << code;
        ASSERT_EQ(KeyCode(key), code) << key;
        if (code > 0) {
            ASSERT_TRUE(KeyLess(KeyFromCode(code - 1), key)) << key;
        }
    }
}

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* text;
};

std::string FormatOf(const FormatCase& c) {
    switch (c.args.size()) {
    case 0:
        return Format(c.format, {});
    case 1:
        return Format(c.format, {c.args[0]});
    case 2:
        return Format(c.format, {c.args[0], c.args[1]});
    case 3:
        return Format(c.format, {c.args[0], c.args[1], c.args[2]});
    default:
        return Format(c.format, {c.args[0], c.args[1], c.args[2], c.args[3]});
    }
}

TEST(FormatTest, Conversions) {
    using namespace std::string_view_literals;
    const FormatCase cases[] = {
        {"%d", {int64_t{5}}, "5"},
        {"%d", {int64_t{-12}}, "-12"},
        {"%d", {int64_t{2147483647}}, "2147483647"},
        {"%3d", {int64_t{5}}, "  5"},
        {"%3d", {int64_t{42}}, " 42"},
        {"%3d", {int64_t{303}}, "303"},
        {"%3d", {int64_t{1234}}, "1234"},
        {"%3d", {int64_t{-5}}, " -5"},
        {"%D", {int64_t{7}}, "7"},
        {"%s", {"abc"sv}, "abc"},
        {"%S", {"abc"sv}, "abc"},
        {"%s", {""sv}, ""},
        {"%%", {}, "%"},
        {"(%d%%)", {int64_t{66}}, "(66%)"},
        {"%d Draws {%D%%)", {int64_t{1}, int64_t{33}}, "1 Draws {33%)"},
        {"#%3d: %s (%s) (%s)",
         {int64_t{1}, "~O~~X~~~~"sv, "a"sv, "b"sv},
         "#  1: ~O~~X~~~~ (a) (b)"},
        {"Game %d: Grid by row: %s, %s ",
         {int64_t{7}, "X~OXO~XOX"sv, "X wins!"sv},
         "Game 7: Grid by row: X~OXO~XOX, X wins! "},
        {"no conversions", {}, "no conversions"},
        {"x%dy", {}, "xy"}, // a missing argument prints nothing
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOf(c), c.text) << c.format;
}

} // namespace
