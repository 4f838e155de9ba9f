// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as PNG files at the sizes a desktop launcher wants:
// DIR/<size>x<size>/apps/accords.png, for the hicolor icon theme.
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder) || !accords::drawProgramIcon(size).save(folder + QStringLiteral("/accords.png"))) {
            std::fprintf(stderr, "cannot write the %d px icon into %s\n", size, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
