// SPDX-License-Identifier: GPL-3.0-or-later
// A start-up floor: the least a Qt Widgets program showing the trainer's window can do.
// With ACCORDS_FLOOR_SYNTH it first makes a FluidSynth synth and loads the default
// soundfont, as the trainer does before its window.
#include <QApplication>
#include <QWidget>

#ifdef ACCORDS_FLOOR_SYNTH
#include <fluidsynth.h>
#endif

int main(int argc, char **argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
#ifdef ACCORDS_FLOOR_SYNTH
    fluid_settings_t *settings = new_fluid_settings();
    fluid_synth_t *synth = new_fluid_synth(settings);
    if (fluid_synth_sfload(synth, "/usr/share/sounds/sf2/default-GM.sf2", 1) == FLUID_FAILED)
        return 2;
#endif
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Reconnaissance auditive d'accords"));
    window.setFixedSize(640, 480);
    window.show();
    const int code = QApplication::exec();
#ifdef ACCORDS_FLOOR_SYNTH
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
#endif
    return code;
}
