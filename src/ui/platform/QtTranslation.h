// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard dialogs, their buttons) in the language of the user's locale.
#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

namespace accords {

// Loads Qt's translation of its base module for `locale` from Qt's translations folder (or
// from `folder` when given) and installs it in the running application, which owns it.
// Returns the translator, or nullptr when there is none for that language (Qt then keeps
// its English texts). Called once, after the QApplication exists.
QTranslator *installQtTranslation(const QLocale &locale = QLocale(), const QString &folder = QString());

} // namespace accords
