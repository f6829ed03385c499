// Board keys, the three-in-a-row test and the move-record check.
#include "Board.h"

namespace {

// The eight lines in the order they are tested.
constexpr std::array<std::array<int, 3>, 8> Lines{
    {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}}};

} // namespace

std::string EmptyKey() {
    return std::string(9, EmptyMark);
}

bool IsWin(std::string_view board, char mark) {
    for (const auto& line : Lines) {
        if (Cell(board, line[0]) == mark && Cell(board, line[1]) == mark &&
            Cell(board, line[2]) == mark)
            return true;
    }
    return false;
}

bool PlayKeyUnique(std::string_view playKey) {
    // Cell digits are checked with a bit mask; anything else (never in a record the game
    // writes) with the plain pairwise test.
    unsigned digits = 0;
    for (size_t i = 0; i < playKey.size(); ++i) {
        const char c = playKey[i];
        if (c == EmptyMark) continue;
        if (c >= '0' && c <= '9') {
            const unsigned bit = 1u << (c - '0');
            if (digits & bit) return false;
            digits |= bit;
        } else if (playKey.find(c, i + 1) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool IsValidKey(std::string_view key) {
    return CheckedKeyCode(key) >= 0;
}

int KeyCode(std::string_view key) {
    int code = 0;
    for (char c : key) code = code * 3 + MarkRank(c);
    return code;
}

int CheckedKeyCode(std::string_view key) {
    if (key.size() != 9) return -1;
    int code = 0;
    for (char c : key) {
        if (!IsMark(c)) return -1;
        code = code * 3 + MarkRank(c);
    }
    return code;
}

std::string KeyFromCode(int code) {
    static constexpr char marks[3] = {EmptyMark, OpponentMark, MachineMark};
    std::string key(9, EmptyMark);
    for (int n = 9; n >= 1; --n) {
        Cell(key, n) = marks[code % 3];
        code /= 3;
    }
    return key;
}
