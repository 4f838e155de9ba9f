#include "ui/TForm1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    accords::TForm1 form;
    form.show();
    return application.exec();
}
