// The yardstick of compare-speed run from a benchmark: a compact independent learner, a program
// that never changes, whose speed in the same run says how fast this machine is at the moment.
// The speed goals are judged against it, so that other work on a shared machine, which slows
// the yardstick as much as the program, does not make a goal fail; only a slower program does.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace yardstick {

// Its fastest speeds on one thread by level (games/s, 2,000,000 games a run, the fastest of
// thirteen runs) on the idle 15-core build machine where the goals were set.
inline constexpr std::array<double, 5> SpeedsWhenSet{3.86e6, 5.92e6, 4.12e6, 3.82e6, 3.95e6};
inline constexpr int64_t Games = 2'000'000;

// The folder of the yardstick and its positions file: $BEADLORE_YARDSTICK_DIR, else the one
// the build was configured with.
inline std::string Folder() {
    if (const char* folder = std::getenv("BEADLORE_YARDSTICK_DIR"); folder && *folder)
        return folder;
    return BEADLORE_YARDSTICK_DIR;
}

// What a program writes to its standard output; nothing when it cannot be started or fails.
inline std::optional<std::string> Output(std::vector<std::string> args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// The games per second the yardstick reports for a run at the core's level 0..4, as
// compare-speed runs it; nothing when it cannot be run.
inline std::optional<double> Run(int level, uint64_t seed, int64_t games = Games) {
    const std::string folder = Folder();
    const std::optional<std::string> text =
        Output({folder + "/yardstick", folder + "/yardstick-positions.str", std::to_string(games),
                std::to_string(level), std::to_string(seed)});
    const std::string field = "games_per_second=";
    const size_t at = text ? text->rfind(field) : std::string::npos;
    if (at == std::string::npos) return std::nullopt;
    const double speed = std::strtod(text->c_str() + at + field.size(), nullptr);
    if (speed > 0) return speed;
    return std::nullopt;
}

// How fast this machine is now against when the goals were set: the yardstick's fastest of
// three runs at level 1 over its speed then, measured once. Where the yardstick cannot be run,
// 1 (the goals as set), and the reason is printed.
inline double MachineSpeed() {
    static const double speed = [] {
        double fastest = 0;
        for (uint64_t seed = 1; seed <= 3; ++seed)
            if (const std::optional<double> run = Run(0, seed)) fastest = std::max(fastest, *run);
        if (fastest == 0) {
            std::printf("The yardstick cannot be run from %s (set BEADLORE_YARDSTICK_DIR): the "
                        "time goals are judged as set on the build machine.\n",
                        Folder().c_str());
            return 1.0;
        }
        return fastest / SpeedsWhenSet[0];
    }();
    return speed;
}

} // namespace yardstick
