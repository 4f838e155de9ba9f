// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/KeyboardThru.h"

#include "base/Clock.h"
#include "midi/OutputPort.h"
#include "midi/ShortMessage.h"

namespace accords {

// Rewrites a keyboard's notes for channel 1, plays them and reports them: receive() filters each
// message through thruMessage(), sends the result to the port, then calls the key receiver. The
// port and the clock are held by reference and must outlive this object.
KeyboardThru::KeyboardThru(OutputPort &port, const Clock &clock, KeyReceiver keys)
    : m_port(port), m_clock(clock), m_keys(std::move(keys))
{
}

std::optional<std::uint32_t> KeyboardThru::thruMessage(std::uint32_t message)
{
    const std::uint8_t note = ShortMessage::data1(message) & 0x7F;
    const std::uint8_t velocity = ShortMessage::data2(message) & 0x7F;
    // Note 60 at velocity 100 on channel 4, 0x643C93, becomes 0x643C90.
    if (ShortMessage::isNoteOn(message) && velocity > 0)
        return 0x90u + std::uint32_t{note} * 256u + (std::uint32_t{velocity} << 16);
    if (ShortMessage::isNoteOn(message) || ShortMessage::isNoteOff(message))
        return ShortMessage::noteOff(note);
    return std::nullopt;
}

void KeyboardThru::receive(std::uint32_t message)
{
    const std::optional<std::uint32_t> thru = thruMessage(message);
    if (!thru)
        return;
    m_port.sendNow(*thru); // a key sounds at once, not on the timed messages' clock
    // Read from the rewritten message, so a note on at velocity 0 is reported as a key up.
    m_keys({ShortMessage::data1(*thru), ShortMessage::isNoteOn(*thru), m_clock.steadyMilliseconds()});
}

} // namespace accords
