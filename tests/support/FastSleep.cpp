// SPDX-License-Identifier: GPL-3.0-or-later
// LD_PRELOAD shim for the memory runs: the sleeps of the process's main thread (the
// trainer plays its notes there) return at once, so that hundreds of questions take
// seconds instead of minutes. Other threads (the audio output) sleep as usual.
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
