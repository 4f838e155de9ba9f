#pragma once

#include <QWidget>

namespace accords {

// The trainer's one window: a fixed, borderless 640 x 480 panel.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};

} // namespace accords
