// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/FluidSynthPort.h"

#include <fluidsynth.h>

#include "midi/internal/DeadlineThread.h"
#include "midi/internal/QuietLibraries.h"
#include "midi/internal/RealtimeThreads.h"
#include "midi/internal/SynthClock.h"
#include "midi/ShortMessage.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace accords {

namespace {

// With this gain a close three-note chord at velocity 95 (52 64 67 on the General MIDI
// piano) peaks around -6 dBFS and a five-note one around -4; the library's 0.2 is 21 dB
// quieter.
constexpr double Gain = 2.2;
// Frames the synth renders at a time, which is also PulseAudio's target buffer (FluidSynth's
// driver asks for one period, with PulseAudio's low-latency adjustment): the shortest that the
// output sustains. The output starts at FirstPeriod and, after a dropout that the synth's clock
// saw (SynthClock), takes the next one up at its next start (the output stops after 2 s of
// quiet): a period that holds is kept. Measured through a private PulseAudio daemon at
// real-time priority (as a desktop's runs) on the shared build machine, loaded by other builds
// (bench/note_steps.py, tests/midi/sound/measure_latency.py --keys): with the audio threads at
// normal priority a keyboard's chord sounds 7.5 ms (median of 50, worst 9.8) after its note on
// at 256 frames, 11 to 19 ms at 512 (median 12.0, worst 19.3); 256 frames held 200 notes of
// arpeggios and a 60 s chord without a dropout, and once dropped out 6 times in 20 s under a
// heavier load. The synth's clock sees a dropout where the render stood still for longer than
// the look-ahead and a period; shorter ones (a few milliseconds) it cannot tell from the
// render's unevenness.
// Timed notes do not depend on the period: each is placed on its 64-frame block.
constexpr std::array<int, 5> Periods{128, 256, 512, 1024, 2048};
constexpr std::size_t FirstPeriod = 1; // 256 frames, 5.8 ms at 44.1 kHz
// The name of the I/O thread of PulseAudio's client library, which FluidSynth's driver
// starts at normal priority.
constexpr const char *PulseClientThread = "threaded-ml";
// ALSA's buffer holds this many periods (46 ms); the library's 16 would delay notes by 0.37 s.
constexpr int PeriodCount = 2;
// Voices the synth can sound at once. The trainer's busiest moment, the give-up jingle's
// ten notes over the chord's release, needs about 30; the library's 256 take twice as long
// to make at start-up (bench/SynthStartup.cpp).
constexpr int Polyphony = 64;

struct SettingsDeleter {
    void operator()(fluid_settings_t *settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t *synth) const { delete_fluid_synth(synth); }
};
struct DriverDeleter {
    void operator()(fluid_audio_driver_t *driver) const { delete_fluid_audio_driver(driver); }
};
struct SequencerDeleter {
    void operator()(fluid_sequencer_t *sequencer) const { delete_fluid_sequencer(sequencer); }
};
struct EventDeleter {
    void operator()(fluid_event_t *event) const { delete_fluid_event(event); }
};

void discardLog(int, const char *, void *) {}

// What keeps `file` from being a soundfont, in French; empty when nothing visible does.
std::string soundfontProblem(const std::string &file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return "fichier introuvable";
    if (std::filesystem::is_directory(status))
        return "c'est un dossier";
    if (::access(file.c_str(), R_OK) != 0)
        return "lecture refusée";
    if (!fluid_is_soundfont(file.c_str()))
        return "ce n'est pas une banque de sons SoundFont";
    return {};
}

std::string unloadableSoundfont(const std::string &file)
{
    return "la banque de sons " + file + " est illisible : FluidSynth ne peut la charger";
}

// A note on with a velocity: the only message after which the synth renders sound.
bool strikesNote(std::uint32_t message)
{
    return ShortMessage::isNoteOn(message) && (ShortMessage::data2(message) & 0x7F) != 0;
}

} // namespace

// Declared in destruction order: the driver stops before the sequencer and the synth it reads
// go away, the sequencer (on the synth's own timer) before its synth.
struct FluidSynthPort::Fluid {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    // Timed messages: applied by the synth as it renders, at the block of their time.
    std::unique_ptr<fluid_sequencer_t, SequencerDeleter> sequencer;
    fluid_seq_id_t synthId = -1;
    std::unique_ptr<fluid_event_t, EventDeleter> event;
    std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
    double sampleRate = 44100;
};

