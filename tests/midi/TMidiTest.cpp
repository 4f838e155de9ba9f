// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualClock.h"
#include "base/RandomSource.h"
#include "RecordingPort.h"
#include "midi/TMidi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace accords {
namespace {

using Timed = std::pair<long long, std::string>; // (milliseconds, RecordingPort::describe)

// Shared by the fixture's generator and by a second one in the abandon test, which can therefore
// recompute the same draws.
constexpr std::uint32_t Seed = 20240314;

// A TMidi over a recording port on a manual clock; the port's outputs and open result vary.
class MidiFixture {
public:
    // Members are built in the order of their declaration, not of this list. TMidi opens the port
    // or reports a missing device during its own construction, so the clock, port, generator and
    // counters must already exist by then.
    explicit MidiFixture(unsigned outputs = 1, std::int32_t openResult = 0)
        : port([this] { return clock.elapsedMilliseconds(); }, outputs, openResult), random(Seed),
          midi(port, clock.sleeper(), random, [this] {
              // Notes how much the port had seen at the moment of the report, which lets a test
              // prove that the report came before any opening or message.
              ++reports;
              messagesAtReport = port.messages().size();
              openCallsAtReport = port.openCalls();
          })
    {
    }

    // Turns the recorded messages, refused ones included, into pairs that compare and print
    // easily. Passing the message count taken earlier as `from` leaves out what was sent before
    // that moment.
    std::vector<Timed> timed(std::size_t from = 0) const
    {
        std::vector<Timed> result;
        for (std::size_t i = from; i < port.messages().size(); ++i)
            result.emplace_back(port.messages()[i].milliseconds, RecordingPort::describe(port.messages()[i].message));
        return result;
    }

