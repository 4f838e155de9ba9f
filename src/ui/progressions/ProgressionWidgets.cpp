// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/ProgressionWidgets.h"

#include "ui/trainer/pictures/ButtonGlyphs.h"

#include <QIcon>
#include <QPalette>
#include <QPushButton>

namespace accords {

// Gives the progression widgets their common looks by setting palette colours and building picture
// buttons. The palette is copied and changed in two roles only, so the others stay; the background
// shows only on a widget that fills its own.
void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

QPushButton *glyphButton(QWidget *parent, const char *name, const QImage &glyph, QRect geometry, const char *accessible)
{
    auto *button = new QPushButton(parent);
    // The object name is plain Latin-1, while the accessible name is read as UTF-8 because it may
    // carry accents.
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(glyphPixmap(glyph)));
    button->setIconSize(glyph.size());
    button->setGeometry(geometry);
    button->setAccessibleName(QString::fromUtf8(accessible));
    return button;
}

} // namespace accords
