// The guard of the trainer's file writes: which runs' files are written, a stop that waits
// for a write under way, and one that comes after the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SaveGuard.h"

namespace {

TEST(SaveGuardTest, StopTellsTheRunsWhoseWritesSucceededFromAnyThread) {
    constexpr int runs = 64;
    SaveGuard guard(runs);
    std::vector<std::string> errors(runs);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int run = t; run < runs; run += 4)
                    errors[static_cast<size_t>(run)] = guard.Write(
                        [run] {
                            return run % 3 == 0 ? "Cannot write: " + std::to_string(run) : "";
                        },
                        run);
            });
    }
    EXPECT_EQ(guard.Write([] { return std::string("Cannot write the rows"); }),
              "Cannot write the rows");
    EXPECT_EQ(guard.Write([] { return std::string(); }), ""); // no run's file
    const std::optional<std::vector<bool>> written = guard.Stop();
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), static_cast<size_t>(runs));
    for (int run = 0; run < runs; ++run) {
        const bool failed = run % 3 == 0;
        EXPECT_EQ((*written)[static_cast<size_t>(run)], !failed) << run;
        EXPECT_EQ(errors[static_cast<size_t>(run)],
                  failed ? "Cannot write: " + std::to_string(run) : "")
            << run;
    }
}

TEST(SaveGuardTest, AStopWaitsForTheWriteUnderWay) {
    SaveGuard guard(2);
    std::atomic<bool> stopped{false};
    std::optional<std::vector<bool>> written;
    std::jthread stopper;
    guard.Write(
        [&] {
            stopper = std::jthread([&] {
                written = guard.Stop();
                stopped = true;
            });
            // Time for the stop to reach the guard, which it must not pass yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_FALSE(stopped);
            return std::string();
        },
        1);
    stopper.join();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(written, (std::vector<bool>{false, true}));
    EXPECT_FALSE(guard.Finish()); // the stop came first: the program ends by it
}

TEST(SaveGuardTest, AStopAfterTheWorkIsDoneFindsNothingToDo) {
    SaveGuard guard(1);
    EXPECT_EQ(guard.Write([] { return std::string(); }, 0), "");
    EXPECT_TRUE(guard.Finish());
    EXPECT_EQ(guard.Stop(), std::nullopt);
}

} // namespace
