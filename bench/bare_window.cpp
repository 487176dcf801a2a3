// A plain Qt window that reports when it is drawn: the yardstick of the start-up benchmark.
#include "app/shown_report.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(720, 620);
    window.show();
    reportWhenShown(window);
    return app.exec();
}
