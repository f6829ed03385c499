// The catalog generated from the empty board, with its lookup table, made once per program:
// the one catalog the tests and the benchmarks play on.
#pragma once

#include "Catalog.h"

inline const Catalog& GeneratedCatalog() {
    static const Catalog catalog = GenerateCatalog();
    return catalog;
}
