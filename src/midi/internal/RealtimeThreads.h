// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>

namespace accords {

// Whether this process may run its threads at the real-time priority `priority`
// (SCHED_FIFO, 1..99): root, CAP_SYS_NICE or an RLIMIT_RTPRIO that allows it. Tried on a
// short-lived thread of its own.
bool realtimeGranted(int priority);

// The ids of this process's threads now.
std::set<int> threadIds();

// Puts at the real-time priority `priority` the threads of this process named `name` that
// are not in `before`; the number of threads raised.
int raiseNewThreads(const std::set<int> &before, const std::string &name, int priority);

} // namespace accords
