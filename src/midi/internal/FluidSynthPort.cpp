// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/FluidSynthPort.h"

#include <fluidsynth.h>

#include "midi/internal/QuietAlsa.h"

#include <algorithm>

namespace accords {

namespace {

// With this gain a close three-note chord at velocity 95 (52 64 67 on the General MIDI
// piano) peaks around -6 dBFS and a five-note one around -4; the library's 0.2 is 21 dB
// quieter.
constexpr double Gain = 2.2;
// Frames the synth renders at a time, which is also PulseAudio's target buffer: 23 ms at
// 44.1 kHz. Measured with both cores busy (tests/midi/sound/measure_latency.py): 512 and
// 768 frames drop out in most 3-second chords, 1024 in about one in five, and 1536 or 2048
// still at times (the client's own I/O thread runs at normal priority); with 1024 a note
// reaches the sink 40 ms after its note on.
constexpr int PeriodSize = 1024;
// ALSA's buffer holds this many periods (46 ms); the library's 16 would delay notes by 0.37 s.
constexpr int PeriodCount = 2;

struct SettingsDeleter {
    void operator()(fluid_settings_t *settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t *synth) const { delete_fluid_synth(synth); }
};
struct DriverDeleter {
    void operator()(fluid_audio_driver_t *driver) const { delete_fluid_audio_driver(driver); }
};

void discardLog(int, const char *, void *) {}

} // namespace

// Declared in destruction order: the driver stops before the synth it reads goes away.
struct FluidSynthPort::Fluid {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
};

FluidSynthPort::FluidSynthPort() : FluidSynthPort(Options{}) {}

FluidSynthPort::FluidSynthPort(Options options) : m_fluid(std::make_unique<Fluid>())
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
    fluid_settings_setint(settings, "audio.period-size", PeriodSize);
    fluid_settings_setint(settings, "audio.periods", PeriodCount);
    // Load a preset's samples when a channel first uses it (the piano and the drum kit at
    // start) instead of every sample of the soundfont: start-up is about 25 ms shorter.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    for (const auto &[name, value] : options.stringSettings)
        fluid_settings_setstr(settings, name.c_str(), value.c_str());
    for (const auto &[name, value] : options.intSettings)
        fluid_settings_setint(settings, name.c_str(), value);
    for (const auto &[name, value] : options.numberSettings)
        fluid_settings_setnum(settings, name.c_str(), value);

    m_fluid->synth.reset(new_fluid_synth(settings));
    if (!m_fluid->synth || fluid_synth_sfload(m_fluid->synth.get(), options.soundfont.c_str(), 1) == FLUID_FAILED)
        return;

    for (const std::string &driver : options.audioDrivers) {
        if (fluid_settings_setstr(settings, "audio.driver", driver.c_str()) != FLUID_OK)
            continue;
        m_fluid->driver.reset(new_fluid_audio_driver(settings, m_fluid->synth.get()));
        if (m_fluid->driver) {
            m_audioDriver = driver;
            break;
        }
    }
}

FluidSynthPort::~FluidSynthPort() = default;

unsigned FluidSynthPort::outputCount() { return m_fluid->driver ? 1 : 0; }

std::int32_t FluidSynthPort::openDefault()
{
    if (!m_fluid->driver)
        return PortResult::BadDeviceId;
    m_open = true;
    return PortResult::Ok;
}

std::int32_t FluidSynthPort::sendShort(std::uint32_t message)
{
    if (!m_open)
        return PortResult::InvalidHandle;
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
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7);
        break;
    default:
        return PortResult::InvalidParameter;
    }
    return PortResult::Ok;
}

std::int32_t FluidSynthPort::close()
{
    if (!m_open)
        return PortResult::InvalidHandle;
    m_open = false;
    m_fluid->driver.reset();
    return PortResult::Ok;
}

std::vector<Instrument> FluidSynthPort::instruments()
{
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

} // namespace accords
