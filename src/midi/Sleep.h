// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace accords {

// Waits the given number of milliseconds on the calling thread.
using SleepFunction = std::function<void(int milliseconds)>;

// The real wait, for production.
void sleepForReal(int milliseconds);

} // namespace accords
