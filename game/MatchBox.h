// A matchbox: bead counts per cell of one catalog position, and the nine learning
// parameters that fill and adjust it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Cells 1..9 are indices 0..8, in the orientation of the box's catalog pattern.
using BeadCounts = std::array<int32_t, 9>;

struct MatchBox {
    BeadCounts StartBeads{};
    BeadCounts Beads{};
    int32_t BoxMove = 0;      // the move that uses this box: 1, 3, 5, 7 ("X"), 2, 4, 6, 8 ("O")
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
inline int32_t AdjustBeads(int32_t count, int64_t amount) {
    const int64_t sum = count + amount;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// What a finished game means to one machine, seen from its own side.
enum class GameResult { Won, Drew, Lost };

// The beads a game's result adds to the drawn cell of every box a machine used, and to that
// of the last box it used (negative amounts take beads away).
struct BeadChange {
    int64_t base = 0;
    int64_t last = 0;
};
BeadChange Reinforcement(const BeadParameters& settings, GameResult result);

// The move at which the machine playing mover draws from a box of this pattern: one more
// than the marks on it, 2k + 1 for "X" with k "O" marks and 2k + 2 for "O" with k + 1 "X".
int BoxMoveOf(std::string_view pattern, char mover);
// The box's entry 0..3 of the initial beads in the settings: 0 for the first move of either
// machine, 3 for its fourth.
int InitLevel(int boxMove);

// One line of the box listing: "#%3d: %s (%s) (%s)".
std::string ListingLine(int index, std::string_view pattern, const MatchBox& box);
// The box number a listing line begins with ("#" and the number, then ":"), if it does.
std::optional<int> ListingBox(std::string_view line);

// Number of "O" marks in a pattern.
int OpponentMarks(std::string_view pattern);
