// SPDX-License-Identifier: GPL-3.0-or-later
// Plays chords through TMidi and an external MIDI port (RtMidiPort), with real waits, for
// the external-port sound test.
//
//   accords_midi_play_external PORT ACTION...
//   ACTION: block NOTES MS | arpeggio NOTES MS | wait MS
//
// Prints "port NAME" with the full name of the port once it is open. Exits with 3 when the
// port has no output or does not open.

#include "PlayActions.h"

#include "base/RandomSource.h"
#include "midi/internal/rtmidi/RtMidiPort.h"
#include "midi/Sleep.h"
#include "midi/TMidi.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace accords;
    if (argc < 2) {
        std::fprintf(stderr, "usage: accords_midi_play_external PORT (block NOTES MS | arpeggio NOTES MS | wait MS)...\n");
        return 2;
    }
    RtMidiPort port(argv[1]);
    const std::vector<std::string> actions(argv + 2, argv + argc);

    RandomSource random(1);
    bool noDevice = false;
    TMidi midi(port, sleepForReal, random, [&noDevice] { noDevice = true; });
    if (noDevice || midi.OpenResult != 0) {
        std::fprintf(stderr, "accords_midi_play_external: no output %s (open result %d)\n", argv[1],
                     static_cast<int>(midi.OpenResult));
        midi.Close();
        return 3;
    }
    std::printf("port %s\n", port.portName().c_str());
    std::fflush(stdout);

    int status = sound::playActions(midi, actions, false) ? 0 : 2;
    if (midi.Close() != 0 && status == 0)
        status = 4;
    return status;
}
