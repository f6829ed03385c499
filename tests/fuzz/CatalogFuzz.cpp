// libFuzzer entry: arbitrary bytes as the content of "Positions.str".
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CatalogCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        CatalogTextProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "catalog reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
