// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"
#include "midi/DefaultOutputPort.h"
#include "midi/RecordingPort.h"
#include "midi/ShortMessage.h"
#include "midi/internal/FluidSynthPort.h"
#include "midi/internal/NoOutputPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace accords {
namespace {

class FixedClock final : public Clock {
public:
    LocalDateTime now() const override { return {2024, 3, 14, 1, 2, 3, 456}; }
    long long steadyMilliseconds() const override { return 0; }
};

TEST(RecordingPort, StampsMessagesWithTheClocksTimeOfDayAndTheirResult)
{
    FixedClock clock;
    RecordingPort port(clock);
    port.sendShort(0x3C80);
    EXPECT_EQ(port.openDefault(), 0);
    port.sendShort(0x5F3C90);
    EXPECT_EQ(port.close(), 0);
    EXPECT_EQ(port.close(), PortResult::InvalidHandle);
    const long long time = ((1 * 60 + 2) * 60 + 3) * 1000 + 456;
    EXPECT_EQ(port.messages(), (std::vector<RecordingPort::Message>{{time, 0x3C80, PortResult::InvalidHandle},
                                                                     {time, 0x5F3C90, PortResult::Ok}}));
}

TEST(RecordingPort, DescribesTheThreeKindsAndShowsAnythingElseInHex)
{
    EXPECT_EQ(RecordingPort::describe(ShortMessage::noteOn(52)), "on 52");
    EXPECT_EQ(RecordingPort::describe(ShortMessage::noteOff(52)), "off 52");
    EXPECT_EQ(RecordingPort::describe(ShortMessage::allNotesOff(16)), "all off 16");
    EXPECT_EQ(RecordingPort::describe(ShortMessage::programChange(41)), "program 41");
    EXPECT_EQ(RecordingPort::describe(ShortMessage::programChange(1)), "program 1");
    EXPECT_EQ(RecordingPort::describe(0x003490), "0x003490"); // note on at velocity 0
    EXPECT_EQ(RecordingPort::describe(0x403480), "0x403480"); // note off with a velocity
    EXPECT_EQ(RecordingPort::describe(0x7B00B1), "0x7B00B1");
}

TEST(NoOutputPort, HasNoOutputAndRefusesEverything)
{
    NoOutputPort port;
    EXPECT_EQ(port.outputCount(), 0u);
    EXPECT_NE(port.openDefault(), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
    EXPECT_EQ(port.close(), PortResult::InvalidHandle);
}

// The synth's real sound is checked by the sound tests; these check when it counts as an output.
class FluidSynthPortTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("accords-midi-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    FluidSynthPort::Options fileOutput() const
    {
        FluidSynthPort::Options options;
        options.audioDrivers = {"file"};
        options.stringSettings["audio.file.name"] = (m_folder / "out.wav").string();
        return options;
    }

    std::filesystem::path m_folder;
};

TEST_F(FluidSynthPortTest, WithAWorkingDriverIsOneOutputThatTakesChannelMessagesWhileOpen)
{
    FluidSynthPort port(fileOutput());
    EXPECT_EQ(port.outputCount(), 1u);
    EXPECT_EQ(port.audioDriver(), "file");
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
    ASSERT_EQ(port.openDefault(), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOff(60)), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOff(61)), 0); // a note that is not sounding
    EXPECT_EQ(port.sendShort(ShortMessage::allNotesOff(16)), 0);
    EXPECT_EQ(port.sendShort(0x3C), PortResult::InvalidParameter); // no status byte
    EXPECT_EQ(port.close(), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
    EXPECT_EQ(port.close(), PortResult::InvalidHandle);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "out.wav"));
}

TEST_F(FluidSynthPortTest, TriesTheDriversInOrderAndKeepsTheFirstThatStarts)
{
    FluidSynthPort::Options options = fileOutput();
    options.audioDrivers = {"no-such-driver", "file", "alsa"};
    FluidSynthPort port(options);
    EXPECT_EQ(port.outputCount(), 1u);
    EXPECT_EQ(port.audioDriver(), "file");
}

TEST_F(FluidSynthPortTest, IsNoOutputWithoutItsSoundfont)
{
    FluidSynthPort::Options options = fileOutput();
    options.soundfont = (m_folder / "missing.sf2").string();
    FluidSynthPort port(options);
    EXPECT_EQ(port.outputCount(), 0u);
    EXPECT_EQ(port.audioDriver(), "");
    EXPECT_EQ(port.openDefault(), PortResult::BadDeviceId);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wav"));
}

TEST_F(FluidSynthPortTest, IsNoOutputWhenNoDriverStarts)
{
    FluidSynthPort::Options options = fileOutput();
    options.audioDrivers = {"no-such-driver"};
    FluidSynthPort port(options);
    EXPECT_EQ(port.outputCount(), 0u);
    EXPECT_EQ(port.openDefault(), PortResult::BadDeviceId);
}

TEST_F(FluidSynthPortTest, ListsTheSoundfontsBankZeroPresetsByProgramNumber)
{
    FluidSynthPort port(fileOutput());
    const std::vector<Instrument> instruments = port.instruments();
    ASSERT_FALSE(instruments.empty());
    EXPECT_EQ(instruments.front().program, 1);
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        EXPECT_GE(instruments[i].program, 1);
        EXPECT_LE(instruments[i].program, 128);
        EXPECT_FALSE(instruments[i].name.empty()) << instruments[i].program;
        if (i > 0) {
            EXPECT_LT(instruments[i - 1].program, instruments[i].program);
        }
    }
    // The General MIDI soundfont has every program of the piano family, and a drum kit in
    // bank 128 that is not listed.
    EXPECT_GE(instruments.size(), 8u);

    FluidSynthPort::Options missing = fileOutput();
    missing.soundfont = (m_folder / "missing.sf2").string();
    EXPECT_TRUE(FluidSynthPort(missing).instruments().empty());
    EXPECT_TRUE(NoOutputPort().instruments().empty());
}

TEST(DefaultOutputPort, HasNoOutputWhenTheSoundfontCannotBeLoaded)
{
    const auto port = makeDefaultOutputPort("/nonexistent/accords.sf2");
    EXPECT_EQ(port->outputCount(), 0u);
    EXPECT_EQ(port->sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
}

} // namespace
} // namespace accords
