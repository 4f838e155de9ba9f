// SPDX-License-Identifier: GPL-3.0-or-later
// When PlayArpeggio (5 notes of 500 ms) and PlayBlock (1000 ms) send their messages with
// the real sleep, against the ideal instants counted from the call: idle, then with both
// cores kept busy by spinning threads. Prints one line per case:
//   <case> <load> worst <ms> median <ms>
// With --all, each play's signed deviations (ms, message by message) come first. With
// --deadlines (last), two variants of the arpeggio that wait to deadlines are measured too.
#include "midi/PacedSleep.h"
#include "base/RandomSource.h"
#include "midi/Sleep.h"
#include "midi/OutputPort.h"
#include "midi/TMidi.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

using namespace accords;
using Instant = std::chrono::steady_clock::time_point;

namespace {

// Takes every message and notes when it came.
class TimestampingPort final : public OutputPort {
public:
    unsigned outputCount() override { return 1; }
    std::int32_t openDefault() override { return PortResult::Ok; }
    std::int32_t sendShort(std::uint32_t) override
    {
        m_times.push_back(std::chrono::steady_clock::now());
        return PortResult::Ok;
    }
    std::int32_t close() override { return PortResult::Ok; }

    std::vector<Instant> take()
    {
        std::vector<Instant> times;
        times.swap(m_times);
        return times;
    }

private:
    std::vector<Instant> m_times;
};

const char *const Chord = "4852555964"; // five notes
constexpr int Repeats = 3;

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool verbose = false; // --all: every message's signed deviation

struct Deviations {
    std::vector<double> all;
    void add(Instant called, const std::vector<Instant> &sent, const std::vector<int> &idealMilliseconds)
    {
        for (std::size_t i = 0; i < sent.size() && i < idealMilliseconds.size(); ++i) {
            const double deviation = milliseconds(sent[i] - called) - idealMilliseconds[i];
            all.push_back(std::abs(deviation));
            if (verbose)
                std::printf("%+.3f ", deviation);
        }
        if (verbose)
            std::printf("\n");
    }
    void print(const char *what, const char *load)
    {
        std::sort(all.begin(), all.end());
        std::printf("%s %s worst %.3f median %.3f\n", what, load, all.back(), all[all.size() / 2]);
        std::fflush(stdout);
    }
};

void measure(TMidi &midi, TimestampingPort &port, const char *load)
{
    // Arpeggio: note i on at 500 i ms, off at 500 (i + 1) ms. Block: all on at 0, all off at 1000.
    std::vector<int> arpeggio;
    for (int i = 0; i < 5; ++i) {
        arpeggio.push_back(500 * i);
        arpeggio.push_back(500 * (i + 1));
    }
    std::vector<int> block(5, 0);
    block.insert(block.end(), 5, 1000);

    Deviations arpeggioDeviations;
    Deviations blockDeviations;
    for (int r = 0; r < Repeats; ++r) {
        Instant called = std::chrono::steady_clock::now();
        midi.PlayArpeggio(Chord, 500);
        arpeggioDeviations.add(called, port.take(), arpeggio);
        called = std::chrono::steady_clock::now();
        midi.PlayBlock(Chord, 1000);
        blockDeviations.add(called, port.take(), block);
    }
    arpeggioDeviations.print("arpeggio", load);
    blockDeviations.print("block", load);
}

// The arpeggio as TMidi would play it if each wait ran to a deadline counted from the
// call instead of a fixed length after the previous message: a late wake-up then delays
// one message, not every later one. `spin` ms before each deadline the wait turns into a
// busy loop, against the wake-up latency of the sleep itself.
void deadlineArpeggio(OutputPort &port, int millisecondsPerNote, double spin)
{
    using namespace std::chrono;
    const Instant start = steady_clock::now();
    const auto wait = [&](int untilMilliseconds) {
        const Instant deadline = start + std::chrono::milliseconds(untilMilliseconds);
        std::this_thread::sleep_until(deadline - duration_cast<steady_clock::duration>(duration<double, std::milli>(spin)));
        while (steady_clock::now() < deadline) {
        }
    };
    for (int i = 0; i < 5; ++i) {
        const auto note = static_cast<std::uint32_t>(std::stoi(std::string(Chord + 2 * i, 2)));
        port.sendShort(0x90 | (note << 8) | (95u << 16));
        wait(millisecondsPerNote * (i + 1));
        port.sendShort(0x80 | (note << 8));
    }
}

void experiment(TimestampingPort &port, const char *load)
{
    std::vector<int> ideal;
    for (int i = 0; i < 5; ++i) {
        ideal.push_back(500 * i);
        ideal.push_back(500 * (i + 1));
    }
    for (const double spin : {0.0, 1.0}) {
        Deviations deviations;
        for (int r = 0; r < Repeats; ++r) {
            const Instant called = std::chrono::steady_clock::now();
            deadlineArpeggio(port, 500, spin);
            deviations.add(called, port.take(), ideal);
        }
        deviations.print(spin > 0 ? "arpeggio-deadline-spin" : "arpeggio-deadline", load);
    }
}

} // namespace

int main(int argc, char **argv)
{
    verbose = argc > 1 && std::string(argv[1]) == "--all";
    TimestampingPort port;
    RandomSource random(1);
    TMidi midi(port, PacedSleep(), random, [] {}); // the program's own wait
    port.take();
    const bool experiments = argc > 1 && std::string(argv[argc - 1]) == "--deadlines";
    measure(midi, port, "idle");
    if (experiments)
        experiment(port, "idle");

    std::atomic<bool> spinning{true};
    std::vector<std::thread> loads;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        loads.emplace_back([&spinning] {
            volatile unsigned long long n = 0;
            while (spinning.load(std::memory_order_relaxed))
                n = n + 1;
        });
    measure(midi, port, "busy");
    if (experiments)
        experiment(port, "busy");
    spinning = false;
    for (std::thread &load : loads)
        load.join();
    return 0;
}
