// libFuzzer entry: arbitrary bytes as the content of a machine file, read as text; an accepted
// machine is written back, read again and played against one opponent. Some inputs also go
// through a real file, and a few to the edge of the size limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "MachineCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uint64_t hash = InputHash(bytes);
    std::optional<Machine> accepted;
    std::string problem = MachineTextProblem(bytes, &accepted);
    // The stored-input test plays every opponent; here one, picked by the bytes, keeps the
    // fuzzer fast.
    if (problem.empty() && accepted) {
        const std::vector<MachineOpponent> opponents = MachineOpponents();
        problem = MachinePlayProblem(*accepted, opponents[hash % opponents.size()], hash);
    }
    // A file costs a write (and for an accepted machine a flushed one); the size limit's edge
    // four reads of a megabyte, which took a fifth of the time at one input in 64.
    if (problem.empty() && (hash >> 8) % 8 == 0) problem = MachineFileProblem(bytes);
    if (problem.empty() && (hash >> 16) % 256 == 0) problem = MachineLimitProblem(bytes);
    if (!problem.empty()) {
        std::fprintf(stderr, "machine reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
