// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace accords {

// Takes the title from the program file's name, or from Qt's application name when that is empty:
// "my.APP.exe" gives "My.app".
QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return name.left(1).toUpper() + name.mid(1).toLower();
}

} // namespace accords
