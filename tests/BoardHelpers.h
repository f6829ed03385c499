// Boards in tests: keys written as strings, move records, counts of marks, the lowest free
// cell a test's user plays, and the catalog lookup and listing line worked out independently
// of the program. Shared by the core's and the window's tests.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"
#include "Catalog.h"
#include "MatchBox.h"
#include "Transforms.h"

// A board written in rows with blanks or bars between them: "X~O ~X~ ~~O" is "X~O~X~~~O".
inline std::string Key(std::string_view rows) {
    std::string key;
    for (char c : rows)
        if (c != ' ' && c != '|') key += c;
    if (key.size() != 9) throw std::invalid_argument("a board has nine cells: " + key);
    return key;
}

// The board with "X" in the cells of x and "O" in the cells of o.
inline std::string Marks(std::initializer_list<int> x, std::initializer_list<int> o) {
    std::string key = EmptyKey();
    for (int c : x) Cell(key, c) = MachineMark;
    for (int c : o) Cell(key, c) = OpponentMark;
    return key;
}

// The move record of the cells played in this order, "~" for the moves not made.
inline std::string MoveRecord(std::initializer_list<int> cells) {
    std::string record = EmptyKey();
    int slot = 1;
    for (int c : cells) Cell(record, slot++) = CellDigit(c);
    return record;
}

// The move record of a board: "X" cells in the odd slots, "O" cells in the even ones.
inline std::string RecordOf(std::string_view board) {
    std::vector<int> x, o;
    for (int c = 1; c <= 9; ++c) {
        if (Cell(board, c) == MachineMark) x.push_back(c);
        if (Cell(board, c) == OpponentMark) o.push_back(c);
    }
    std::string record = EmptyKey();
    for (size_t i = 0; i < x.size(); ++i) record[2 * i] = CellDigit(x[i]);
    for (size_t i = 0; i < o.size(); ++i) record[2 * i + 1] = CellDigit(o[i]);
    return record;
}

inline int CountOf(std::string_view board, char mark) {
    int n = 0;
    for (char c : board) n += c == mark;
    return n;
}

// The lowest free cell of the board above cell `after`, 0 when there is none: the cell a
// test's user plays.
inline int LowestFreeCell(std::string_view board, int after = 0) {
    for (int c = after + 1; c <= 9; ++c)
        if (Cell(board, c) == EmptyMark) return c;
    return 0;
}

inline std::vector<std::string> KeysOf(const Catalog& catalog) {
    std::vector<std::string> keys;
    for (const auto& entry : catalog) keys.push_back(entry.Key);
    return keys;
}

// The lookup worked out in the test itself: the lowest transform whose image is an entry.
inline bool ReferenceFind(const Catalog& catalog, std::string_view board, int& t, int& index) {
    for (int i = 0; i < TransformCount; ++i) {
        const std::string image = ApplyTransform(board, i);
        const int found = catalog.IndexOf(image);
        if (found >= 0) {
            t = i;
            index = found;
            return true;
        }
    }
    return false;
}

// The box listing line, written out independently of the program's formatter.
inline std::string ExpectedListingLine(int index, const std::string& pattern, const MatchBox& box) {
    const auto join = [](const BeadCounts& counts) {
        std::string text;
        for (size_t c = 0; c < counts.size(); ++c) {
            if (c) text += ',';
            text += std::to_string(counts[c]);
        }
        return text;
    };
    std::string number = std::to_string(index);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    return "#" + number + ": " + pattern + " (" + join(box.StartBeads) + ") (" + join(box.Beads) +
           ")";
}
