// A bare Qt Widgets program: shows a main window with a menu, a central
// widget and a status bar, says "shown" once the window is exposed, and
// ends. The start-up benchmark times it beside the program's own start.
#include "BareWindow.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    BuildBareWindow(window);
    window.show();
    std::fputs(QTest::qWaitForWindowExposed(&window) ? "shown\n" : "failed\n", stdout);
    std::fflush(stdout);
    return 0;
}
