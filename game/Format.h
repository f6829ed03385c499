// A small printf-like formatter: %d (with an optional width, as in %3d), %s and %%.
// Conversion letters are not case-sensitive, so %D prints like %d.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using FormatArg = std::variant<int64_t, std::string_view>;

// Missing arguments print nothing; an unknown conversion is copied as it stands.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
