// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/QuietLibraries.h"

#include <glib.h>

#ifdef ACCORDS_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace accords {

namespace {
#ifdef ACCORDS_HAVE_ALSA
// Swaps message handlers for functions that do nothing: ALSA's stays replaced once
// silenceAlsaErrors has run, while glib's lasts from QuietSoundfontLoad's constructor to its
// destructor.
void discardAlsaError(const char *, int, const char *, int, const char *, ...) {}
#endif
void discardGlibLog(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}
} // namespace

void silenceAlsaErrors()
{
#ifdef ACCORDS_HAVE_ALSA
    snd_lib_error_set_handler(discardAlsaError);
#endif
}

QuietSoundfontLoad::QuietSoundfontLoad()
    : m_handler(g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                  discardGlibLog, nullptr))
{
}

// glib finds the handler by domain and id together, so the null domain must match the
// constructor's.
QuietSoundfontLoad::~QuietSoundfontLoad() { g_log_remove_handler(nullptr, m_handler); }

} // namespace accords
