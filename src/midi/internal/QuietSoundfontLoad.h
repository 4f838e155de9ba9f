// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the soundfont readers' own warnings off the terminal while a soundfont loads.
#pragma once

namespace accords {

// While one lives, glib's warnings and criticals without a domain (libinstpatch's, about a
// damaged soundfont) are dropped: the port says in French what failed.
class QuietSoundfontLoad {
public:
    QuietSoundfontLoad();
    ~QuietSoundfontLoad();
    QuietSoundfontLoad(const QuietSoundfontLoad &) = delete;
    QuietSoundfontLoad &operator=(const QuietSoundfontLoad &) = delete;

private:
    unsigned m_handler;
};

} // namespace accords
