// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/FocusFrameStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace accords {

namespace {
constexpr int FrameInset = 3; // pixels inside the button's edge, clear of its bevel
} // namespace

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // State_HasFocus is set whether the focus came by key, click or code.
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    painter->save();
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // A 1-pixel outline covers one pixel more than the rectangle's width and height, hence the
    // extra -1: on a button 100 pixels wide it runs from column 3 to column 96, leaving 3 clear on
    // both sides.
    painter->drawRect(option->rect.adjusted(FrameInset, FrameInset, -FrameInset - 1, -FrameInset - 1));
    painter->restore();
}

} // namespace accords
