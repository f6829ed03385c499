// The eight symmetries of the board as cell permutations, and their use on keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int TransformCount = 8;

// Row t, column j-1: cell j of the image holds the mark of cell Transforms[t][j-1] of the key.
inline constexpr std::array<std::array<int, 9>, TransformCount> Transforms{{
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
    {7, 4, 1, 8, 5, 2, 9, 6, 3},
    {3, 6, 9, 2, 5, 8, 1, 4, 7},
    {9, 8, 7, 6, 5, 4, 3, 2, 1},
    {3, 2, 1, 6, 5, 4, 9, 8, 7},
    {9, 6, 3, 8, 5, 2, 7, 4, 1},
    {1, 4, 7, 2, 5, 8, 3, 6, 9},
    {7, 8, 9, 4, 5, 6, 1, 2, 3},
}};
extern const std::array<const char*, TransformCount> TransformNames;

// Every set of cells (bit n - 1 for cell n) under every transform, as ApplyTransform moves marks.
inline constexpr auto ImageSets = [] {
    std::array<std::array<uint16_t, 512>, TransformCount> images{};
    for (int t = 0; t < TransformCount; ++t)
        for (unsigned cells = 0; cells < 512; ++cells)
            for (int j = 0; j < 9; ++j)
                if (cells & (1u << (Transforms[t][j] - 1))) images[t][cells] |= 1u << j;
    return images;
}();

// The cells of the image under transform t that hold what the given cells of the key hold.
inline uint16_t ImageCells(uint16_t cells, int t) {
    return ImageSets[static_cast<size_t>(t)][cells & 511u];
}

// The image of key k under transform t.
std::string ApplyTransform(std::string_view k, int t);

// Undoes transform t on key k; cell c (0 = none) leaves as the cell of the result that
// holds the mark of cell c of k.
std::string UndoTransform(std::string_view k, int t, int& c);
