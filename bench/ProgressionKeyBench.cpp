// SPDX-License-Identifier: GPL-3.0-or-later
// From a key press during an eight-chord arpeggiated progression to its effect, in ms: Escape
// pressed a second into the sound, until the progression is silent and the written answer is
// painted. "keypress MEDIAN WORST" over 10 presses; the window is the real one (offscreen), its
// sound the real scheduler's thread sending to a port that only notes the time.
#include "base/Clock.h"
#include "base/DecimalText.h"
#include "base/RandomSource.h"
#include "theory/progression/ProgressionDraw.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/progression/PlaybackScheduler.h"
#include "trainer/progression/ScheduledProgressionSound.h"
#include "ui/progressions/GrandStaffView.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/PictureBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace accords;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr int Presses = 10;

    std::atomic<int> notesOn{0}; // on the port, from both threads
    PlaybackScheduler scheduler([&](int, bool on) { notesOn += on ? 1 : -1; });
    RandomSource random(20240314);
    ScheduledProgressionSound sound(scheduler, random);
    SystemClock clock;
    ProgressionWindow window(sound, clock, random, ',');
    window.applySettings({2, ModeChoice::Major, 60, true});
    window.show();

    int longest = 0;
    const auto &formulas = progressionFormulas();
    for (std::size_t i = 0; i < formulas.size(); ++i)
        if (formulas[i].chords.size() == LongestFormula)
            longest = static_cast<int>(i);

    std::vector<double> times;
    for (int i = 0; i < Presses; ++i) {
        window.ask(realiseProgression({i % 12, formulas[static_cast<std::size_t>(longest)].mode}, longest, random));
        // A second into the sound (the cadence's arpeggios), the window idle meanwhile.
        QElapsedTimer waiting;
        waiting.start();
        while (waiting.elapsed() < 1000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto start = std::chrono::steady_clock::now();
        QApplication::postEvent(window.grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QApplication::postEvent(window.grid, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        while (!window.staff->showsProgression())
            QApplication::processEvents();
        window.repaint();
        // The abandon jingle may sound afterwards: the progression's notes are off by now.
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        scheduler.stop();
    }
    std::sort(times.begin(), times.end());
    std::printf("keypress %s %s\n", decimalText(times[times.size() / 2], 3, '.').c_str(),
                decimalText(times.back(), 3, '.').c_str());
    return notesOn.load() == 0 ? 0 : 1; // every note sent on went off
}
