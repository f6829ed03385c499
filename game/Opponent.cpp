// The scripted opponent's levels and the perfect player.
#include "Opponent.h"

#include <algorithm>
#include <vector>

#include "Board.h"
#include "GameView.h"
#include "Random.h"

namespace {

constexpr char Centre = 5;

// The empty cell of line a-b-c when the other two hold mark, else 0.
int ThirdOfLine(std::string_view board, int a, int b, int c, char mark) {
    const char x = Cell(board, a), y = Cell(board, b), z = Cell(board, c);
    if (x == EmptyMark && y == mark && z == mark) return a;
    if (x == mark && y == EmptyMark && z == mark) return b;
    if (x == mark && y == mark && z == EmptyMark) return c;
    return 0;
}

bool Holds(std::string_view board, int cell, char mark) {
    return Cell(board, cell) == mark;
}
bool IsEmpty(std::string_view board, int cell) {
    return Holds(board, cell, EmptyMark);
}

struct FourthMoveRule {
    int first, second, answer; // first == 0: both cells of a corner pair, answered by 2
};
constexpr std::array<FourthMoveRule, 13> FourthMoveRules{{{2, 6, 3},
                                                          {6, 8, 9},
                                                          {2, 4, 1},
                                                          {4, 8, 7},
                                                          {0, 0, 2},
                                                          {2, 7, 1},
                                                          {2, 9, 3},
                                                          {4, 3, 1},
                                                          {4, 9, 7},
                                                          {6, 1, 3},
                                                          {6, 7, 9},
                                                          {8, 1, 7},
                                                          {8, 3, 9}}};

bool XOnBoth(std::string_view board, int a, int b) {
    return Holds(board, a, MachineMark) && Holds(board, b, MachineMark);
}

int FourthMove(std::string_view board) {
    for (const FourthMoveRule& rule : FourthMoveRules) {
        if (!IsEmpty(board, rule.answer)) continue;
        if (rule.first == 0) {
            for (const auto& [a, b] : CornerPairs)
                if (XOnBoth(board, a, b)) return rule.answer;
        } else if (XOnBoth(board, rule.first, rule.second)) {
            return rule.answer;
        }
    }
    return 0;
}

int PickFrom(const std::string& list, Random& random) {
    return list[random(list.size())] - '0';
}

int SmartMove(std::string_view board, int moveNbr, Random& random, GameView& view) {
    if (moveNbr == 2 && IsEmpty(board, Centre)) {
        for (int cell = 1; cell <= 9; ++cell)
            if (cell != Centre && Holds(board, cell, MachineMark)) return Centre;
    }
    if (moveNbr == 4) {
        if (const int c = FourthMove(board)) return c;
    }
    const uint64_t r = random(2);
    if (r == 0 && IsEmpty(board, Centre)) return Centre;
    std::string corners;
    for (char d : {'1', '3', '7', '9'}) AddIfEmpty(board, d, corners);
    if (!corners.empty()) return PickFrom(corners, random);
    std::string edges;
    for (char d : {'2', '4', '6', '8'}) AddIfEmpty(board, d, edges);
    if (!edges.empty()) return PickFrom(edges, random);
    view.ShowMessage("Oops!  Found no place for an \"O\"");
    return 0;
}

int UniformMove(std::string_view board, int moveNbr, std::string& playKey, Random& random) {
    for (;;) {
        int c;
        do c = static_cast<int>(random(9)) + 1;
        while (!IsEmpty(board, c));
        Cell(playKey, moveNbr) = CellDigit(c);
        if (PlayKeyUnique(playKey)) return c;
        Cell(playKey, moveNbr) = EmptyMark;
    }
}

} // namespace

int FindThirdCell(std::string_view board, char mark) {
    for (int f : {1, 4, 7})
        if (const int c = ThirdOfLine(board, f, f + 1, f + 2, mark)) return c;
    int column = 0;
    for (int k : {1, 2, 3})
        if (const int c = ThirdOfLine(board, k, k + 3, k + 6, mark)) column = c;
    if (column) return column;
    if (const int c = ThirdOfLine(board, 1, 5, 9, mark)) return c;
    return ThirdOfLine(board, 3, 5, 7, mark);
}

void AddIfEmpty(std::string_view board, char digit, std::string& list) {
    if (IsEmpty(board, digit & 0x0F)) list += digit;
}

int ChooseOpponentMove(std::string_view board, int moveNbr, std::string& playKey, int level,
                       Random& random, GameView& view) {
    int c = 0;
    if (level == 3 || level == 4) c = FindThirdCell(board, OpponentMark);
    if (c == 0 && (level == 2 || level == 4)) c = FindThirdCell(board, MachineMark);
    if (c == 0 && (level == 1 || level == 4)) c = SmartMove(board, moveNbr, random, view);
    if (c == 0) c = UniformMove(board, moveNbr, playKey, random);
    return c;
}

namespace {

// Game value for the side to move, by KeyCode: +1 win, 0 draw, -1 loss.
int8_t Negamax(std::string& board, std::vector<int8_t>& memo) {
    int8_t& value = memo[static_cast<size_t>(KeyCode(board))];
    if (value != 2) return value;
    const auto xs = std::count(board.begin(), board.end(), MachineMark);
    const auto os = std::count(board.begin(), board.end(), OpponentMark);
    const char mover = xs == os ? MachineMark : OpponentMark;
    const char previous = mover == MachineMark ? OpponentMark : MachineMark;
    if (IsWin(board, previous)) return value = -1;
    int8_t best = -2;
    for (int cell = 1; cell <= 9; ++cell) {
        if (!IsEmpty(board, cell)) continue;
        Cell(board, cell) = mover;
        best = std::max<int8_t>(best, static_cast<int8_t>(-Negamax(board, memo)));
        Cell(board, cell) = EmptyMark;
    }
    return value = best == -2 ? 0 : best; // a full board without a line is a draw
}

const std::vector<int8_t>& GameValues() {
    static const std::vector<int8_t> values = [] {
        std::vector<int8_t> memo(KeyCodeCount, 2); // 2: not yet known
        for (int code = 0; code < KeyCodeCount; ++code) {
            std::string board = KeyFromCode(code);
            Negamax(board, memo);
        }
        return memo;
    }();
    return values;
}

} // namespace

int PerfectMove(std::string_view board, Random& random) {
    const auto& values = GameValues();
    std::string child(board);
    const auto xs = std::count(child.begin(), child.end(), MachineMark);
    const auto os = std::count(child.begin(), child.end(), OpponentMark);
    const char mover = xs == os ? MachineMark : OpponentMark;
    std::string best;
    int bestScore = -2;
    for (int cell = 1; cell <= 9; ++cell) {
        if (!IsEmpty(child, cell)) continue;
        Cell(child, cell) = mover;
        // A line completed now beats a win forced later.
        const int score = IsWin(child, mover) ? 2 : -values[static_cast<size_t>(KeyCode(child))];
        Cell(child, cell) = EmptyMark;
        if (score > bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) best += CellDigit(cell);
    }
    return best.empty() ? 0 : PickFrom(best, random); // 0: a full board has no move
}
