// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Clock.h"
#include "midi/internal/DefaultOutputPort.h"
#include "RecordingPort.h"
#include "midi/ShortMessage.h"
#include "midi/internal/FluidSynthPort.h"
#include "midi/internal/NoOutputPort.h"

#include <gtest/gtest.h>

#include <fstream>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace accords {
namespace {

// Checks when an output port takes messages, what it answers when it cannot, and when the synth's
// audio runs. A port that is not open refuses messages with InvalidHandle, and one without an
// output cannot be opened. The FluidSynthPort tests write the sound to a file in a folder made for
// each test, so they need no sound device. For the idle stop, the fixture holds the time: the
// port's requests for a check are noted, and the test moves the clock and calls checkIdle itself.
// FixedClock gives the recording port an unchanging time, so its stamps can be computed
// beforehand.
class FixedClock final : public Clock {
public:
    LocalDateTime now() const override { return {2024, 3, 14, 1, 2, 3, 456}; }
    long long steadyMilliseconds() const override { return 0; }
};

TEST(RecordingPort, StampsMessagesWithTheClocksTimeOfDayAndTheirResult)
{
    FixedClock clock;
    RecordingPort port(clock);
    // Sent before the port is opened: the message is refused, yet it is recorded along with its
    // result, which is why two entries are expected below.
    port.sendShort(0x3C80);
    EXPECT_EQ(port.openDefault(), 0);
    port.sendShort(0x5F3C90);
    EXPECT_EQ(port.close(), 0);
    EXPECT_EQ(port.close(), PortResult::InvalidHandle);
    // Milliseconds since midnight for the fixed 01:02:03.456: 62 minutes make 3720 s, plus 3 s is
    // 3723 s, so 3723456 ms.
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
    // Programs are counted from 1 here but from 0 in the message, so program 1 travels as data
    // byte 0 and must be shown as 1 again.
    EXPECT_EQ(RecordingPort::describe(ShortMessage::programChange(1)), "program 1");
    EXPECT_EQ(RecordingPort::describe(0x003490), "0x003490"); // note on at velocity 0
    EXPECT_EQ(RecordingPort::describe(0x403480), "0x403480"); // note off with a velocity
    // The status is the lowest byte and the first data byte comes next. This is therefore
    // controller 0 with value 0x7B on channel 2, not controller 0x7B with value 0, which would be
    // "all notes off".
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
        // The process id and the test's name keep tests that run at the same time, in one process
        // or several, out of each other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("accords-midi-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    // The ports are locals of the test bodies, so they are already destroyed when their output
    // file is removed here.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The real-time file driver, which the port never stops.
    FluidSynthPort::Options fileOutput() const
    {
        FluidSynthPort::Options options;
        options.audioDrivers = {"file"};
        options.stringSettings["audio.file.name"] = (m_folder / "out.wav").string();
        // Set explicitly because the tests built on these options do not drive the idle checks;
        // idlingFileOutput replaces it with a real delay.
        options.idle.quiet = std::chrono::milliseconds(0);
        return options;
    }

    // The file driver writing into a folder of its own, stopped after 2 s without a sounding
    // voice on a manual clock; the checks that the port asks for are noted, and run by hand.
    FluidSynthPort::Options idlingFileOutput()
    {
        // A subfolder, so that a test can take the driver's target away and put it back without
        // touching the rest of m_folder. It has to exist before the port is built, since the port
        // tries its driver at once.
        std::filesystem::create_directories(m_folder / "sound");
        FluidSynthPort::Options options = fileOutput();
        options.stringSettings["audio.file.name"] = (m_folder / "sound" / "out.wav").string();
        options.idle.quiet = std::chrono::milliseconds(2000);
        options.idle.recount = std::chrono::milliseconds(250);
        // Both callbacks capture the fixture, so a port built from these options must not outlive
        // it. The port reads m_now at the time of the call and so sees each advanceTo.
        options.idle.now = [this] { return m_now; };
        // Nothing is scheduled: a check runs when the test calls checkIdle, so no result depends
        // on real time passing.
        options.idle.checkAt = [this](FluidSynthPort::TimePoint when) { m_checksAsked.push_back(when); };
        return options;
    }
    FluidSynthPort::TimePoint at(int milliseconds) const { return m_start + std::chrono::milliseconds(milliseconds); }
    void advanceTo(int milliseconds) { m_now = at(milliseconds); }

    std::filesystem::path m_folder;
    FluidSynthPort::TimePoint m_start = std::chrono::steady_clock::now();
    // Initialized from m_start, which must stay declared before it, as members are initialized in
    // the order of their declaration.
    FluidSynthPort::TimePoint m_now = m_start;
    std::vector<FluidSynthPort::TimePoint> m_checksAsked;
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
    // The low byte 0x3C has its high bit clear, so it is a data byte. The port is open here, so
    // the error is about the message and not the handle.
    EXPECT_EQ(port.sendShort(0x3C), PortResult::InvalidParameter); // no status byte
    EXPECT_EQ(port.close(), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
    EXPECT_EQ(port.close(), PortResult::InvalidHandle);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "out.wav"));
}

