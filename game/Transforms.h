// The eight symmetries of the board as cell permutations, and their use on keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int TransformCount = 8;

// Row t, column j-1: cell j of the image holds the mark of cell Transforms[t][j-1] of the key.
extern const std::array<std::array<int, 9>, TransformCount> Transforms;
extern const std::array<const char*, TransformCount> TransformNames;

// The image of key k under transform t.
std::string ApplyTransform(std::string_view k, int t);

// Undoes transform t on key k; cell c (0 = none) leaves as the cell of the result that
// holds the mark of cell c of k.
std::string UndoTransform(std::string_view k, int t, uint8_t& c);
