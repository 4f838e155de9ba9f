// SPDX-License-Identifier: GPL-3.0-or-later
// The external port without a MIDI system behind it: name reading, port matching, message
// bytes, and what an unknown port does. Real sound through JACK is checked by
// sound/test_jack_chord.py.
#include "base/RandomSource.h"
#include "midi/internal/DefaultOutputPort.h"
#include "midi/internal/rtmidi/RtMidiPort.h"
#include "midi/ShortMessage.h"
#include "midi/TMidi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace accords {
namespace {

using Api = RtMidiPort::Api;

TEST(RtMidiPort, ReadsTheApiFromThePrefixAndTakesTheAlsaSequencerWithout)
{
    const struct {
        std::string text;
        RtMidiPort::Target target;
    } cases[] = {
        {"jack:fluidsynth:midi_00", {Api::Jack, "fluidsynth:midi_00"}},
        {"alsa:FLUID Synth", {Api::AlsaSequencer, "FLUID Synth"}},
        {"FLUID Synth", {Api::AlsaSequencer, "FLUID Synth"}},
        {"Midi Through:Midi Through Port-0 14:0", {Api::AlsaSequencer, "Midi Through:Midi Through Port-0 14:0"}},
        {"JACK:x", {Api::AlsaSequencer, "JACK:x"}}, // the prefixes are lower case
        {"jack:", {Api::Jack, ""}},
        {"jack:alsa:x", {Api::Jack, "alsa:x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RtMidiPort::parseTarget(c.text), c.target) << c.text;
}

TEST(RtMidiPort, MatchesTheExactNameFirstThenOnlyAUniqueSubstring)
{
    const std::vector<std::string> names{"Midi Through:Midi Through Port-0 14:0",
                                         "FLUID Synth (123):Synth input port (123:0) 128:0", "Synth", "Piano:in 1",
                                         "Piano:in 2"};
    const struct {
        std::string wanted;
        std::optional<std::size_t> index;
    } cases[] = {
        {"Synth", 2},              // exact, although another name contains it
        {"FLUID", 1},              // the only name that contains it
        {"Port-0 14:0", 0},
        {"Piano", std::nullopt},   // two names contain it
        {"Piano:in 2", 4},
        {"piano:in 2", std::nullopt}, // case counts
        {"Organ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RtMidiPort::matchPort(names, c.wanted), c.index) << c.wanted;
    EXPECT_EQ(RtMidiPort::matchPort({}, "Synth"), std::nullopt);
}

TEST(RtMidiPort, UnpacksChannelMessagesIntoTheirBytesAndRefusesTheRest)
{
    using Bytes = std::vector<unsigned char>;
    const struct {
        std::uint32_t message;
        Bytes bytes;
    } cases[] = {
        {ShortMessage::noteOn(52), {0x90, 52, 95}},
        {ShortMessage::noteOff(87), {0x80, 87, 0}},
        {ShortMessage::allNotesOff(1), {0xB0, 123, 0}},
        {ShortMessage::allNotesOff(16), {0xBF, 123, 0}},
        {0xFF5F3C9Fu, {0x9F, 0x3C, 0x5F}}, // the top byte is not sent
        {0x2000E0u, {0xE0, 0x00, 0x20}},   // pitch bend
        {0x7F05C3u, {0xC3, 0x05}},         // program change: one data byte
        {ShortMessage::programChange(41), {0xC0, 40}},
        {0x0040D0u, {0xD0, 0x40}},         // channel pressure
        {0x0000F8u, {}},                   // a system message
        {0x5F3C10u, {}},                   // a data byte where the status should be
    };
    for (const auto &c : cases)
        EXPECT_EQ(RtMidiPort::unpackShortMessage(c.message), c.bytes) << std::hex << c.message;
}

// Neither API has such a port (here no ALSA sequencer device or JACK server may exist at
// all): the port has no output, never opens and refuses every message, quietly.
TEST(RtMidiPort, AnUnknownPortHasNoOutputAndRefusesEverythingWithoutAWord)
{
    for (const std::string name : {"alsa:Accords test: no such port", "jack:Accords test: no such port"}) {
        testing::internal::CaptureStderr();
        RtMidiPort port(name);
        EXPECT_EQ(port.outputCount(), 0u) << name;
        EXPECT_EQ(port.openDefault(), PortResult::BadDeviceId) << name;
        EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle) << name;
        EXPECT_EQ(port.close(), PortResult::InvalidHandle) << name;
        EXPECT_EQ(port.portName(), "") << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        // Said by the caller after the no-device box: the name asked and the ports there are.
        const std::string reason = port.silenceReason();
        EXPECT_EQ(reason.rfind("aucun port MIDI ne correspond à « " + name + " »; ports : ", 0), 0u) << reason;
    }
}

TEST(RtMidiPort, ListsPortsWithTheirApiAndQuietly)
{
    testing::internal::CaptureStderr();
    const std::vector<std::string> ports = listMidiPorts();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const std::string &port : ports)
        EXPECT_TRUE(port.rfind("alsa:", 0) == 0 || port.rfind("jack:", 0) == 0) << port;
}

// On the command line: an unknown port gives the no-device report once, then silence.
TEST(RtMidiPort, AnUnknownPortFromTheCommandLineIsReportedOnceThenSilent)
{
    const std::unique_ptr<OutputPort> port = makeOutputPort("jack:Accords test: no such port", "");
    RandomSource random(1);
    int reports = 0;
    std::vector<int> sleeps;
    TMidi midi(*port, [&sleeps](int milliseconds) { sleeps.push_back(milliseconds); }, random,
               [&reports] { ++reports; });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(midi.Handle, 0u);
    EXPECT_NE(midi.OpenResult, 0);
    EXPECT_EQ(midi.SendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
    midi.PlayBlock("526467", 1000);
    EXPECT_EQ(sleeps, std::vector<int>{1000}); // the time still passes
    midi.Close();
    EXPECT_EQ(reports, 1);
}

} // namespace
} // namespace accords