TEST_F(FluidSynthPortTest, TriesTheDriversInOrderAndKeepsTheFirstThatStarts)
{
    FluidSynthPort::Options options = fileOutput();
    // The unknown name must be passed over, not end the search, and "alsa" comes after a driver
    // that works, so it must not be the one kept.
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
    // The file driver creates this file when it starts, so its absence shows that no audio was
    // started for a soundfont that cannot be used.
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

TEST_F(FluidSynthPortTest, ASoundfontPutOffIsOnlyCheckedAtFirstAndANoteSentWhileItLoadsWaitsForIt)
{
    FluidSynthPort::Options options = idlingFileOutput();
    options.soundfontLater = true;
    FluidSynthPort port(options);
    EXPECT_EQ(port.outputCount(), 1u);
    ASSERT_EQ(port.openDefault(), 0);
    // The opener's "all notes off" does not wait for the soundfont (it would wait forever).
    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_EQ(port.sendShort(ShortMessage::allNotesOff(static_cast<std::uint8_t>(channel))), 0);
    // The note below may be sent before or after this thread has loaded the soundfont, and the
    // expected results are the same either way. Until the join, only EXPECT is used: an ASSERT
    // that failed would return and destroy a thread still joinable, which ends the whole program.
    std::thread loading([&port] { port.finishStarting(); });
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), 0);
    // Two seconds on, the note's voice still sounds: it was not sent to a synth without
    // its soundfont, where it would have made none.
    advanceTo(2000);
    // The note was struck at 0 and the quiet delay of 2000 ms is over, so without a voice the
    // answer would be nullopt. A sounding voice asks for a recount at 2000 + 250 = 2250 ms
    // instead.
    EXPECT_EQ(port.checkIdle(), at(2250));
    loading.join();
    EXPECT_FALSE(port.instruments().empty());
}

TEST_F(FluidSynthPortTest, ASoundfontPutOffThatIsMissingOrNoSoundfontIsNoOutputAtOnce)
{
    // This file exists and can be read, so finding it is not enough: its content has to be looked
    // at before the port counts as an output.
    std::ofstream(m_folder / "text.sf2") << "pas une banque de sons\n";
    for (const char *file : {"missing.sf2", "text.sf2"}) {
        FluidSynthPort::Options options = fileOutput();
        options.soundfontLater = true;
        options.soundfont = (m_folder / file).string();
        FluidSynthPort port(options);
        EXPECT_EQ(port.outputCount(), 0u) << file;
        EXPECT_EQ(port.openDefault(), PortResult::BadDeviceId) << file;
    }
}

TEST_F(FluidSynthPortTest, ASoundfontPutOffThatFailsToLoadIsSaidAndLeavesThePortSilent)
{
    // A soundfont's header over a body that is not one.
    std::ofstream(m_folder / "broken.sf2", std::ios::binary) << std::string("RIFF\x20\0\0\0sfbkLIST", 16)
                                                                 << std::string(24, '\x7f');
    FluidSynthPort::Options options = idlingFileOutput();
    options.soundfontLater = true;
    options.soundfont = (m_folder / "broken.sf2").string();
    FluidSynthPort port(options);
    ASSERT_EQ(port.outputCount(), 1u);
    ASSERT_EQ(port.openDefault(), 0);
    testing::internal::CaptureStderr();
    port.finishStarting();
    // Ours alone: not libinstpatch's glib warnings about the damaged body.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "accords : la banque de sons " + options.soundfont + " est illisible : FluidSynth ne peut la charger\n");
    // The port stays open after the failed load and accepts the note, so a caller gets no error
    // here; the line on stderr is what tells the user.
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), 0);
    advanceTo(2000);
    EXPECT_EQ(port.checkIdle(), std::nullopt); // no voice: nothing sounds
    EXPECT_TRUE(port.instruments().empty());
}

TEST_F(FluidSynthPortTest, StopsTheAudioWhileSilentAndStartsItAgainBeforeTheNextNote)
{
    FluidSynthPort port(idlingFileOutput());
    EXPECT_TRUE(port.audioRunning()); // the output is tried at once, for the start-up's answer
    EXPECT_TRUE(m_checksAsked.empty());
    ASSERT_EQ(port.openDefault(), 0);
    // Opening asks for a first check after the recount delay of 250 ms, not the quiet delay of
    // 2000 ms, as nothing has been struck yet.
    ASSERT_EQ(m_checksAsked, std::vector{at(250)}); // once the opener is done

    advanceTo(250);
    EXPECT_EQ(port.checkIdle(), std::nullopt); // nothing has sounded: nothing to finish
    EXPECT_FALSE(port.audioRunning());
    // Messages that strike nothing leave it stopped.
    EXPECT_EQ(port.sendShort(ShortMessage::allNotesOff(1)), 0);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOff(60)), 0);
    EXPECT_EQ(port.sendShort(0x003C90), 0); // a note on at velocity 0 is a note off
    EXPECT_FALSE(port.audioRunning());

    advanceTo(5000);
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), 0);
    EXPECT_TRUE(port.audioRunning());
    // A struck note asks for its check a full quiet delay later: 5000 + 2000 = 7000 ms.
    EXPECT_EQ(m_checksAsked.back(), at(7000));
    advanceTo(7000);
    EXPECT_EQ(port.checkIdle(), at(7250)); // the note is held: its voice sounds
    EXPECT_TRUE(port.audioRunning());

    EXPECT_EQ(port.close(), 0);
    // The clock has not moved since the note was still sounding at 7000 ms, so closing the port
    // lets the audio stop without another quiet delay.
    EXPECT_EQ(port.checkIdle(), std::nullopt);
    EXPECT_FALSE(port.audioRunning());
}

