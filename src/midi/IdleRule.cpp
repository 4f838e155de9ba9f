// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/IdleRule.h"

namespace accords {

// Stops the output once silence has lasted rule.quiet; sounding voices move lastHeard to now, so
// with quiet at 1000 ms, voices last found at 5000 allow a stop from 6000.
IdleCheck checkIdle(const IdleRule &rule, IdleRule::TimePoint now, std::optional<IdleRule::TimePoint> lastHeard,
                    int soundingVoices)
{
    if (soundingVoices > 0)
        return {false, now, now + rule.recount};
    if (!lastHeard || now - *lastHeard >= rule.quiet)
        return {true, lastHeard, {}};
    return {false, lastHeard, *lastHeard + rule.quiet};
}

} // namespace accords
