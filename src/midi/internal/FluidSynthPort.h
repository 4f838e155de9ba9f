// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/IdleRule.h"
#include "midi/OutputPort.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace accords {

class DeadlineThread;
class SynthClock;

// The default output: an embedded FluidSynth synthesizer playing a General MIDI soundfont
// through the first audio driver that opens.
//
// While open, the audio output stops once no voice has sounded for a while (the synth, its
// soundfont and settings stay), so that a trainer left waiting costs no CPU, and starts
// again before the next message that strikes a note.
//
// The messages sent with sendShort() are timed: FluidSynth's sequencer, on the synth's own
// sample timer, applies each at the 64-frame block that its moment of sending gives on the
// synth's clock (SynthClock: an offset from the steady clock, a period and 10 ms ahead of what
// is rendered, that follows only the slow drift between the two clocks), so that two messages
// sent 500 ms apart sound 500 ms apart and not at the periods that follow them. sendNow() (a
// player's key) goes to the synth at once.
class FluidSynthPort final : public OutputPort {
public:
    using TimePoint = IdleRule::TimePoint;

    // When the audio output stops.
    struct Idle {
        // Stops after this long without a sounding voice; 0: never stops (for the "file"
        // driver, which would start a new file each time). Two seconds: a quick answer's
        // jingle still finds the output running, while a piano note's release (one to
        // several seconds after its note off) is counted as sounding anyway.
        std::chrono::milliseconds quiet{2000};
        // How often the voices are counted while some sound (their release tails).
        std::chrono::milliseconds recount{250};
        // Seams for tests: the steady clock, and what asks for checkIdle() at an instant
        // (by default a thread of the port's own).
        std::function<TimePoint()> now;
        std::function<void(TimePoint)> checkAt;
    };

    struct Options {
        std::string soundfont = "/usr/share/sounds/sf2/default-GM.sf2";
        // Tried in this order. Never JACK: without a JACK server it takes seconds to fail.
        std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
        // FluidSynth settings applied after ours, for example {"audio.file.name", "out.wav"}
        // with the "file" driver, or another "synth.gain".
        std::map<std::string, std::string> stringSettings;
        std::map<std::string, int> intSettings;
        std::map<std::string, double> numberSettings;
        Idle idle;
        // When set, the constructor only checks that the file is a soundfont, and
        // finishStarting() loads it: whether the port has an output is then known before
        // the soundfont's few tens of milliseconds. Messages that need it wait for it.
        bool soundfontLater = false;
    };

    // Loads the soundfont (unless Options::soundfontLater) and starts the audio output
    // (silent until a note is sent).
    explicit FluidSynthPort(Options options);
    FluidSynthPort();
    ~FluidSynthPort() override;
    FluidSynthPort(const FluidSynthPort &) = delete;
    FluidSynthPort &operator=(const FluidSynthPort &) = delete;

    // 1 when the soundfont loaded (or, loaded later, is a soundfont) and an audio driver
    // started, else 0.
    unsigned outputCount() override;
    // Loads the soundfont put off by Options::soundfontLater; else nothing. A soundfont that
    // fails to load now is said on standard error, and the port stays silent.
    void finishStarting() override;
    // Waits for a soundfont put off, and starts the audio output when it stopped; then, when
    // either was the case, waits until the output has rendered its latency's worth of frames
    // since (at most a second): the first note then sounds at once and in time with the next.
    void waitUntilReady() override;
    std::string silenceReason() const override { return m_silenceReason; }
    std::int32_t openDefault() override;
    // Channel messages go to the synth at once; MIDI channel 1 is the synth's channel 0.
    // While a soundfont put off is loading (which holds the synth), every message but "all
    // notes off" first waits for it, so that no note is lost or cut; "all notes off" is taken
    // at once, as no note can be sounding yet.
    // A note on (velocity above 0) first starts the audio output again when it has stopped;
    // when it cannot start, the message is dropped with PortResult::NoDriver and the next
    // note tries again.
    // Applied at the synth's sample for the moment of sending (see above), in the order sent.
    std::int32_t sendShort(std::uint32_t message) override;
    // The same, applied at once: at the next period that the synth renders.
    std::int32_t sendNow(std::uint32_t message) override;
    // Stops the audio output.
    std::int32_t close() override;
    // The soundfont's bank-0 presets, by program number, with the soundfont's names (once
    // a soundfont put off has loaded).
    std::vector<Instrument> instruments() override;

    // The audio driver that started ("pulseaudio", "alsa", "file"...), empty when none did.
    const std::string &audioDriver() const;
    // The real-time priority of the audio threads, 0 where the system does not grant one.
    int realtimePriority() const;
    // Frames rendered at a time: the shortest that holds (see Periods in the source), or the
    // one that the options set.
    int periodSize() const;
    // Times the audio output fell behind since the port was made (its sound ran dry), as
    // the synth's clock saw it; and timed messages that came too late for their moment.
    int dropouts() const;
    int lateMessages() const;
    // Whether the audio output is running now.
    bool audioRunning() const;
    // Counts the sounding voices and stops the audio output when IdleRule says so; the
    // result is when to check again (nothing: once stopped, or when the port is closed).
    std::optional<TimePoint> checkIdle();

private:
    bool startDriver(const std::string &name);
    std::int32_t send(std::uint32_t message, bool timed);
    void schedule(std::uint32_t message);
    void applyNow(std::uint32_t message);
    bool idleStops() const;
    void waitForSoundfont();
    // Loads m_soundfontFile into the synth, the soundfont readers kept quiet.
    bool loadSoundfont();
    bool soundfontLoading();

    enum class Soundfont { Missing, Later, Loaded };

    struct Fluid;
    std::unique_ptr<Fluid> m_fluid;
    std::string m_audioDriver;
    std::string m_silenceReason;
    int m_realtimePriority = 0;
    std::size_t m_periodIndex = 0;
    bool m_periodChosen = true; // not set by the options
    std::unique_ptr<SynthClock> m_clock;
    int m_dropoutsKept = 0;   // the clock's dropouts at the output's last start
    int m_dropoutsBefore = 0; // counted by the clocks of shorter periods
    int m_lateBefore = 0;
    std::int64_t m_lastStruck = -1; // the block of the last note on timed
    // The block at which each channel's note was last struck, by channel * 128 + note.
    std::array<std::int64_t, 16 * 128> m_struckBlock = filledStruckBlocks();
    static std::array<std::int64_t, 16 * 128> filledStruckBlocks()
    {
        std::array<std::int64_t, 16 * 128> blocks{};
        blocks.fill(-1);
        return blocks;
    }
    Idle m_idle;
    mutable std::mutex m_mutex; // every call into the synth and its driver, from any thread
    bool m_open = false;
    std::optional<TimePoint> m_lastHeard;
    std::string m_soundfontFile;
    std::mutex m_soundfontMutex; // m_soundfont, which finishStarting() changes from its thread
    std::condition_variable m_soundfontSettled;
    Soundfont m_soundfont = Soundfont::Missing;
    std::unique_ptr<DeadlineThread> m_idleThread; // last: stops before the rest goes
};

} // namespace accords
