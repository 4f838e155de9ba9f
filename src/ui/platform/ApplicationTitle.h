// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace accords {

// The application title that message boxes carry: the program file's name without its
// extension, first letter upper case and the rest lower case ("accords" gives "Accords").
QString applicationTitle();

} // namespace accords
