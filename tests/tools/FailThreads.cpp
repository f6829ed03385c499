// Preloaded into the trainer by its tests: pthread_create succeeds BEADLORE_THREADS_ALLOWED
// times and then fails as it does when the process limit (ulimit -u) is reached.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    static std::atomic<int> allowed{[] {
        const char* text = std::getenv("BEADLORE_THREADS_ALLOWED");
        return text ? std::atoi(text) : 1 << 30;
    }()};
    if (allowed-- <= 0) return EAGAIN;
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real(thread, attr, start, arg);
}
