// Preloaded into the trainer by its tests: the first file opened whose name ends in
// BEADLORE_STOP_AT_OPEN is opened only after the process has sent itself SIGINT and waited
// for it to end the program (ten seconds at most), as a Ctrl-C just before that open would.
#undef _FORTIFY_SOURCE // its inline open would clash with the one defined here
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <string_view>

namespace {

using Open = int (*)(const char*, int, ...);

void StopBefore(const char* path) {
    static std::atomic<bool> stopped{false};
    const char* ending = std::getenv("BEADLORE_STOP_AT_OPEN");
    if (!ending || !std::string_view(path).ends_with(ending) || stopped.exchange(true)) return;
    kill(getpid(), SIGINT);
    for (int i = 0; i < 1000; ++i) usleep(10000);
}

int OpenAfterStop(const char* path, int flags, va_list modes) {
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(modes, mode_t) : 0;
    StopBefore(path);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list modes;
    va_start(modes, flags);
    const int fd = OpenAfterStop(path, flags, modes);
    va_end(modes);
    return fd;
}

// The same on 64-bit systems, where a file's offsets are 64 bits either way.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
