// libFuzzer entry: arbitrary bytes as the content of "Positions.str", read as text and from
// a file, some of them also at the edge of the size limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CatalogCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem = CatalogTextProblem(bytes);
    if (problem.empty()) problem = CatalogFileProblem(bytes);
    // About one input in 64 also goes to the edge of the size limit: a 1 MiB file is slow.
    if (problem.empty() && std::hash<std::string_view>{}(bytes) % 64 == 0)
        problem = CatalogFileProblem(NearTheSizeLimit(bytes));
    if (!problem.empty()) {
        std::fprintf(stderr, "catalog reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
