// Text from outside (a file's keys and values, a file's name) as a message shows it: no
// control character reaches a terminal or a message box raw (an escape sequence could retitle
// the terminal or fake an error line), and a long text is cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How much of a key or value a message quotes.
inline constexpr size_t ShownTextLength = 40;

// text with control characters (C0, DEL and C1) written as \n, \t, \r or \u00XX, bytes that
// are not UTF-8 as \xXX and backslashes doubled; cut after `most` characters with "..." when
// longer.
std::string ShownText(std::string_view text, size_t most = std::string_view::npos);
