// SPDX-License-Identifier: GPL-3.0-or-later
// A task that may block in a library call for ever, waited for a bounded time only.
#pragma once

#include <chrono>
#include <functional>

namespace accords {

// Runs `task` on a thread of its own and waits at most `bound` for it. True when it ended in
// time; otherwise the thread is left to end by itself (if ever), and the task must own
// whatever it touches (a JACK client closing against a server that stopped or came back may
// never return).
bool runWithin(std::chrono::milliseconds bound, std::function<void()> task);

} // namespace accords
