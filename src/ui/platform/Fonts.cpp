// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/Fonts.h"

namespace accords {

namespace {

// Makes the window's three fonts through pixelFont, which registers the font substitutions before
// it builds its first font.
void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

QFont pixelFont(const char *family, int pixelSize, bool bold)
{
    // A static local is initialised once, on the first call; the comma expression runs the
    // substitutions and yields the bool to store.
    static const bool substituted = (installFontSubstitutions(), true);
    (void)substituted;
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

QFont windowFont()
{
    return pixelFont("Comic Sans MS", 11, false);
}

QFont labelFont()
{
    return pixelFont("MS Sans Serif", 11, true);
}

QFont titleFont()
{
    return pixelFont("MS Sans Serif", 13, true);
}

} // namespace accords
