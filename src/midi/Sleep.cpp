// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/Sleep.h"

#include <chrono>
#include <thread>

namespace accords {

// Blocks the calling thread for the given time, and returns at once for zero or a negative number.
void sleepForReal(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace accords
