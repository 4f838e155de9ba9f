// SPDX-License-Identifier: GPL-3.0-or-later
// Where FluidSynth's share of the start-up goes: the synth, the soundfont (with and
// without loading samples on demand) and the audio driver, in ms, median of 7 fresh
// runs each in a child process (so that every run starts with FluidSynth cold in memory
// but the soundfont file warm in the page cache). Prints "<phase> <ms>" lines.
//
//   accords_bench_synth_startup [DRIVER]     DRIVER: pulseaudio (default), alsa, file...
#include <fluidsynth.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One run in this process; writes "settings synth soundfont driver" timings to `out`.
void run(bool dynamicSamples, const char *driverName, int out)
{
    auto start = std::chrono::steady_clock::now();
    fluid_settings_t *settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", dynamicSamples ? 1 : 0);
    fluid_settings_setint(settings, "audio.period-size", 1024);
    fluid_settings_setint(settings, "audio.periods", 2);
    fluid_settings_setstr(settings, "audio.driver", driverName);
    const double settingsMs = since(start);
    start = std::chrono::steady_clock::now();
    fluid_synth_t *synth = new_fluid_synth(settings);
    const double synthMs = since(start);
    start = std::chrono::steady_clock::now();
    fluid_synth_sfload(synth, "/usr/share/sounds/sf2/default-GM.sf2", 1);
    const double soundfontMs = since(start);
    start = std::chrono::steady_clock::now();
    fluid_audio_driver_t *driver = new_fluid_audio_driver(settings, synth);
    const double driverMs = since(start);
    start = std::chrono::steady_clock::now();
    fluid_synth_noteon(synth, 0, 60, 95); // the first note: samples on demand come now
    const double firstNoteMs = since(start);
    char line[200];
    const int n = std::snprintf(line, sizeof line, "%f %f %f %f %f %d\n", settingsMs, synthMs, soundfontMs, driverMs,
                                firstNoteMs, driver != nullptr);
    if (write(out, line, static_cast<std::size_t>(n)) < 0)
        _exit(1);
    if (driver)
        delete_fluid_audio_driver(driver);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

} // namespace

int main(int argc, char **argv)
{
    const char *driverName = argc > 1 ? argv[1] : "pulseaudio";
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
    for (const bool dynamicSamples : {false, true}) {
        std::vector<std::vector<double>> phases(5);
        int opened = 0;
        for (int r = 0; r < 8; ++r) {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0)
                return 1;
            const pid_t child = fork();
            if (child == 0) {
                close(pipeEnds[0]);
                run(dynamicSamples, driverName, pipeEnds[1]);
                _exit(0);
            }
            close(pipeEnds[1]);
            char buffer[200] = {};
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
            close(pipeEnds[0]);
            waitpid(child, nullptr, 0);
            double v[5];
            int ok = 0;
            if (got <= 0 || std::sscanf(buffer, "%lf %lf %lf %lf %lf %d", &v[0], &v[1], &v[2], &v[3], &v[4], &ok) != 6)
                return 1;
            if (r == 0)
                continue; // warm-up
            opened += ok;
            for (int i = 0; i < 5; ++i)
                phases[i].push_back(v[i]);
        }
        const char *names[] = {"settings", "synth", "soundfont", "driver", "first-note"};
        for (int i = 0; i < 5; ++i) {
            std::sort(phases[i].begin(), phases[i].end());
            std::printf("%s %s %.2f\n", dynamicSamples ? "on-demand" : "preloaded", names[i], phases[i][phases[i].size() / 2]);
        }
        std::printf("%s driver-opened %d/7\n", dynamicSamples ? "on-demand" : "preloaded", opened);
    }
    return 0;
}
