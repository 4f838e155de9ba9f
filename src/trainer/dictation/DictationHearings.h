// SPDX-License-Identifier: GPL-3.0-or-later
// How many times a dictation may be heard, as an exam allows, and how many times it was.
#pragma once

#include <array>
#include <string>

namespace accords {

// The choices of "Écoutes": 0 for unlimited.
inline constexpr std::array<int, 4> HearingLimits = {0, 3, 4, 6};
inline constexpr int DefaultHearingLimit = 4;

// The first hearing is "?" itself (the cadence, a beat of rest, the progression); each replay,
// and in a limited setting each cadence and each bass alone, takes one more while some are left.
class DictationHearings {
public:
    explicit DictationHearings(int limit = DefaultHearingLimit) : m_limit(limit) {}

    int limit() const { return m_limit; }
    int used() const { return m_used; }
    // Starts a new dictation: its first hearing taken.
    void start() { m_used = 1; }
    // Whether one more may be heard; when it may, it is counted.
    bool take();
    // Whether a cadence or a bass alone may be heard now (counted when limited).
    bool takeAid();

    // "Écoutes : 2 / 4", or "Écoutes : 2" when unlimited.
    std::string text() const;

private:
    int m_limit;
    int m_used = 0;
};

} // namespace accords
