// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/dictation/DictationHearings.h"

namespace accords {

// Counts hearings against the limit; nothing is granted until start() has counted the first, so a
// limit of 4 leaves three more.
bool DictationHearings::take()
{
    if (m_used == 0 || (m_limit != 0 && m_used >= m_limit))
        return false;
    ++m_used;
    return true;
}

bool DictationHearings::takeAid()
{
    if (m_used == 0)
        return false;
    // Unlimited aids leave the count unchanged; limited ones share it with the replays.
    return m_limit == 0 || take();
}

std::string DictationHearings::text() const
{
    std::string text = "Écoutes : " + std::to_string(m_used);
    if (m_limit != 0)
        text += " / " + std::to_string(m_limit);
    return text;
}

} // namespace accords
