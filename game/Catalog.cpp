// The sorted position catalog, its generation and the symmetric lookup.
#include "Catalog.h"

#include <algorithm>

#include "Board.h"
#include "Transforms.h"

namespace {

// KeyCode of ApplyTransform(key, t), without building the image: generation looks up
// 56,848 candidates under up to eight transforms each.
int ImageCode(std::string_view key, int t) {
    int code = 0;
    for (int j = 0; j < 9; ++j)
        code += MarkRank(key[Transforms[t][j] - 1]) * CellWeights[static_cast<size_t>(j)];
    return code;
}

} // namespace

void Catalog::Clear() {
    entries.clear();
    Source.clear();
    table.reset();
    lookup = nullptr;
}

void Catalog::Add(std::string_view key) {
    if (!IsValidKey(key)) return;
    const int code = KeyCode(key);
    int index = 0;
    if (Search(code, index)) return;
    entries.insert(entries.begin() + index, CatalogEntry{std::string(key), code, std::nullopt});
    table.reset();
    lookup = nullptr;
}

int Catalog::IndexOf(std::string_view key) const {
    int index = 0;
    return IsValidKey(key) && Search(KeyCode(key), index) ? index : -1;
}

bool Catalog::Search(int code, int& index) const {
    const auto it = std::lower_bound(entries.begin(), entries.end(), code,
                                     [](const CatalogEntry& e, int c) { return e.Code < c; });
    index = static_cast<int>(it - entries.begin());
    return it != entries.end() && it->Code == code;
}

template <class SearchCode>
bool Catalog::SearchImages(std::string_view board, int& t, int& index, SearchCode search) {
    if (!IsValidKey(board)) {
        index = 0;
        return false; // no catalog key holds other characters
    }
    for (int u = 0; u < TransformCount; ++u) {
        if (search(ImageCode(board, u), index)) {
            t = u;
            return true;
        }
    }
    return false;
}

bool Catalog::SearchImages(std::string_view board, int& t, int& index) const {
    return SearchImages(board, t, index, [this](int code, int& at) { return Search(code, at); });
}

void Catalog::BuildLookupTable() {
    // Search's answer for every code at once: the number of keys below it, and whether it is
    // a key.
    std::vector<int> below(KeyCodeCount + 1, 0);
    std::vector<bool> isKey(KeyCodeCount);
    for (const CatalogEntry& entry : entries) {
        ++below[static_cast<size_t>(entry.Code) + 1];
        isKey[static_cast<size_t>(entry.Code)] = true;
    }
    for (size_t code = 1; code < below.size(); ++code) below[code] += below[code - 1];
    const auto search = [&](int code, int& index) {
        index = below[static_cast<size_t>(code)];
        return bool(isKey[static_cast<size_t>(code)]);
    };
    auto answers = std::make_shared<std::vector<Lookup>>(KeyCodeCount);
    for (int code = 0; code < KeyCodeCount; ++code) {
        int t = -1, index = 0;
        SearchImages(KeyFromCode(code), t, index, search);
        (*answers)[static_cast<size_t>(code)] = {static_cast<int16_t>(index),
                                                 static_cast<int8_t>(t)};
    }
    table = std::move(answers);
    lookup = table->data();
}

void Catalog::Generate(std::string& board, const std::function<void()>& afterLookup, char mover) {
    board = EmptyKey();
    std::vector<bool> met;
    if (!afterLookup) met.resize(KeyCodeCount);
    GeneratePositions(board, 0, board, afterLookup, mover, met);
}

void Catalog::GeneratePositions(const std::string& key, int depth, std::string& board,
                                const std::function<void()>& afterLookup, char mover,
                                std::vector<bool>& met) {
    const char mark = depth % 2 == 1 ? MachineMark : depth >= 2 ? OpponentMark : EmptyMark;
    // The board after d placements has "X" to move when d is even and "O" when it is odd;
    // the last box is that of move 7 for "X" (depth 6) and of move 8 for "O" (depth 7).
    const int moverParity = mover == MachineMark ? 0 : 1;
    const int lastDepth = mover == MachineMark ? 6 : 7;
    for (int i = 1; i <= 9; ++i) {
        if (Cell(key, i) != EmptyMark) continue;
        std::string candidate = key;
        Cell(candidate, i) = mark;
        if (!met.empty()) {
            // A board met before had its whole subtree searched then: searching it again
            // adds nothing, so only a window handling its events at each search sees the
            // difference.
            const auto code = static_cast<size_t>(KeyCode(candidate));
            if (met[code]) continue;
            met[code] = true;
        }
        if (depth % 2 == moverParity && IndexOf(candidate) < 0) {
            int t = 0, index = 0;
            const bool found = FindBox(candidate, t, index);
            if (afterLookup) afterLookup();
            if (!found) AddPosition(candidate, board);
        }
        if (depth < lastDepth)
            GeneratePositions(candidate, depth + 1, board, afterLookup, mover, met);
        if (depth == 0) break; // the empty board is the only board before move 1
    }
}

void Catalog::AddPosition(const std::string& candidate, std::string& board) {
    board = candidate;
    if (IsWin(board, OpponentMark) || IsWin(board, MachineMark)) return;
    Add(candidate);
}

Catalog GenerateCatalog(char mover) {
    Catalog catalog;
    std::string board;
    catalog.Generate(board, nullptr, mover);
    catalog.BuildLookupTable();
    return catalog;
}

const Catalog& SecondMachineCatalog() {
    static const Catalog catalog = GenerateCatalog(OpponentMark);
    return catalog;
}