FluidSynthPort::FluidSynthPort() : FluidSynthPort(Options{}) {}

FluidSynthPort::FluidSynthPort(Options options) : m_fluid(std::make_unique<Fluid>()), m_idle(std::move(options.idle))
{
    // The libraries report to stderr the drivers and cards they could not open; the caller
    // only needs to know whether one did.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, discardLog, nullptr);
    silenceAlsaErrors();

    m_fluid->settings.reset(new_fluid_settings());
    fluid_settings_t *settings = m_fluid->settings.get();
    if (!settings)
        return;
    fluid_settings_setnum(settings, "synth.gain", Gain);
    m_periodIndex = FirstPeriod;
    fluid_settings_setint(settings, "audio.period-size", Periods[m_periodIndex]);
    fluid_settings_setint(settings, "audio.periods", PeriodCount);
    fluid_settings_setint(settings, "synth.polyphony", Polyphony);
    // Load a preset's samples when a channel first uses it (the piano and the drum kit at
    // start) instead of every sample of the soundfont: start-up is about 25 ms shorter.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    for (const auto &[name, value] : options.stringSettings)
        fluid_settings_setstr(settings, name.c_str(), value.c_str());
    for (const auto &[name, value] : options.intSettings)
        fluid_settings_setint(settings, name.c_str(), value);
    for (const auto &[name, value] : options.numberSettings)
        fluid_settings_setnum(settings, name.c_str(), value);
    int priority = 0;
    fluid_settings_getint(settings, "audio.realtime-prio", &priority);
    m_periodChosen = options.intSettings.count("audio.period-size") == 0;
    if (priority > 0 && realtimeGranted(priority))
        m_realtimePriority = priority;

    // The soundfont is looked at before FluidSynth reads it, to say what is wrong with it.
    if (const std::string problem = soundfontProblem(options.soundfont); !problem.empty()) {
        m_silenceReason = "la banque de sons " + options.soundfont + " est illisible : " + problem;
        return;
    }
    m_fluid->synth.reset(new_fluid_synth(settings));
    if (!m_fluid->synth)
        return;
    fluid_settings_getnum(settings, "synth.sample-rate", &m_fluid->sampleRate);
    m_fluid->sequencer.reset(new_fluid_sequencer2(0));
    m_fluid->event.reset(new_fluid_event());
    if (m_fluid->sequencer && m_fluid->event) {
        m_fluid->synthId = fluid_sequencer_register_fluidsynth(m_fluid->sequencer.get(), m_fluid->synth.get());
        fluid_event_set_source(m_fluid->event.get(), -1);
        fluid_event_set_dest(m_fluid->event.get(), m_fluid->synthId);
    }
    if (m_fluid->synthId < 0)
        m_fluid->sequencer.reset(); // messages then go to the synth at once
    m_clock = std::make_unique<SynthClock>(m_fluid->sampleRate, periodSize());
    m_soundfontFile = options.soundfont;
    if (options.soundfontLater) {
        // Its header was read above: a missing or foreign file already means no output.
        m_soundfont = Soundfont::Later;
    } else {
        if (!loadSoundfont()) {
            m_silenceReason = unloadableSoundfont(m_soundfontFile);
            return;
        }
        m_soundfont = Soundfont::Loaded;
    }

    std::string tried;
    for (const std::string &driver : options.audioDrivers) {
        if (startDriver(driver)) {
            m_audioDriver = driver;
            break;
        }
        tried += (tried.empty() ? "" : ", ") + driver;
    }
    if (m_audioDriver.empty())
        m_silenceReason = "aucune sortie audio ne s'ouvre (" + tried + ")";
    if (!m_idle.now)
        m_idle.now = [] { return std::chrono::steady_clock::now(); };
    if (idleStops() && !m_idle.checkAt) {
        m_idleThread = std::make_unique<DeadlineThread>([this] { return checkIdle(); });
        m_idle.checkAt = [thread = m_idleThread.get()](TimePoint when) { thread->arm(when); };
    }
}

FluidSynthPort::~FluidSynthPort() = default;

