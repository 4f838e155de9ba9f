// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/NoDeviceBox.h"

#include "ui/platform/ApplicationTitle.h"

#include <QMessageBox>

namespace accords {

// Shows a modal box that offers only OK and blocks in exec() until the user closes it, so the
// caller resumes afterwards.
void showNoDeviceBox()
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), QString::fromUtf8("Aucun instrument MIDI n'a été trouvé"),
                    QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace accords
