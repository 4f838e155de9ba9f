// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// A local calendar date and time of day.
struct LocalDateTime {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The local clock, and beside it a monotonic one that no clock setting moves. Production
// reads the system's; tests use a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
    // Milliseconds from an arbitrary start; never goes back.
    virtual long long steadyMilliseconds() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
    long long steadyMilliseconds() const override;
};

// Whole seconds since local midnight, 0 .. 86399; milliseconds are dropped.
int secondsSinceMidnight(const LocalDateTime &time);

} // namespace accords
