// Every machine-file fuzzer seed, and every input that ever made the reader or the game
// fail, stays a test case: read as text and from a file, at the size limit, and an accepted
// machine played against every opponent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "MachineCheck.h"

namespace fs = std::filesystem;

TEST(MachineCorpusTest, EveryStoredInputReadsAndPlaysSafely) {
    int accepted = 0, refused = 0;
    for (const char* folder : {"machine-corpus", "machine-crashes"}) {
        const fs::path dir = fs::path(FIXTURES_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& file : fs::directory_iterator(dir)) {
            if (!file.is_regular_file() || file.path().filename() == ".gitkeep") continue;
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            std::optional<Machine> machine;
            EXPECT_EQ(MachineTextProblem(bytes, &machine), "");
            EXPECT_EQ(MachineFileProblem(bytes), "");
            EXPECT_EQ(MachineLimitProblem(bytes), "");
            if (!machine) {
                ++refused;
                continue;
            }
            ++accepted;
            for (const MachineOpponent& opponent : MachineOpponents())
                EXPECT_EQ(MachinePlayProblem(*machine, opponent, InputHash(bytes)), "");
        }
    }
    // Both sides of the reader are fed, or the test proves half of what it claims.
    EXPECT_GT(accepted, 0) << "no stored machine file opens";
    EXPECT_GT(refused, 0) << "no stored input is refused";
}
