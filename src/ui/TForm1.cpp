#include "ui/TForm1.h"

namespace accords {

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    setFixedSize(640, 480);
}

} // namespace accords
