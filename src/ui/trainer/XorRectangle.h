// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace accords {

// A rectangle drawn in exclusive-or with a white brush over whatever lies below it: the
// pixels inside its one-pixel border are inverted, the border itself is left as it is.
// It is painted after the controls below it on every repaint, so the effect never builds up.
class XorRectangle : public QWidget {
    Q_OBJECT
public:
    explicit XorRectangle(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace accords
