// The trainer's file writes, each whole: a stop from outside (Ctrl-C, SIGTERM) waits for the
// writes under way, lets no other begin and knows which runs' machine files are written.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SaveGuard {
public:
    static constexpr int NoRun = -1;

    explicit SaveGuard(int runs);

    // Runs write (an empty text, or why it failed) where no stop can cut it short; SIGINT and
    // SIGTERM wait meanwhile in this thread. Writes of several threads go on side by side;
    // one that comes after a stop never begins. An empty text marks run's file written.
    std::string Write(const std::function<std::string()>& write, int run = NoRun);
    // Waits for the writes under way, then tells, run by run, whether its machine file is
    // written. Nothing when the work was finished first.
    std::optional<std::vector<bool>> Stop();
    // The work is done: a later stop finds nothing to do. False when a stop came first.
    bool Finish();

private:
    enum class State { Open, Stopped, Finished };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Open;
    int writing = 0;           // writes under way
    std::vector<bool> written; // one per run
};
