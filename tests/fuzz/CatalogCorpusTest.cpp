// Every fuzzer seed, and every input that ever made the reader fail, stays a test case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CatalogCheck.h"

namespace fs = std::filesystem;

// Runs each regular file of the two fixture folders through the text check, the file check and the
// file check again behind padding; an empty string from a helper means no problem.
TEST(CatalogCorpusTest, EveryStoredInputReadsSafely) {
    int inputs = 0;
    for (const char* folder : {"catalog-corpus", "catalog-crashes"}) {
        const fs::path dir = fs::path(FIXTURES_DIR) / folder;
        // Either folder may be absent; the count at the end fails only if both yield nothing.
        if (!fs::exists(dir)) continue;
        for (const auto& file : fs::directory_iterator(dir)) {
            if (!file.is_regular_file() || file.path().filename() == ".gitkeep") continue;
            std::ifstream in(file.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(CatalogTextProblem(bytes), "") << file.path();
            EXPECT_EQ(CatalogFileProblem(bytes), "") << file.path();
            // The padding takes the limit less 31 bytes, so a 31-byte input lands exactly on the
            // limit and must be read, while 32 bytes must be refused.
            EXPECT_EQ(CatalogFileProblem(NearTheSizeLimit(bytes)), "") << file.path();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "the seed corpus is missing";
}
