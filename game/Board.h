// Board keys and move records: nine characters, character n is cell n (cells count from 1).
// BoardKey and PlayRecord keep that text together with the numbers the game's rules test, so
// the rules never re-read the characters.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

inline constexpr char EmptyMark = '~';
inline constexpr char MachineMark = 'X';
inline constexpr char OpponentMark = 'O';

// The nine empty cells: the empty board and the move record of a new game.
std::string EmptyKey();

// Makes text the nine empty cells, in place when it has nine characters already.
inline void EmptyKeyInPlace(std::string& text) {
    if (text.size() == 9)
        std::fill(text.begin(), text.end(), EmptyMark);
    else
        text.assign(9, EmptyMark);
}

// Character of cell n (1..9) of a key.
inline char& Cell(std::string& key, int n) {
    return key[static_cast<size_t>(n - 1)];
}
inline char Cell(std::string_view key, int n) {
    return key[static_cast<size_t>(n - 1)];
}

// A set of cells: bit n - 1 stands for cell n.
using CellSet = uint16_t;
inline constexpr CellSet CellBit(int n) {
    return static_cast<CellSet>(1u << (n - 1));
}

// The number of cells in a set, from a table: the game runs on machines without a
// population-count instruction too, where std::popcount is a library call.
inline constexpr std::array<uint8_t, 512> CellCounts = [] {
    std::array<uint8_t, 512> counts{};
    for (unsigned cells = 1; cells < 512; ++cells)
        counts[cells] = static_cast<uint8_t>(counts[cells >> 1] + (cells & 1));
    return counts;
}();
inline int CellCount(CellSet cells) {
    return CellCounts[cells & 511u];
}

// The cells of every set in ascending order, so that picking the n-th of a set costs one
// look and no branch on n (the opponent's and the machine's draws).
inline constexpr auto SortedCells = [] {
    std::array<std::array<uint8_t, 9>, 512> cells{};
    for (unsigned set = 0; set < 512; ++set) {
        size_t n = 0;
        for (int c = 1; c <= 9; ++c)
            if (set & CellBit(c)) cells[set][n++] = static_cast<uint8_t>(c);
    }
    return cells;
}();

// The eight lines of the board, in the order the game names them.
inline constexpr std::array<std::array<int, 3>, 8> BoardLines{
    {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}}};

// One bit for each of the 512 sets of cells: set when the cells hold a line.
inline constexpr std::array<uint64_t, 8> LineSets = [] {
    std::array<uint64_t, 8> bits{};
    for (unsigned cells = 0; cells < 512; ++cells) {
        for (const auto& line : BoardLines) {
            const unsigned mask = CellBit(line[0]) | CellBit(line[1]) | CellBit(line[2]);
            if ((cells & mask) == mask) bits[cells / 64] |= uint64_t{1} << (cells % 64);
        }
    }
    return bits;
}();

