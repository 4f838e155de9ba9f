// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/ScreenScaling.h"

#include <QByteArray>
#include <QtGlobal>

namespace accords {

void turnOffScreenScaling()
{
    static const char *const ScalingVariables[] = {
        "QT_SCALE_FACTOR",                 // one factor for every screen
        "QT_SCREEN_SCALE_FACTORS",         // a factor per screen, applied even with scaling off
        "QT_SCALE_FACTOR_ROUNDING_POLICY", // how a fractional factor is rounded
        "QT_DPI_ADJUSTMENT_POLICY",        // how the logical DPI follows the factor
        "QT_USE_PHYSICAL_DPI",             // a factor from the screen's physical size
        "QT_FONT_DPI",                     // the logical DPI of the X platform plugin
        "QT_AUTO_SCREEN_SCALE_FACTOR",     // Qt 5's name of the automatic scaling
        "QT_DEVICE_PIXEL_RATIO",           // Qt 5's older name of the same
    };
    for (const char *name : ScalingVariables)
        qunsetenv(name);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
}

} // namespace accords
