// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace accords {

// Packed MIDI short messages: status in the low byte, data byte 1 in the next, data byte 2
// in the third, top byte zero.
namespace ShortMessage {

constexpr std::uint8_t Velocity = 95;
constexpr std::uint8_t AllNotesOffController = 123;

// Note on, channel 1, velocity 95.
constexpr std::uint32_t noteOn(std::uint8_t note)
{
    return 0x000090u + (std::uint32_t{Velocity} << 16) + std::uint32_t{note} * 256u;
}
// Note off, channel 1, velocity 0.
constexpr std::uint32_t noteOff(std::uint8_t note) { return 0x80u + std::uint32_t{note} * 256u; }
// Program change on channel 1 to General MIDI program 1..128 (sent as 0..127).
constexpr std::uint32_t programChange(int program)
{
    return 0xC0u + (static_cast<std::uint32_t>(program - 1) & 0x7Fu) * 256u;
}
// Controller 123 with value 0 on channel 1..16.
constexpr std::uint32_t allNotesOff(std::uint8_t channel) { return 0x7BB0u + (channel - 1u); }

constexpr std::uint8_t status(std::uint32_t message) { return static_cast<std::uint8_t>(message & 0xFFu); }
constexpr std::uint8_t data1(std::uint32_t message) { return static_cast<std::uint8_t>(message >> 8 & 0xFFu); }
constexpr std::uint8_t data2(std::uint32_t message) { return static_cast<std::uint8_t>(message >> 16 & 0xFFu); }
// MIDI channel 1..16 of a channel message.
constexpr int channel(std::uint32_t message) { return (status(message) & 0x0F) + 1; }

// Bytes of a channel message with this status, the status included: 2 for a program change
// or channel pressure, 3 for the other channel messages, 0 for anything that is not one.
constexpr std::size_t channelMessageSize(std::uint8_t status)
{
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
        return 3;
    case 0xC0:
    case 0xD0:
        return 2;
    default:
        return 0;
    }
}

constexpr bool isNoteOn(std::uint32_t message) { return (status(message) & 0xF0) == 0x90; }
constexpr bool isNoteOff(std::uint32_t message) { return (status(message) & 0xF0) == 0x80; }
constexpr bool isProgramChange(std::uint32_t message) { return (status(message) & 0xF0) == 0xC0; }
constexpr bool isAllNotesOff(std::uint32_t message)
{
    return (status(message) & 0xF0) == 0xB0 && data1(message) == AllNotesOffController;
}

} // namespace ShortMessage
} // namespace accords