// True when the cells hold a whole line.
inline bool HoldsLine(CellSet cells) {
    cells &= 511;
    return (LineSets[cells / 64] >> (cells % 64)) & 1;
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

// Weight of cell n in a key code: 3^(9 - n).
inline constexpr std::array<int, 9> CellWeights{6561, 2187, 729, 243, 81, 27, 9, 3, 1};

// The digit character '1'..'9' of a cell.
inline char CellDigit(int n) {
    return static_cast<char>('0' + n);
}

// The text of a board or a move record, read as a string: what the user sees and the tests
// read. The types built on it keep their numbers in step with it.
class NineSlotText {
public:
    const std::string& Text() const { return text; }
    operator const std::string&() const { return text; } // NOLINT
    operator std::string_view() const { return text; }   // NOLINT
    bool empty() const { return text.empty(); }
    size_t size() const { return text.size(); }
    char operator[](size_t i) const { return text[i]; }
    auto begin() const { return text.begin(); }
    auto end() const { return text.end(); }

    friend bool operator==(const NineSlotText& a, std::string_view b) { return a.text == b; }
    friend std::ostream& operator<<(std::ostream& out, const NineSlotText& t) {
        return out << t.text;
    }

protected:
    std::string text;
};

// The numbers of a board: its key code and the cells of each mark. The rules read a board
// through them, and a batch that shows nothing plays on them alone, without the text.
struct BoardCells {
    int code = 0; // KeyCode of the board, or -1 when it is not nine marks
    CellSet x = 0, o = 0, empty = 511;

    int Code() const { return code; }
    // The cells of "X", "O" or "~".
    CellSet Cells(char mark) const {
        return mark == MachineMark ? x : mark == OpponentMark ? o : mark == EmptyMark ? empty : 0;
    }
    CellSet EmptyCells() const { return empty; }
    bool IsEmpty(int n) const { return empty & CellBit(n); }
    bool IsWin(char mark) const { return HoldsLine(Cells(mark)); }
    // A move: "X" or "O" on empty cell n of a board of nine marks.
    void Set(int n, char mark) {
        code += MarkRank(mark) * CellWeights[static_cast<size_t>(n - 1)];
        empty &= static_cast<CellSet>(~CellBit(n));
        (mark == MachineMark ? x : o) |= CellBit(n);
    }
    // The nine marks, for a code of nine marks.
    std::string Text() const;
};

// A board: its text (nine cells, or none before start-up) with, always in step, its numbers.
// Anything may be written into a cell; the code is -1 while the text is not nine marks.
class BoardKey : public NineSlotText {
public:
    BoardKey() = default;
    // From any text, so that a board reads and is written as its text.
    BoardKey(std::string_view text) { Assign(text); }   // NOLINT
    BoardKey(const std::string& text) { Assign(text); } // NOLINT
    BoardKey(const char* text) { Assign(text); }        // NOLINT
    BoardKey& operator=(std::string_view newText) { return Assign(newText); }
    BoardKey& operator=(const std::string& newText) { return Assign(newText); }
    BoardKey& operator=(const char* newText) { return Assign(newText); }

    size_t find(char c) const { return text.find(c); }

    // The empty board of a new game, written in place.
    void Clear() {
        EmptyKeyInPlace(text);
        numbers = BoardCells{};
    }

    char Cell(int n) const { return text[static_cast<size_t>(n - 1)]; }
    void Set(int n, char mark) {
        char& cell = text[static_cast<size_t>(n - 1)];
        // A move: a mark on an empty cell of nine marks moves the numbers at once.
        if (cell == EmptyMark && numbers.code >= 0 &&
            (mark == MachineMark || mark == OpponentMark)) {
            cell = mark;
            numbers.Set(n, mark);
        } else {
            SetOther(n, mark);
        }
    }

    const BoardCells& Numbers() const { return numbers; }
    // KeyCode of the text, or -1 when it is not nine marks.
    int Code() const { return numbers.code; }
    CellSet Cells(char mark) const {
        return IsMark(mark) ? numbers.Cells(mark) : CellsOfOther(mark);
    }
    CellSet EmptyCells() const { return numbers.empty; }
    bool IsEmpty(int n) const { return numbers.IsEmpty(n); }
    bool IsWin(char mark) const { return HoldsLine(Cells(mark)); }

private:
    BoardKey& Assign(std::string_view newText);
    // Set for anything but a move.
    [[gnu::noinline]] void SetOther(int n, char mark);
    void Recount();
    CellSet CellsOfOther(char mark) const;
    CellSet& Of(char mark) {
        return mark == MachineMark ? numbers.x : mark == OpponentMark ? numbers.o : numbers.empty;
    }

    BoardCells numbers{-1, 0, 0, 0};
};

// The numbers of a move record: the cell of each move, the cells it holds and whether one is
// held twice. A batch that shows nothing keeps its record so, and writes the text once.
struct RecordCells {
    std::array<uint8_t, 9> moves{}; // the cell of move k at k - 1, 0 for none
    CellSet cells = 0;
    bool unique = true;

    CellSet Cells() const { return cells; }
    bool Unique() const { return unique; }
    // Move k on cell, into slot k: empty, or holding that cell already (the opponent's uniform
    // step writes its candidate there).
    void Add(int k, int cell) {
        uint8_t& slot = moves[static_cast<size_t>(k - 1)];
        if (slot == cell) return;
        const CellSet bit = CellBit(cell);
        unique &= !(cells & bit); // a new digit: one bit to look at
        cells |= bit;
        slot = static_cast<uint8_t>(cell);
    }
    // The digit of a cell, or the empty mark, into slot k.
    void Set(int k, char c) {
        if (moves[static_cast<size_t>(k - 1)] == 0 && c >= '1' && c <= '9')
            Add(k, c - '0');
        else
            *this = WithSlot(*this, k, c);
    }
    // The nine slots, "~" for none.
    std::string Text() const;

private:
    // Set for anything but a new digit in an empty slot; by value, so that a record's address
    // stays unknown to the compiler, as a quiet game keeps it in registers.
    [[gnu::noinline]] static RecordCells WithSlot(RecordCells record, int k, char c);
};

// A move record: its text (nine slots, or none before the first game) with, always in step,
// its numbers.
class PlayRecord : public NineSlotText {
public:
    PlayRecord() = default;
    // From any text, so that a record reads and is written as its text.
    PlayRecord(std::string_view text) { Assign(text); }   // NOLINT
    PlayRecord(const std::string& text) { Assign(text); } // NOLINT
    PlayRecord(const char* text) { Assign(text); }        // NOLINT
    PlayRecord& operator=(std::string_view newText) { return Assign(newText); }
    PlayRecord& operator=(const std::string& newText) { return Assign(newText); }
    PlayRecord& operator=(const char* newText) { return Assign(newText); }

    // The record of a new game, no move made, written in place.
    void Clear() {
        EmptyKeyInPlace(text);
        numbers = RecordCells{};
    }

    char Slot(int k) const { return text[static_cast<size_t>(k - 1)]; }
    // Move k on cell: its digit into slot k (see RecordCells::Add).
    void Add(int k, int cell) { Set(k, CellDigit(cell)); }
    void Set(int k, char c) {
        char& slot = text[static_cast<size_t>(k - 1)];
        if (slot == EmptyMark && c >= '1' && c <= '9') {
            slot = c;
            numbers.Add(k, c - '0');
        } else {
            SetOther(k, c);
        }
    }

    // The cells whose digits the record holds.
    CellSet Cells() const { return numbers.cells; }
    // PlayKeyUnique of the text.
    bool Unique() const { return numbers.unique; }

private:
    PlayRecord& Assign(std::string_view newText);
    // Set for anything but a new digit in an empty slot.
    [[gnu::noinline]] void SetOther(int k, char c);
    void Recount();

    RecordCells numbers; // moves: the digits of the text, its other characters none
};
