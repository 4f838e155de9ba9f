// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/InputPort.h"
#include "midi/internal/DefaultInputPort.h"
#include "midi/internal/rtmidi/RtMidiInPort.h"
#include "midi/KeyboardThru.h"
#include "midi/SharedOutputPort.h"
#include "midi/ShortMessage.h"

#include "ManualClock.h"
#include "RecordingPort.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace accords {
namespace {

TEST(KeyboardThru, NotesGoToChannelOneWithTheirVelocityAndTheRestIsDropped)
{
    const struct {
        std::uint32_t message;
        std::optional<std::uint32_t> thru;
    } cases[] = {
        {0x403C90u, 0x403C90u},                  // note on, channel 1, velocity 64
        {0x7F3C9Au, 0x7F3C90u},                  // channel 11 comes to channel 1
        {0x003C95u, ShortMessage::noteOff(60)},  // velocity 0 is a note off
        {0x403C8Fu, ShortMessage::noteOff(60)},  // a note off's velocity is not kept
        {0x7F40B0u, std::nullopt},               // sustain pedal
        {0x2000E0u, std::nullopt},               // pitch bend
        {0x0005C0u, std::nullopt},               // program change: the trainer's instrument stays
        {0x403CA0u, std::nullopt},               // key pressure
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyboardThru::thruMessage(c.message), c.thru) << std::hex << c.message;
}

TEST(KeyboardThru, EachNoteSoundsBeforeItsKeyGoesOnTimed)
{
    fakes::ManualClock clock;
    RecordingPort port([&clock] { return clock.elapsedMilliseconds(); });
    port.openDefault();
    std::vector<KeyEvent> keys;
    std::vector<std::size_t> sentBeforeKey;
    KeyboardThru thru(port, clock, [&](const KeyEvent &key) {
        keys.push_back(key);
        sentBeforeKey.push_back(port.messages().size());
    });
    const long long start = clock.steadyMilliseconds();
    thru.receive(0x503091u);
    clock.advanceMilliseconds(40);
    thru.receive(0x7F40B0u);
    thru.receive(0x003491u);
    clock.advanceMilliseconds(10);
    thru.receive(0x003081u);
    EXPECT_EQ(port.acceptedMessages(), (std::vector<std::uint32_t>{0x503090u, ShortMessage::noteOff(52),
                                                                   ShortMessage::noteOff(48)}));
    EXPECT_EQ(keys, (std::vector<KeyEvent>{{48, true, start}, {52, false, start + 40}, {48, false, start + 50}}));
    EXPECT_EQ(sentBeforeKey, (std::vector<std::size_t>{1, 2, 3}));
    // At once, not on the clock of the timed messages' look-ahead.
    EXPECT_EQ(port.sentAtOnce(), port.acceptedMessages());
}

TEST(SharedOutputPort, TwoThreadsSendingLoseNoMessage)
{
    RecordingPort recording([] { return 0LL; });
    SharedOutputPort port(recording);
    ASSERT_EQ(port.openDefault(), PortResult::Ok);
    std::thread keyboard([&port] {
        for (int i = 0; i < 2000; ++i)
            port.sendNow(ShortMessage::noteOn(60));
    });
    for (int i = 0; i < 2000; ++i)
        port.sendShort(ShortMessage::noteOff(72));
    keyboard.join();
    EXPECT_EQ(recording.acceptedMessages().size(), 4000u);
    // What the keyboard sent stays sent at once through the shared port.
    EXPECT_EQ(recording.sentAtOnce(), std::vector<std::uint32_t>(2000, ShortMessage::noteOn(60)));
}

// Every byte is checked: a malformed message is dropped whole, never masked into a note.
TEST(RtMidiInPort, ReadsWellFormedMessagesAndDropsMalformedBytes)
{
    using Bytes = std::vector<unsigned char>;
    using Kind = RtMidiInPort::BytesKind;
    const struct {
        Bytes bytes;
        Kind kind;
        std::uint32_t message;
    } cases[] = {
        {{0x90, 60, 100}, Kind::ChannelMessage, 0x643C90u},
        {{0x8F, 60, 0}, Kind::ChannelMessage, 0x003C8Fu},
        {{0xC3, 5}, Kind::ChannelMessage, 0x05C3u},
        {{0xD0, 0x40}, Kind::ChannelMessage, 0x40D0u},
        {{0xB0, 64, 127}, Kind::ChannelMessage, 0x7F40B0u},
        {{0xF8}, Kind::SystemMessage, 0},             // clock
        {{0xF2, 0x10, 0x20}, Kind::SystemMessage, 0}, // song position
        {{0xF0, 1, 2, 0xF7}, Kind::SystemMessage, 0}, // system exclusive
        {{0x90, 0xC8, 0xC8}, Kind::Malformed, 0},     // was masked into note 72
        {{0x90, 60, 0x80}, Kind::Malformed, 0},
        {{0xC0, 0x85}, Kind::Malformed, 0},
        {{0x90, 60}, Kind::Malformed, 0},             // cut short
        {{0x90, 60, 100, 64}, Kind::Malformed, 0},    // a byte too many
        {{0xF2, 0x10}, Kind::Malformed, 0},
        {{0xF0, 1, 0x90, 0xF7}, Kind::Malformed, 0},  // a status inside system exclusive
        {{0xF0, 1, 2}, Kind::Malformed, 0},           // system exclusive without its end
        {{0xF4}, Kind::Malformed, 0},                 // undefined statuses
        {{0xFD}, Kind::Malformed, 0},
        {{0x3C, 0x40}, Kind::Malformed, 0},           // running status is not ours to guess
        {{}, Kind::Malformed, 0},
    };
    for (const auto &c : cases) {
        const RtMidiInPort::ReadBytes read = RtMidiInPort::readBytes(c.bytes);
        std::string bytes;
        for (const unsigned char b : c.bytes)
            bytes += std::to_string(b) + " ";
        EXPECT_EQ(read.kind, c.kind) << bytes;
        EXPECT_EQ(read.message, c.message) << bytes;
    }
}

// Neither API has such a port (here no ALSA sequencer device or JACK server may exist at
// all): the input stays closed, quietly, and never calls its receiver.
TEST(RtMidiInPort, AnUnknownPortStaysClosedWithoutAWord)
{
    for (const std::string name : {"alsa:Accords test: no such port", "jack:Accords test: no such port", ""}) {
        testing::internal::CaptureStderr();
        int received = 0;
        const std::unique_ptr<InputPort> port = openRtMidiInputPort(name, [&received](std::uint32_t) { ++received; });
        EXPECT_FALSE(port->isOpen()) << name;
        EXPECT_EQ(port->portName(), "") << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        EXPECT_EQ(received, 0);
    }
}

TEST(RtMidiInPort, ListsInputsWithTheirApiAndQuietly)
{
    testing::internal::CaptureStderr();
    const std::vector<std::string> ports = listRtMidiInputPorts();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const std::string &port : ports)
        EXPECT_TRUE(port.rfind("alsa:", 0) == 0 || port.rfind("jack:", 0) == 0) << port;
}

} // namespace
} // namespace accords