    fakes::ManualClock clock;
    RecordingPort port;
    RandomSource random;
    int reports = 0;
    std::size_t messagesAtReport = 0;
    int openCallsAtReport = 0;
    // Must stay the last member. If the counters were declared after it, their initialisers would
    // run later and wipe out a report made during construction.
    TMidi midi;
};

// The expected trace of a full silencing: sixteen messages, channels 1 to 16 in order, all at the
// same moment because no wait separates them.
std::vector<Timed> allNotesOffAt(long long milliseconds)
{
    std::vector<Timed> messages;
    for (int channel = 1; channel <= 16; ++channel)
        messages.emplace_back(milliseconds, "all off " + std::to_string(channel));
    return messages;
}

TEST(TMidiOpen, WithADeviceOpensThenSilencesTheSixteenChannelsInOrder)
{
    MidiFixture f;
    EXPECT_EQ(f.midi.OpenResult, 0);
    EXPECT_NE(f.midi.Handle, 0u);
    EXPECT_EQ(f.reports, 0);
    EXPECT_EQ(f.port.openCalls(), 1);
    EXPECT_EQ(f.timed(), allNotesOffAt(0));
    std::vector<std::uint32_t> expected;
    // The low byte is the status, 0xB0 for a control change on channel 1 up to 0xBF on channel 16.
    // The next byte, 0x7B, is controller 123, all notes off, and its value byte is 0.
    for (std::uint32_t value = 0x7BB0; value <= 0x7BBF; ++value)
        expected.push_back(value);
    EXPECT_EQ(f.port.acceptedMessages(), expected);
}

// With no outputs the constructor never tries to open. OpenResult becomes -1 and Handle stays 0,
// and the two snapshots show that the report found the port untouched.
TEST(TMidiOpen, WithoutADeviceReportsItOnceBeforeTouchingThePort)
{
    MidiFixture f(0);
    EXPECT_EQ(f.reports, 1);
    EXPECT_EQ(f.messagesAtReport, 0u);
    EXPECT_EQ(f.openCallsAtReport, 0);
    EXPECT_EQ(f.midi.OpenResult, -1);
    EXPECT_EQ(f.midi.Handle, 0u);
    EXPECT_EQ(f.port.openCalls(), 0);
    EXPECT_TRUE(f.port.messages().empty());
}

// A port that exists but refuses to open is not reported through the callback. The failure shows
// only in OpenResult, here 4, and in the null Handle. The sixteen messages are still attempted, so
// they are recorded but none is accepted.
TEST(TMidiOpen, AFailedOpenKeepsItsCodeAndStillOffersTheSixteenMessages)
{
    MidiFixture f(1, 4);
    EXPECT_EQ(f.midi.OpenResult, 4);
    EXPECT_EQ(f.midi.Handle, 0u);
    EXPECT_EQ(f.reports, 0);
    EXPECT_EQ(f.timed(), allNotesOffAt(0));
    EXPECT_TRUE(f.port.acceptedMessages().empty());
}

struct CloseCase {
    const char *name;
    unsigned outputs;
    std::int32_t openResult;
    bool accepted; // whether the port takes the sixteen messages
    // What Close() must return: 0 when the port was open, and the port's own code 5 when it never
    // opened, whether for want of a device or after a failed opening.
    std::int32_t closeResult;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter by name in
// its output.
void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class TMidiClose : public testing::TestWithParam<CloseCase> {};

TEST_P(TMidiClose, SilencesTheSixteenChannelsInOrderThenClosesWhateverTheDevice)
{
    const CloseCase &c = GetParam();
    MidiFixture f(c.outputs, c.openResult);
    // Moves away from time 0, so the closing messages at 1234 cannot be confused with those of the
    // opening.
    f.clock.advanceMilliseconds(1234);
    // Sixteen messages already stand here if opening was attempted, none if there was no device.
    // Counting them serves both cases.
    const std::size_t before = f.port.messages().size();

    EXPECT_EQ(f.midi.Close(), c.closeResult);

    EXPECT_EQ(f.timed(before), allNotesOffAt(1234));
    // Checks each message's own result, since a refused message is recorded just like an accepted
    // one.
    for (std::size_t i = before; i < f.port.messages().size(); ++i)
        EXPECT_EQ(f.port.messages()[i].result == 0, c.accepted);
    EXPECT_EQ(f.port.closeCalls(), 1);
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_EQ(f.midi.Handle, 0u);
    // Closing must not wait: the silencing and the closing happen without a single sleep.
    EXPECT_TRUE(f.clock.sleeps().empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, TMidiClose,
                         testing::Values(CloseCase{"Open", 1, 0, true, 0}, CloseCase{"NoDevice", 0, 0, false, 5},
                                         CloseCase{"FailedOpen", 1, 4, false, 5}),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

// One call on TMidi with its whole expected trace. `messages` holds what is sent and when,
// `sleeps` the length of each wait in order, so the timing is checked in two independent ways.
struct PlayCase {
    const char *name;
    std::function<void(TMidi &)> play;
    std::vector<Timed> messages;
    std::vector<int> sleeps;
};

void PrintTo(const PlayCase &c, std::ostream *os) { *os << c.name; }

class TMidiPlay : public testing::TestWithParam<PlayCase> {};

TEST_P(TMidiPlay, SendsTheNotesAtTheirTimesAndWaitsInBetween)
{
    const PlayCase &c = GetParam();
    MidiFixture f;
    // Skips the sixteen silencing messages of the opening. They took no time on the manual clock,
    // so the expected times still count from 0.
    const std::size_t before = f.port.messages().size();
    c.play(f.midi);
    EXPECT_EQ(f.timed(before), c.messages);
    EXPECT_EQ(f.clock.sleeps(), c.sleeps);
}

// Without a device every message is refused, yet each call takes exactly as long.
TEST_P(TMidiPlay, WithoutADeviceTakesTheSameTimeAndSoundsNothing)
{
    const PlayCase &c = GetParam();
    MidiFixture f(0);
    c.play(f.midi);
    // No offset is needed here, because without a device the constructor sends nothing.
    EXPECT_EQ(f.timed(), c.messages);
    EXPECT_TRUE(f.port.acceptedMessages().empty());
    EXPECT_EQ(f.clock.sleeps(), c.sleeps);
}

// Note strings are read two digits at a time: "60647" gives 60 and 64, and the lone 7 is dropped.
// An arpeggio waits once per pair, so an empty one takes no time, while a block waits once
// whatever it holds. In "52x467" the middle pair "x4" is a rest: 52 ends at 500 and 67 starts at
// 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TMidiPlay,
    testing::Values(
        PlayCase{"NoteIsOnWaitOff", [](TMidi &m) { m.PlayNote(60, 250); }, {{0, "on 60"}, {250, "off 60"}}, {250}},
        PlayCase{"EmptyArpeggioDoesNothing", [](TMidi &m) { m.PlayArpeggio("", 500); }, {}, {}},
        PlayCase{"EmptyBlockStillWaits", [](TMidi &m) { m.PlayBlock("", 1000); }, {}, {1000}},
        PlayCase{"ArpeggioIgnoresALastSingleCharacter",
                 [](TMidi &m) { m.PlayArpeggio("60647", 500); },
                 {{0, "on 60"}, {500, "off 60"}, {500, "on 64"}, {1000, "off 64"}},
                 {500, 500}},
        PlayCase{"BlockIgnoresALastSingleCharacter",
                 [](TMidi &m) { m.PlayBlock("60647", 1000); },
                 {{0, "on 60"}, {0, "on 64"}, {1000, "off 60"}, {1000, "off 64"}},
                 {1000}},
        PlayCase{"BlockStrikesBassFirstWaitsOnceReleasesInTheSameOrder",
                 [](TMidi &m) { m.PlayBlock("526467", 1000); },
                 {{0, "on 52"}, {0, "on 64"}, {0, "on 67"}, {1000, "off 52"}, {1000, "off 64"}, {1000, "off 67"}},
                 {1000}},
        PlayCase{"ArpeggioReleasesEachNoteBeforeTheNext",
                 [](TMidi &m) { m.PlayArpeggio("526467", 500); },
                 {{0, "on 52"}, {500, "off 52"}, {500, "on 64"}, {1000, "off 64"}, {1000, "on 67"}, {1500, "off 67"}},
                 {500, 500, 500}},
        PlayCase{"ArpeggioReadsLeadingZeros",
                 [](TMidi &m) { m.PlayArpeggio("0599", 10); },
                 {{0, "on 5"}, {10, "off 5"}, {10, "on 99"}, {20, "off 99"}},
                 {10, 10}},
        // A pair that is not two digits sounds nothing but keeps its time.
        PlayCase{"ArpeggioRestsOnAPairThatIsNotANumber",
                 [](TMidi &m) { m.PlayArpeggio("52x467", 500); },
                 {{0, "on 52"}, {500, "off 52"}, {1000, "on 67"}, {1500, "off 67"}},
                 {500, 500, 500}},
        PlayCase{"SuccessRisesBySemitones",
                 [](TMidi &m) { m.PlaySuccess(); },
                 {{0, "on 86"}, {50, "off 86"}, {50, "on 87"}, {100, "off 87"}, {100, "on 88"}, {150, "off 88"},
                  {150, "on 89"}, {200, "off 89"}, {200, "on 90"}, {250, "off 90"}},
                 {50, 50, 50, 50, 50}},
        PlayCase{"FailureFallsBySemitones",
                 [](TMidi &m) { m.PlayFailure(); },
                 {{0, "on 34"}, {100, "off 34"}, {100, "on 33"}, {200, "off 33"}, {200, "on 32"}, {300, "off 32"},
                  {300, "on 31"}, {400, "off 31"}, {400, "on 30"}, {500, "off 30"}},
                 {100, 100, 100, 100, 100}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// The status is in the low byte, then the note, then the velocity. PlayNote(60) therefore sends
// 0x5F3C90, which is note on, 60 and velocity 95, then 0x3C80, note off with velocity 0.
TEST(TMidiMessages, AreTheExactPackedValues)
{
    MidiFixture f;
    // Drops the opening's silencing messages so that only the calls below are compared.
    f.port.clearMessages();
    f.midi.PlayNote(60, 1);
    // Note 95 is 0x5F, the same value as the velocity, so both upper bytes match in 0x5F5F90.
    f.midi.PlayNote(95, 1);
    f.midi.AllNotesOff(16);
    // A raw value must reach the port unchanged, with nothing rewritten or checked on the way.
    f.midi.SendShort(0x123456);
    EXPECT_EQ(f.port.acceptedMessages(),
              (std::vector<std::uint32_t>{0x5F3C90, 0x3C80, 0x5F5F90, 0x5F80, 0x7BBF, 0x123456}));
}

TEST(TMidiAbandon, PlaysTenNotesFrom72To95DrawnFromTheSharedGenerator)
{
    MidiFixture f;
    f.port.clearMessages();
    f.midi.PlayAbandon();

    // Starts from the fixture's seed, so it follows the fixture's generator only if building TMidi
    // drew nothing from it.
    RandomSource same(Seed);
    std::vector<Timed> expected;
    for (long long i = 0; i < 10; ++i) {
        // Both bounds of uniform are included, giving 72 to 95. The draws must happen in playing
        // order, one per note.
        const std::string note = std::to_string(72 + same.uniform(0, 23));
        // Notes follow each other without a gap: note 0 sounds from 0 to 50, note 1 from 50 to
        // 100, and so on up to 500.
        expected.emplace_back(i * 50, "on " + note);
        expected.emplace_back(i * 50 + 50, "off " + note);
    }
    EXPECT_EQ(f.timed(), expected);
    EXPECT_EQ(f.clock.sleeps(), std::vector<int>(10, 50));
    // Exactly ten draws were taken from the program's generator.
    EXPECT_EQ(f.random.uniform(0, 1000000), same.uniform(0, 1000000));
}

// A thousand draws over 24 values make it practically certain that both ends turn up, and the
// fixed seed makes the outcome the same on every run.
TEST(TMidiAbandon, StaysWithin72To95OverManyDraws)
{
    MidiFixture f;
    f.port.clearMessages();
    for (int i = 0; i < 100; ++i)
        f.midi.PlayAbandon();
    bool lowest = false;
    bool highest = false;
    for (const RecordingPort::Message &m : f.port.messages()) {
        // The shift binds tighter than the mask, so this takes the second byte, the note. It sits
        // in the same place in note-on and note-off messages.
        const int note = static_cast<int>(m.message >> 8 & 0xFF);
        EXPECT_GE(note, 72);
        EXPECT_LE(note, 95);
        lowest = lowest || note == 72;
        highest = highest || note == 95;
    }
    // 100 calls of ten notes, each with one message on and one off.
    EXPECT_EQ(f.port.messages().size(), 2000u);
    EXPECT_TRUE(lowest && highest);
}

} // namespace
} // namespace accords

namespace accords {
namespace {

// An output whose sound is ready 300 ms after the first question asks for it (the soundfont
// still loading): the chord starts then, its steps 500 ms apart, as they would be at once.
class ReadyLaterPort final : public OutputPort {
public:
    // Forwards everything but the readiness wait to the recording port. Both references are
    // borrowed, so the recording and the clock must outlive this object.
    ReadyLaterPort(OutputPort &recording, fakes::ManualClock &clock) : m_recording(recording), m_clock(clock) {}
    unsigned outputCount() override { return m_recording.outputCount(); }
    std::int32_t openDefault() override { return m_recording.openDefault(); }
    std::int32_t sendShort(std::uint32_t message) override { return m_recording.sendShort(message); }
    std::int32_t close() override { return m_recording.close(); }
    void waitUntilReady() override
    {
        // Only the first wait costs time. Later ones return at once, which is why a second chord
        // is not delayed again.
        if (!m_ready)
            m_clock.advanceMilliseconds(300);
        m_ready = true;
    }

private:
    OutputPort &m_recording;
    fakes::ManualClock &m_clock;
    bool m_ready = false;
};

TEST(TMidiReady, AChordAskedBeforeTheSoundIsReadyStartsWhenItIsAndKeepsItsSteps)
{
    fakes::ManualClock clock;
    RecordingPort recording([&clock] { return clock.elapsedMilliseconds(); });
    ReadyLaterPort port(recording, clock);
    RandomSource random(Seed);
    TMidi midi(port, clock.sleeper(), random, nullptr);
    // Leaves out the silencing messages sent while TMidi was being built.
    recording.clearMessages();
    midi.PlayArpeggio("526467", 500);
    midi.PlayBlock("5264", 1000);
    std::vector<std::pair<long long, std::string>> timed;
    for (const auto &m : recording.messages())
        timed.emplace_back(m.milliseconds, RecordingPort::describe(m.message));
    // The 300 ms delay shifts the whole arpeggio without stretching it: notes start at 300, 800
    // and 1300, and the last ends at 1800. The block follows at 1800 with no new delay and is
    // released 1000 ms later, at 2800.
    EXPECT_EQ(timed, (std::vector<std::pair<long long, std::string>>{{300, "on 52"}, {800, "off 52"}, {800, "on 64"},
                                                                       {1300, "off 64"}, {1300, "on 67"},
                                                                       {1800, "off 67"}, {1800, "on 52"},
                                                                       {1800, "on 64"}, {2800, "off 52"},
                                                                       {2800, "off 64"}}));
}

} // namespace
} // namespace accords
