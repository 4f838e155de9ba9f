// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace accords {

// What the command line asks for. Without options the trainer runs as it always does:
// the embedded synthesizer with Debian's General MIDI soundfont.
struct CommandLine {
    enum class Action { Run, Help, Version, ListMidiPorts, Stats, Progressions, Devoir, NewDevoir, Class, Error };

    Action action = Action::Run;
    std::string midiPort;  // an external MIDI port to play on; empty: the embedded synthesizer
    std::string soundfont; // another soundfont for the embedded synthesizer; empty: the default
    std::string midiInput; // a MIDI input whose chords answer (a keyboard); empty: none
    bool full = false;     // every category, width and style, the instrument, settings kept
    bool dictation = false; // --dictee: "Enchaînements" in its dictation mode
    bool today = false;    // the full trainer, starting with "Séance du jour" (implies full)
    std::string devoirFile;  // --devoir FICHIER: the devoir to do
    std::string classFolder; // --classe DOSSIER: the folder of copies to read
    std::string error;     // what was wrong, with Action::Error (UTF-8)
};

// Reads the arguments that follow the program's name. Two options that contradict each
// other (two ways of running, such as --today and --progressions; a sound option with --stats
// or --list-midi-ports; --midi-port with --soundfont) are an error that names both.
CommandLine parseCommandLine(const std::vector<std::string> &arguments);

// The texts of --help and --version (UTF-8, ending with a line feed).
std::string usageText(const std::string &programName);
std::string versionText(const std::string &version);

// Exit code for a command line that could not be read.
constexpr int BadCommandLineExitCode = 2;

} // namespace accords
