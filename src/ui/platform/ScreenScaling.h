// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// The layout is in pixels and is never scaled: clears every environment variable through
// which Qt 6 would scale the window (global or per-screen factors, their rounding, the
// DPI it derives a factor from) and turns its high-DPI scaling off. Call it before the
// application object is made.
void turnOffScreenScaling();

} // namespace accords
