// SPDX-License-Identifier: GPL-3.0-or-later
// LD_PRELOAD shim that watches the process's environment writes: every setenv, putenv,
// unsetenv and clearenv is passed on to the C library and, when ACCORDS_ENVIRONMENT_LOG
// names a file at load time, written to it as one line "THREAD KIND NAME": THREAD main or
// other, KIND add (a variable that was missing), replace (one already there) or remove.
// Adding or removing from another thread while the main one may read the environment
// (getenv) is what the start-up must never do: glibc reallocates the environment's list to
// add (the reader then walks freed memory) and shifts it to remove, while a replacement only
// stores a new string's address in the list's own slot. Nothing is built into the program.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

int logFile = -1;

__attribute__((constructor)) void openLog()
{
    // Read once, before the program's main and its threads.
    if (const char *path = getenv("ACCORDS_ENVIRONMENT_LOG"))
        logFile = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

// One write(2) per line: lines of several threads never mix (O_APPEND).
void record(const char *kind, const char *name, size_t length)
{
    if (logFile < 0)
        return;
    char line[512];
    const char *who = gettid() == getpid() ? "main " : "other ";
    size_t used = strlen(who);
    memcpy(line, who, used);
    memcpy(line + used, kind, strlen(kind));
    used += strlen(kind);
    line[used++] = ' ';
    if (length > sizeof line - used - 1)
        length = sizeof line - used - 1;
    memcpy(line + used, name, length);
    used += length;
    line[used++] = '\n';
    [[maybe_unused]] const ssize_t written = write(logFile, line, used);
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whether NAME (LENGTH characters, not necessarily followed by a nul) is in the environment.
bool present(const char *name, size_t length)
{
    for (char **entry = environ; entry && *entry; ++entry) {
        if (strncmp(*entry, name, length) == 0 && (*entry)[length] == '=')
            return true;
    }
    return false;
}

const char *additionKind(const char *name, size_t length)
{
    return present(name, length) ? "replace" : "add";
}

} // namespace

extern "C" int setenv(const char *name, const char *value, int overwrite)
{
    record(additionKind(name, strlen(name)), name, strlen(name));
    static const auto next = real<int (*)(const char *, const char *, int)>("setenv");
    return next(name, value, overwrite);
}

extern "C" int unsetenv(const char *name)
{
    record("remove", name, strlen(name));
    static const auto next = real<int (*)(const char *)>("unsetenv");
    return next(name);
}

extern "C" int putenv(char *assignment)
{
    const char *equals = strchr(assignment, '=');
    const size_t length = equals ? static_cast<size_t>(equals - assignment) : strlen(assignment);
    record(equals ? additionKind(assignment, length) : "remove", assignment, length);
    static const auto next = real<int (*)(char *)>("putenv");
    return next(assignment);
}

extern "C" int clearenv()
{
    record("remove", "(all)", 5);
    static const auto next = real<int (*)()>("clearenv");
    return next();
}
