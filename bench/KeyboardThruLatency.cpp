// SPDX-License-Identifier: GPL-3.0-or-later
// How long a MIDI keyboard's note on takes inside the program, from the input's callback to the
// synth: KeyboardThru on the input's thread, the shared port's lock and the embedded synth
// (FluidSynth with its "file" driver writing to /dev/null), while another thread plays
// arpeggios through TMidi on the same port as the trainer does; idle, then with every core
// kept busy. Prints one line per load:
//   keyboard-thru <load> worst <ms> median <ms>
#include "base/Clock.h"
#include "base/RandomSource.h"
#include "midi/KeyboardThru.h"
#include "midi/SharedOutputPort.h"
#include "midi/ShortMessage.h"
#include "midi/Sleep.h"
#include "midi/TMidi.h"
#include "midi/internal/FluidSynthPort.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace accords;

namespace {

constexpr int Keys = 2000;

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void measure(OutputPort &port, const char *load)
{
    SystemClock clock;
    // Where the window's thread would be told of the key: a queue behind a lock.
    std::mutex keysLock;
    std::vector<KeyEvent> keys;
    KeyboardThru thru(port, clock, [&](const KeyEvent &key) {
        const std::lock_guard lock(keysLock);
        keys.push_back(key);
    });

    // The trainer playing its questions meanwhile, through the same port.
    std::atomic<bool> playing{true};
    std::thread trainer([&port, &playing] {
        RandomSource random(1);
        TMidi midi(port, sleepForReal, random, [] {});
        while (playing)
            midi.PlayArpeggio("4852555964", 20);
    });

    std::vector<double> times;
    times.reserve(Keys);
    for (int i = 0; i < Keys; ++i) {
        const auto note = static_cast<std::uint32_t>(60 + i % 24);
        const auto start = std::chrono::steady_clock::now();
        thru.receive(0x500090u + note * 256u);
        times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        thru.receive(0x80u + note * 256u);
        std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
    playing = false;
    trainer.join();
    std::sort(times.begin(), times.end());
    std::printf("keyboard-thru %s worst %.3f median %.3f\n", load, times.back(), times[times.size() / 2]);
}

} // namespace

int main()
{
    FluidSynthPort::Options options;
    options.audioDrivers = {"file"};
    options.stringSettings = {{"audio.file.name", "/dev/null"}};
    options.idle.quiet = std::chrono::milliseconds(0);
    FluidSynthPort synth(options);
    if (synth.outputCount() == 0 || synth.openDefault() != PortResult::Ok) {
        std::fprintf(stderr, "accords_bench_keyboard_thru: the synth does not start\n");
        return 1;
    }
    SharedOutputPort port(synth);
    measure(port, "idle");

    std::atomic<bool> spinning{true};
    std::vector<std::thread> loads;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        loads.emplace_back([&spinning] {
            volatile unsigned long counter = 0;
            while (spinning)
                counter = counter + 1;
        });
    measure(port, "busy");
    spinning = false;
    for (std::thread &load : loads)
        load.join();
    synth.close();
    return 0;
}
