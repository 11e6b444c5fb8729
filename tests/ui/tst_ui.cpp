#include "uitests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += RunLayoutTests(argc, argv);
    failures += RunRibbonTests(argc, argv);
    failures += RunPictureScrollTests(argc, argv);
    failures += RunWidgetTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
