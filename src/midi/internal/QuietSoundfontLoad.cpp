// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/QuietSoundfontLoad.h"

#include <glib.h>

namespace accords {

namespace {
// Installs a glib log handler that does nothing when the object is made, and removes it by its id,
// under the same null domain, when the object is destroyed.
void discardGlibLog(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}
} // namespace

QuietSoundfontLoad::QuietSoundfontLoad()
    : m_handler(g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                  discardGlibLog, nullptr))
{
}

QuietSoundfontLoad::~QuietSoundfontLoad() { g_log_remove_handler(nullptr, m_handler); }

} // namespace accords
