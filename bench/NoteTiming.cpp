// When PlayArpeggio (5 notes of 500 ms) and PlayBlock (1000 ms) send their messages with
// the real sleep, against the ideal instants counted from the call: idle, then with both
// cores kept busy by spinning threads. Prints one line per case:
//   <case> <load> worst <ms> median <ms>
#include "core/RandomSource.h"
#include "core/Sleep.h"
#include "midi/OutputPort.h"
#include "midi/TMidi.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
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

struct Deviations {
    std::vector<double> all;
    void add(Instant called, const std::vector<Instant> &sent, const std::vector<int> &idealMilliseconds)
    {
        for (std::size_t i = 0; i < sent.size() && i < idealMilliseconds.size(); ++i)
            all.push_back(std::abs(milliseconds(sent[i] - called) - idealMilliseconds[i]));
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

} // namespace

int main()
{
    TimestampingPort port;
    RandomSource random(1);
    TMidi midi(port, sleepForReal, random, [] {});
    port.take();
    measure(midi, port, "idle");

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
    spinning = false;
    for (std::thread &load : loads)
        load.join();
    return 0;
}
