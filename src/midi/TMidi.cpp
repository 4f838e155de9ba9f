#include "midi/TMidi.h"

#include "core/RandomSource.h"

namespace accords {

TMidi *Midi = nullptr;

// Provisional: a silent TMidi that still takes every wait, until the MIDI output lands.
TMidi::TMidi(OutputPort &port, SleepFunction sleep, RandomSource &random, std::function<void()> reportNoDevice)
    : m_port(port), m_sleep(std::move(sleep)), m_random(random), m_reportNoDevice(std::move(reportNoDevice))
{
    OpenResult = Open();
}

std::int32_t TMidi::Open() { return -1; }
std::int32_t TMidi::Close() { return 0; }
std::int32_t TMidi::SendShort(std::uint32_t) { return 0; }
void TMidi::AllNotesOff(std::uint8_t) {}
void TMidi::PlayNote(std::uint8_t, std::int32_t milliseconds) { m_sleep(milliseconds); }
void TMidi::PlayArpeggio(const std::string &notes, std::int32_t millisecondsPerNote)
{
    for (std::size_t i = 0; i + 1 < notes.size(); i += 2)
        m_sleep(millisecondsPerNote);
}
void TMidi::PlayBlock(const std::string &, std::int32_t milliseconds) { m_sleep(milliseconds); }
void TMidi::PlaySuccess() { PlayArpeggio("8687888990", 50); }
void TMidi::PlayFailure() { PlayArpeggio("3433323130", 100); }
void TMidi::PlayAbandon()
{
    for (int i = 0; i < 10; ++i)
        PlayNote(static_cast<std::uint8_t>(72 + m_random.uniform(0, 23)), 50);
}

} // namespace accords
