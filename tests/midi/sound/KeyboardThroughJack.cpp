// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI keyboard played by a script: a JACK client with one MIDI output port, for the
// keyboard-answer test.
//
//   accords_midi_keyboard CLIENT
//
// Makes the JACK client CLIENT with the output port "clavier", prints "ready", then reads
// commands from standard input, one a line:
//   chord MS NOTE...   every note on together (velocity 90, channel 1), MS later every note off
//   wait MS
//   quit
// Exits with 3 when the port cannot be made.

#include <RtMidi.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void sleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: accords_midi_keyboard CLIENT\n");
        return 2;
    }
    try {
        RtMidiOut out(RtMidi::UNIX_JACK, argv[1]);
        out.openVirtualPort("clavier");
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream words(line);
            std::string command;
            int milliseconds = 0;
            words >> command >> milliseconds;
            if (command == "quit")
                break;
            if (command == "wait") {
                sleepMilliseconds(milliseconds);
            } else if (command == "chord") {
                std::vector<unsigned char> notes;
                int note = 0;
                while (words >> note)
                    notes.push_back(static_cast<unsigned char>(note));
                for (const unsigned char n : notes) {
                    const std::vector<unsigned char> on{0x90, n, 90};
                    out.sendMessage(&on);
                }
                sleepMilliseconds(milliseconds);
                for (const unsigned char n : notes) {
                    const std::vector<unsigned char> off{0x80, n, 0};
                    out.sendMessage(&off);
                }
            } else {
                std::fprintf(stderr, "accords_midi_keyboard: unknown command: %s\n", line.c_str());
                return 2;
            }
            std::printf("done %s\n", command.c_str());
            std::fflush(stdout);
        }
        // Time for the last messages to leave in JACK's next periods.
        sleepMilliseconds(100);
    } catch (const RtMidiError &error) {
        std::fprintf(stderr, "accords_midi_keyboard: %s\n", error.getMessage().c_str());
        return 3;
    }
    return 0;
}
