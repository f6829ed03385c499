// Outside text in messages: nothing reaches a terminal or a message box raw, and long text
// is cut at a character, not in the middle of one.
#include <gtest/gtest.h>

#include <string>

#include "ShownText.h"

namespace {

TEST(ShownTextTest, EscapesWhatATerminalWouldActOnAndCutsLongText) {
    const struct {
        const char* name;
        std::string text;
        size_t most;
        std::string shown;
    } cases[] = {
        {"plain", "settings.Init1", 40, "settings.Init1"},
        {"line ends and tabs", "a\nb\r\tc", 40, "a\\nb\\r\\tc"},
        {"terminal title sequence", "\x1b]0;owned\x07", 40, "\\u001B]0;owned\\u0007"},
        {"delete and a C1 control", "x\x7f\xc2\x9b", 40, "x\\u007F\\u009B"},
        {"backslash doubled", "a\\u001b", 40, "a\\\\u001b"},
        {"UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac", 40, "caf\xc3\xa9 \xe2\x82\xac"},
        {"bytes that are not UTF-8", "\xff\xc3(\xed\xa0\x80", 40, "\\xFF\\xC3(\\xED\\xA0\\x80"},
        {"cut after most bytes", std::string(50, 'k'), 40, std::string(40, 'k') + "..."},
        // Escaped, a byte of the text takes up to six: the cut counts what is shown.
        {"cut counts the escapes", std::string(30, '\x7f'), 40,
         "\\u007F\\u007F\\u007F\\u007F\\u007F\\u007F..."},
        {"cut between characters", "\xc3\xa9\xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9..."},
        {"exactly most", "abc", 3, "abc"},
        {"no limit", std::string(1000, 'k'), std::string::npos, std::string(1000, 'k')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownText(c.text, c.most), c.shown);
    }
}

TEST(ShownTextTest, ShortenedCutsShownTextAtACharacter) {
    EXPECT_EQ(Shortened("abc", 3), "abc");
    EXPECT_EQ(Shortened("abcd", 3), "abc...");
    EXPECT_EQ(Shortened("a\xc3\xa9" "b", 2), "a...");
}

} // namespace
