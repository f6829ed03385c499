// Writes side by side, counted, and a stop that waits for the count to fall to 0.
#include "SaveGuard.h"

#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <csignal>

SaveGuard::SaveGuard(int runs) : written(static_cast<size_t>(std::max(runs, 0)), false) {}

std::string SaveGuard::Write(const std::function<std::string()>& write, int run) {
    assert(run == NoRun || (run >= 0 && static_cast<size_t>(run) < written.size()));
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return state != State::Stopped; }); // for good after a stop
        ++writing;
    }
    // Where no thread watches for the signals, their default action would end the program in
    // the middle of the write: held back, they end it after.
    sigset_t stop, old;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, &old);
    std::string error = write();
    {
        const std::lock_guard lock(mutex);
        --writing;
        if (error.empty() && run != NoRun) written[static_cast<size_t>(run)] = true;
    }
    changed.notify_all();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return error;
}

std::optional<std::vector<bool>> SaveGuard::Stop() {
    std::unique_lock lock(mutex);
    if (state != State::Open) return std::nullopt;
    state = State::Stopped;
    changed.wait(lock, [&] { return writing == 0; });
    return written;
}

bool SaveGuard::Finish() {
    const std::lock_guard lock(mutex);
    if (state == State::Stopped) return false;
    state = State::Finished;
    return true;
}
