// SPDX-License-Identifier: GPL-3.0-or-later
// LD_PRELOAD shim, the trainer's fast clock for the end-to-end scenarios that need no
// sound (harness.Session(fast_clock=True)) and the benchmarks' memory runs: the sleeps of
// the process's main thread (the trainer plays its notes there) return at once, so that
// tens of questions take seconds instead of minutes. Other threads (the audio output)
// sleep as usual. Nothing is built into the program: only a preloaded run is fast.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace {

bool onMainThread()
{
    return gettid() == getpid();
}

} // namespace

extern "C" int nanosleep(const struct timespec *request, struct timespec *remaining)
{
    if (onMainThread())
        return 0;
    using Function = int (*)(const struct timespec *, struct timespec *);
    static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "nanosleep"));
    return real(request, remaining);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const struct timespec *request,
                               struct timespec *remaining)
{
    if (onMainThread())
        return 0;
    using Function = int (*)(clockid_t, int, const struct timespec *, struct timespec *);
    static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    return real(clock, flags, request, remaining);
}
