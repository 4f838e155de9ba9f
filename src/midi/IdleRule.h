// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace accords {

// When an audio output that would only render silence may stop: once no voice has sounded
// for `quiet`. While voices sound they are counted again every `recount`.
struct IdleRule {
    using TimePoint = std::chrono::steady_clock::time_point;

    std::chrono::milliseconds quiet;
    std::chrono::milliseconds recount;
};

// What a check of the voices decides.
struct IdleCheck {
    bool stop = false;
    // The last instant a voice was known to sound (nothing: none since the output started).
    std::optional<IdleRule::TimePoint> lastHeard;
    // When to check again, while the output keeps running.
    IdleRule::TimePoint next;

    bool operator==(const IdleCheck &) const = default;
};

// lastHeard: the last instant a voice was known to sound (a note was struck or a check found
// voices), nothing when none has sounded since the output started: a fresh output has
// nothing to finish and stops at its first check.
IdleCheck checkIdle(const IdleRule &rule, IdleRule::TimePoint now, std::optional<IdleRule::TimePoint> lastHeard,
                    int soundingVoices);

} // namespace accords