void FluidSynthPort::finishStarting()
{
    {
        const std::lock_guard lock(m_soundfontMutex);
        if (m_soundfont != Soundfont::Later)
            return;
    }
    // Not under m_mutex: the output opens and takes control changes meanwhile (the synth's
    // own lock keeps its calls apart).
    const bool loaded = loadSoundfont();
    if (!loaded)
        std::fprintf(stderr, "accords : %s\n", unloadableSoundfont(m_soundfontFile).c_str());
    {
        const std::lock_guard lock(m_soundfontMutex);
        m_soundfont = loaded ? Soundfont::Loaded : Soundfont::Missing;
    }
    m_soundfontSettled.notify_all();
}

bool FluidSynthPort::loadSoundfont()
{
    const QuietSoundfontLoad quiet;
    return fluid_synth_sfload(m_fluid->synth.get(), m_soundfontFile.c_str(), 1) != FLUID_FAILED;
}

bool FluidSynthPort::soundfontLoading()
{
    const std::lock_guard lock(m_soundfontMutex);
    return m_soundfont == Soundfont::Later;
}

void FluidSynthPort::waitForSoundfont()
{
    std::unique_lock lock(m_soundfontMutex);
    m_soundfontSettled.wait(lock, [this] { return m_soundfont != Soundfont::Later; });
}

void FluidSynthPort::waitUntilReady()
{
    bool stood = soundfontLoading();
    waitForSoundfont();
    fluid_synth_t *synth = m_fluid->synth.get();
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open || m_audioDriver.empty() || !synth)
            return;
        if (!m_fluid->driver && idleStops()) {
            const TimePoint now = m_idle.now();
            if (!startDriver(m_audioDriver))
                return;
            m_idle.checkAt(now + m_idle.quiet);
            m_lastHeard = now;
            stood = true;
        }
        if (!stood || !m_fluid->driver)
            return;
    }
    // The driver renders ahead by its latency: once that much is rendered since it stood, it
    // renders at the pace of the clock again. A sequencer on the synth's own sample timer
    // tells how much was rendered, in milliseconds.
    int periods = 0;
    int periodSize = 0;
    double sampleRate = 44100;
    fluid_settings_getint(m_fluid->settings.get(), "audio.periods", &periods);
    fluid_settings_getint(m_fluid->settings.get(), "audio.period-size", &periodSize);
    fluid_settings_getnum(m_fluid->settings.get(), "synth.sample-rate", &sampleRate);
    const auto latencyMs = static_cast<unsigned>(1000.0 * periods * periodSize / std::max(sampleRate, 1.0)) + 1;
    std::unique_ptr<fluid_sequencer_t, SequencerDeleter> own;
    fluid_sequencer_t *rendered = m_fluid->sequencer.get();
    if (!rendered) {
        own.reset(new_fluid_sequencer2(0));
        if (!own)
            return;
        fluid_sequencer_register_fluidsynth(own.get(), synth);
        rendered = own.get();
    }
    const unsigned start = fluid_sequencer_get_tick(rendered);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (fluid_sequencer_get_tick(rendered) - start < latencyMs && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The prebuffering is over: the clock's start comes with the next message.
    const std::lock_guard lock(m_mutex);
    if (m_clock)
        m_clock->restart();
}

bool FluidSynthPort::startDriver(const std::string &name)
{
    fluid_settings_t *settings = m_fluid->settings.get();
    if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK)
        return false;
    // A period that dropped out since the last start gives way to the next one up (not for the
    // "file" driver: it cannot run dry, and its clock follows the wall clock only roughly).
    if (m_clock && m_clock->dropouts() > m_dropoutsKept && m_periodChosen && name != "file"
        && m_periodIndex + 1 < Periods.size()) {
        ++m_periodIndex;
        fluid_settings_setint(settings, "audio.period-size", Periods[m_periodIndex]);
        m_dropoutsBefore += m_clock->dropouts();
        m_lateBefore += m_clock->lateMessages();
        m_clock = std::make_unique<SynthClock>(m_fluid->sampleRate, Periods[m_periodIndex]);
    }
    if (m_clock) {
        m_dropoutsKept = m_clock->dropouts();
        m_clock->restart();
    }
    const std::set<int> threadsBefore = m_realtimePriority > 0 ? threadIds() : std::set<int>{};
    m_fluid->driver.reset(new_fluid_audio_driver(settings, m_fluid->synth.get()));
    if (m_fluid->driver && m_realtimePriority > 0)
        raiseNewThreads(threadsBefore, PulseClientThread, m_realtimePriority);
    return m_fluid->driver != nullptr;
}

