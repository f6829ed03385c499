// Board keys and move records: nine characters, character n is cell n (cells count from 1).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char EmptyMark = '~';
inline constexpr char MachineMark = 'X';
inline constexpr char OpponentMark = 'O';

// The nine empty cells: the empty board and the move record of a new game.
std::string EmptyKey();

// Character of cell n (1..9) of a key.
inline char& Cell(std::string& key, int n) {
    return key[static_cast<size_t>(n - 1)];
}
inline char Cell(std::string_view key, int n) {
    return key[static_cast<size_t>(n - 1)];
}

// True when some line of the board holds the mark in all three cells.
bool IsWin(std::string_view board, char mark);

// True when no cell digit occurs twice in the move record (empty slots never clash).
bool PlayKeyUnique(std::string_view playKey);

// True for the characters a catalog key may hold: '~', 'O' and 'X'.
inline bool IsMark(char c) {
    return c == EmptyMark || c == OpponentMark || c == MachineMark;
}

// Place of a mark in the key order: '~' before 'O' before 'X' (anything else sorts last).
inline int MarkRank(char c) {
    return c == EmptyMark ? 0 : c == OpponentMark ? 1 : 2;
}

// A key of exactly nine marks.
bool IsValidKey(std::string_view key);

// Number of distinct keys of nine marks.
inline constexpr int KeyCodeCount = 19683; // 3^9

// Each valid key as a number 0..19682 whose order is the catalog's key order
// ('~' before 'O' before 'X', cell by cell from cell 1).
int KeyCode(std::string_view key);
// KeyCode of a key of nine marks, or -1 for anything else.
int CheckedKeyCode(std::string_view key);
std::string KeyFromCode(int code);

// The digit character '1'..'9' of a cell.
inline char CellDigit(int n) {
    return static_cast<char>('0' + n);
}
