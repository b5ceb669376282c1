// A bare Qt Widgets program: shows a main window with a menu, a central
// widget and a status bar, says "shown" once the window has shown, and
// ends. The start-up benchmark times it beside the program's own start.
#include "BareWindow.h"
#include "ExposeProbe.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    BuildBareWindow(window);
    TExposeProbe probe([](QWidget&) { return true; }, [](QWidget&) { QCoreApplication::quit(); });
    window.show();
    return QApplication::exec();
}
