// A matchbox: bead counts per cell of one catalog position, and the nine learning
// parameters that fill and adjust it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Cells 1..9 are indices 0..8, in the orientation of the box's catalog pattern.
using BeadCounts = std::array<int32_t, 9>;

struct MatchBox {
    BeadCounts StartBeads{};
    BeadCounts Beads{};
    int32_t BoxMove = 0;      // 1, 3, 5 or 7: the machine's move that uses this box
    int32_t BoxTransform = 0; // symmetry of the box's latest use
    uint8_t Chosen = 0;       // cell drawn in the current game, 0 = none

    // Sets both counts from the pattern: init for every cell that holds neither "X" nor "O".
    void Fill(std::string_view pattern, int32_t init);
};

// Entries: 0..3 initial beads for moves 1, 3, 5, 7; 4 win reward; 5 last-move win bonus;
// 6 minus the loss; 7 minus the last-move loss bonus; 8 draw reward. Every entry is an
// amount added to a bead count.
using BeadParameters = std::array<int32_t, 9>;

// The nine values as the settings dialog holds them (losses as positive amounts).
struct BeadValues {
    int32_t Init1 = 4, Init3 = 3, Init5 = 2, Init7 = 1;
    int32_t RewAdd = 2, LastWinBonus = 0, LastLossBonus = 0;
    int32_t LossSub = 1; // any value from -LossSubLimit to LossSubLimit, so negating it is safe
    int32_t TieAdd = 1;

    bool operator==(const BeadValues&) const = default;
};
inline constexpr int32_t LossSubLimit = 2147483647;

BeadParameters ReadBeadSettings(const BeadValues& values);
BeadValues ToBeadValues(const BeadParameters& settings);
inline BeadParameters DefaultBeadSettings() {
    return ReadBeadSettings(BeadValues{});
}

// count + amount, saturating at the largest count and never below 0.
int32_t AdjustBeads(int32_t count, int64_t amount);

// One line of the box listing: "#%3d: %s (%s) (%s)".
std::string ListingLine(int index, std::string_view pattern, const MatchBox& box);
// The box number a listing line begins with ("#" and the number, then ":"), if it does.
std::optional<int> ListingBox(std::string_view line);

// Number of "O" marks in a pattern.
int OpponentMarks(std::string_view pattern);
