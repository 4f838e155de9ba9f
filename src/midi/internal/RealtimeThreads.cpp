// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/RealtimeThreads.h"

#include <pthread.h>
#include <sched.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <thread>

namespace accords {

// Tests and applies SCHED_FIFO priorities, finding the process's threads through /proc/self/task.
// A set from threadIds(), taken before new threads start, lets raiseNewThreads skip the older
// ones. The trial in realtimeGranted runs on a thread joined at once, which leaves the caller's
// own scheduling unchanged.
bool realtimeGranted(int priority)
{
    bool granted = false;
    std::thread([&granted, priority] {
        sched_param parameters{};
        parameters.sched_priority = priority;
        granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
    }).join();
    return granted;
}

std::set<int> threadIds()
{
    std::set<int> ids;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty set instead of an
    // exception.
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string name = entry.path().filename().string();
        int id = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), id).ec == std::errc())
            ids.insert(id);
    }
    return ids;
}

int raiseNewThreads(const std::set<int> &before, const std::string &name, int priority)
{
    int raised = 0;
    for (const int id : threadIds()) {
        if (before.count(id) != 0)
            continue;
        std::string threadName;
        // Linux keeps at most 15 bytes of a thread's name, so a longer name matches nothing.
        std::getline(std::ifstream("/proc/self/task/" + std::to_string(id) + "/comm"), threadName);
        if (threadName != name)
            continue;
        sched_param parameters{};
        parameters.sched_priority = priority;
        if (sched_setscheduler(id, SCHED_FIFO, &parameters) == 0)
            ++raised;
    }
    return raised;
}

} // namespace accords
