// SPDX-License-Identifier: GPL-3.0-or-later
// A button style that shows the keyboard's focus on every button, however the focus came to it.
#pragma once

#include <QProxyStyle>

namespace accords {

// The application's style, plus a dotted frame inside a push button that has the focus (the
// platform styles draw theirs only after a Tab, not on the button that a window focuses).
class FocusFrameStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace accords
