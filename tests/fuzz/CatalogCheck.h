// What the catalog reader must guarantee for any bytes at all: it returns, and whatever it
// keeps are distinct keys of nine marks in key order. Shared by the fuzzer and the tests.
#pragma once

#include <string>
#include <string_view>

#include "Board.h"
#include "CatalogFile.h"

// Empty when the reader kept its promise, else what went wrong.
inline std::string CatalogTextProblem(std::string_view text) {
    Catalog catalog;
    const CatalogRead read = ReadCatalogText(text, catalog);
    if (!read.ok) return "text reading failed";
    if (read.badLines < 0 || (read.badLines > 0) != (read.firstBadLine > 0))
        return "bad-line count and first bad line disagree";
    int previous = -1;
    for (const CatalogEntry& entry : catalog) {
        if (!IsValidKey(entry.Key)) return "kept a key that is not nine marks: " + entry.Key;
        if (entry.Code != KeyCode(entry.Key)) return "key code out of step: " + entry.Key;
        if (entry.Code <= previous) return "keys out of order or repeated: " + entry.Key;
        previous = entry.Code;
    }
    return {};
}
