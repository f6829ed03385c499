// libFuzzer entry: arbitrary bytes as the content of "Positions.str", read as text and from
// a file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CatalogCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem = CatalogTextProblem(bytes);
    if (problem.empty()) problem = CatalogFileProblem(bytes);
    if (!problem.empty()) {
        std::fprintf(stderr, "catalog reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