TEST_F(FluidSynthPortTest, ANoteThatCannotStartTheAudioIsRefusedAndTheNextOneTriesAgain)
{
    FluidSynthPort port(idlingFileOutput());
    ASSERT_EQ(port.openDefault(), 0);
    // Run at instant 0, with nothing struck: the audio stops at once, which the rest of the test
    // needs, since a running driver would not have to open its file again.
    EXPECT_EQ(port.checkIdle(), std::nullopt);
    ASSERT_FALSE(port.audioRunning());

    std::filesystem::remove_all(m_folder / "sound"); // the driver can no longer open its file
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(60)), PortResult::NoDriver);
    EXPECT_FALSE(port.audioRunning());
    // A note off needs no audio, so it is accepted even though the driver still cannot start.
    EXPECT_EQ(port.sendShort(ShortMessage::noteOff(60)), 0);

    std::filesystem::create_directories(m_folder / "sound");
    EXPECT_EQ(port.sendShort(ShortMessage::noteOn(64)), 0);
    EXPECT_TRUE(port.audioRunning());
    // The folder was made anew and empty, so the file can only come from the driver starting
    // again.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "sound" / "out.wav"));
}

TEST_F(FluidSynthPortTest, ListsTheSoundfontsBankZeroPresetsByProgramNumber)
{
    FluidSynthPort port(fileOutput());
    const std::vector<Instrument> instruments = port.instruments();
    ASSERT_FALSE(instruments.empty());
    EXPECT_EQ(instruments.front().program, 1);
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        // Program numbers run from 1 to 128, one above the 0 to 127 of the message's data byte.
        EXPECT_GE(instruments[i].program, 1);
        EXPECT_LE(instruments[i].program, 128);
        EXPECT_FALSE(instruments[i].name.empty()) << instruments[i].program;
        if (i > 0) {
            // Strictly less, so this checks both the ascending order and that no program is listed
            // twice.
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
    // The factory still gives a port object, which answers like any port without an output, so the
    // calls below go straight through it.
    const auto port = makeDefaultOutputPort("/nonexistent/accords.sf2");
    EXPECT_EQ(port->outputCount(), 0u);
    EXPECT_EQ(port->sendShort(ShortMessage::noteOn(60)), PortResult::InvalidHandle);
}

// Why nothing sounds names the file and what is wrong with it, and the library itself says
// nothing on the terminal.
TEST_F(FluidSynthPortTest, SaysWhyTheSoundfontCannotBeUsed)
{
    const std::filesystem::path text = m_folder / "notes.sf2";
    // The text begins with the same four letters as a real soundfont, so they must not be enough
    // to take it for one.
    std::ofstream(text) << "RIFF? no: a text long enough to be read as the start of a file.\n";
    const std::filesystem::path folder = m_folder / "folder.sf2";
    std::filesystem::create_directories(folder);
    const struct {
        std::filesystem::path file;
        const char *reason;
    } cases[] = {
        {m_folder / "missing.sf2", "fichier introuvable"},
        {folder, "c'est un dossier"},
        {text, "ce n'est pas une banque de sons SoundFont"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        FluidSynthPort::Options options = fileOutput();
        options.soundfont = c.file.string();
        testing::internal::CaptureStderr();
        FluidSynthPort port(options);
        // Building the port prints nothing, neither from the library nor from the port: the reason
        // is kept for the caller to ask for through silenceReason.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(port.outputCount(), 0u);
        EXPECT_EQ(port.silenceReason(), "la banque de sons " + c.file.string() + " est illisible : " + c.reason);
        // The port made by the factory must give the same reason, word for word, so that it is not
        // lost on the way to the program.
        EXPECT_EQ(makeDefaultOutputPort(c.file.string())->silenceReason(), port.silenceReason());
    }
    FluidSynthPort::Options noDriver = fileOutput();
    noDriver.audioDrivers = {"no-such-driver", "other"};
    // The soundfont is usable here, so the reason is about the audio instead and names each driver
    // tried, in the order given.
    EXPECT_EQ(FluidSynthPort(noDriver).silenceReason(), "aucune sortie audio ne s'ouvre (no-such-driver, other)");
    // An empty reason means that the port has a working output.
    EXPECT_EQ(FluidSynthPort(fileOutput()).silenceReason(), "");
}

} // namespace
} // namespace accords