bool FluidSynthPort::idleStops() const { return m_idle.quiet.count() > 0 && !m_audioDriver.empty(); }

unsigned FluidSynthPort::outputCount()
{
    const std::lock_guard lock(m_mutex);
    return m_audioDriver.empty() ? 0 : 1;
}

std::int32_t FluidSynthPort::openDefault()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_audioDriver.empty())
            return PortResult::BadDeviceId;
        m_open = true;
    }
    // Not at once: stopping holds the synth for a few milliseconds, which the opener's
    // "all notes off" messages would wait for just before the window shows.
    if (idleStops())
        m_idle.checkAt(m_idle.now() + m_idle.recount);
    return PortResult::Ok;
}

std::int32_t FluidSynthPort::sendShort(std::uint32_t message) { return send(message, true); }

std::int32_t FluidSynthPort::sendNow(std::uint32_t message) { return send(message, false); }

std::int32_t FluidSynthPort::send(std::uint32_t message, bool timed)
{
    // The synth is held by its soundfont while that loads: messages wait for it, but "all
    // notes off" (the opener's, before the window shows), which finds nothing to silence as
    // long as no note has reached the synth.
    if (!ShortMessage::isAllNotesOff(message)) {
        waitForSoundfont();
    } else if (soundfontLoading()) {
        const std::lock_guard lock(m_mutex);
        return m_open ? PortResult::Ok : PortResult::InvalidHandle;
    }
    std::unique_lock lock(m_mutex);
    if (!m_open)
        return PortResult::InvalidHandle;
    if ((message & 0x80) == 0 || (message & 0xF0) == 0xF0)
        return PortResult::InvalidParameter;
    if (strikesNote(message) && idleStops()) {
        const TimePoint now = m_idle.now();
        if (!m_fluid->driver) {
            if (!startDriver(m_audioDriver))
                return PortResult::NoDriver;
            m_idle.checkAt(now + m_idle.quiet);
        }
        m_lastHeard = now;
    }
    if (timed && m_fluid->sequencer)
        schedule(message);
    else
        applyNow(message);
    return PortResult::Ok;
}

void FluidSynthPort::schedule(std::uint32_t message)
{
    const auto sent = std::chrono::steady_clock::now();
    fluid_sequencer_t *sequencer = m_fluid->sequencer.get();
    const double rate = m_fluid->sampleRate;
    const std::int64_t rendered = SynthClock::framesAt(fluid_sequencer_get_tick(sequencer), rate);
    const int status = static_cast<int>(message & 0xFF);
    // Notes start the clock; the rest (the opener's "all notes off", a program change) keeps
    // its place among them but, before a note, starts nothing: the frames rendered just after
    // the output started are no steady line to take the offset from.
    const bool note = (status & 0xE0) == 0x80;
    std::int64_t frame = note || m_clock->started() ? m_clock->frameFor(sent, rendered) : m_clock->frameNow(rendered);
    const int channel = status & 0x0F;
    const int data1 = static_cast<int>(message >> 8 & 0x7F);
    const int data2 = static_cast<int>(message >> 16 & 0x7F);
    std::int64_t &struck = m_struckBlock[static_cast<std::size_t>(channel * 128 + data1)];
    fluid_event_t *event = m_fluid->event.get();
    switch (status & 0xF0) {
    case 0x90:
        if (data2 != 0) {
            fluid_event_noteon(event, channel, static_cast<short>(data1), static_cast<short>(data2));
            struck = (frame + SynthClock::BlockFrames - 1) / SynthClock::BlockFrames * SynthClock::BlockFrames;
            m_lastStruck = std::max(m_lastStruck, struck);
            break;
        }
        [[fallthrough]];
    case 0x80:
        // The sequencer takes a block's note offs before its note ons: a note released in
        // the block where it was struck is released in the next one, after its note on.
        if (frame <= struck)
            frame = struck + 1;
        fluid_event_noteoff(event, channel, static_cast<short>(data1));
        break;
    case 0xA0:
        fluid_event_key_pressure(event, channel, static_cast<short>(data1), data2);
        break;
    case 0xB0:
        if (data1 == 123)
            fluid_event_all_notes_off(event, channel);
        else
            fluid_event_control_change(event, channel, static_cast<short>(data1), data2);
        break;
    case 0xC0:
        fluid_event_program_change(event, channel, data1);
        break;
    case 0xD0:
        fluid_event_channel_pressure(event, channel, data1);
        break;
    default: // 0xE0
        fluid_event_pitch_bend(event, channel, data1 | data2 << 7);
        break;
    }
    fluid_sequencer_send_at(sequencer, event, SynthClock::tickFor(frame, rate), 1);
}

