// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/QuietAlsa.h"

#ifdef ACCORDS_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace accords {

#ifdef ACCORDS_HAVE_ALSA
namespace {
// Replaces ALSA's process-wide error handler with one that does nothing; without
// ACCORDS_HAVE_ALSA, silenceAlsaErrors has no effect.
void discardAlsaError(const char *, int, const char *, int, const char *, ...) {}
} // namespace
#endif

void silenceAlsaErrors()
{
#ifdef ACCORDS_HAVE_ALSA
    snd_lib_error_set_handler(discardAlsaError);
#endif
}

} // namespace accords