void FluidSynthPort::applyNow(std::uint32_t message)
{
    fluid_synth_t *synth = m_fluid->synth.get();
    const int status = static_cast<int>(message & 0xFF);
    const int channel = status & 0x0F;
    const int data1 = static_cast<int>(message >> 8 & 0x7F);
    const int data2 = static_cast<int>(message >> 16 & 0x7F);
    // The synth's own results are not passed on: a note off for a note that no longer
    // sounds is no error for the sender.
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, data1, data2); // velocity 0 is a note off
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        if (data1 == 123)
            fluid_synth_all_notes_off(synth, channel);
        else
            fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    default: // 0xE0
        fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7);
        break;
    }
}

std::int32_t FluidSynthPort::close()
{
    const std::lock_guard lock(m_mutex);
    if (!m_open)
        return PortResult::InvalidHandle;
    m_open = false;
    m_fluid->driver.reset();
    if (m_clock)
        m_clock->restart();
    return PortResult::Ok;
}

std::vector<Instrument> FluidSynthPort::instruments()
{
    waitForSoundfont();
    const std::lock_guard lock(m_mutex);
    std::vector<Instrument> found;
    fluid_synth_t *synth = m_fluid->synth.get();
    fluid_sfont_t *soundfont = synth ? fluid_synth_get_sfont(synth, 0) : nullptr;
    if (!soundfont)
        return found;
    fluid_sfont_iteration_start(soundfont);
    while (fluid_preset_t *preset = fluid_sfont_iteration_next(soundfont)) {
        const int program = fluid_preset_get_num(preset);
        if (fluid_preset_get_banknum(preset) == 0 && program >= 0 && program < 128) {
            const char *name = fluid_preset_get_name(preset);
            found.push_back({program + 1, name ? name : ""});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Instrument &a, const Instrument &b) { return a.program < b.program; });
    return found;
}

const std::string &FluidSynthPort::audioDriver() const { return m_audioDriver; }

int FluidSynthPort::realtimePriority() const { return m_realtimePriority; }

int FluidSynthPort::periodSize() const
{
    int frames = 0;
    fluid_settings_getint(m_fluid->settings.get(), "audio.period-size", &frames);
    return frames;
}

int FluidSynthPort::dropouts() const
{
    const std::lock_guard lock(m_mutex);
    return m_dropoutsBefore + (m_clock ? m_clock->dropouts() : 0);
}

int FluidSynthPort::lateMessages() const
{
    const std::lock_guard lock(m_mutex);
    return m_lateBefore + (m_clock ? m_clock->lateMessages() : 0);
}

bool FluidSynthPort::audioRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_fluid->driver != nullptr;
}

std::optional<FluidSynthPort::TimePoint> FluidSynthPort::checkIdle()
{
    const std::lock_guard lock(m_mutex);
    if (!m_open || !m_fluid->driver)
        return std::nullopt;
    int voices = fluid_synth_get_active_voice_count(m_fluid->synth.get());
    if (m_clock && m_fluid->sequencer) {
        const std::int64_t rendered =
            SynthClock::framesAt(fluid_sequencer_get_tick(m_fluid->sequencer.get()), m_fluid->sampleRate);
        m_clock->observe(std::chrono::steady_clock::now(), rendered);
        // A note on waiting for its block sounds already, as far as stopping goes (where a
        // soundfont gives it a voice).
        if (m_lastStruck >= rendered && fluid_synth_sfcount(m_fluid->synth.get()) > 0)
            voices = std::max(voices, 1);
    }
    const IdleRule rule{m_idle.quiet, m_idle.recount};
    const IdleCheck check = accords::checkIdle(rule, m_idle.now(), m_lastHeard, voices);
    m_lastHeard = check.lastHeard;
    if (!check.stop)
        return check.next;
    m_fluid->driver.reset();
    if (m_clock)
        m_clock->restart(); // the synth's clock stands still until the output starts again
    return std::nullopt;
}

} // namespace accords
