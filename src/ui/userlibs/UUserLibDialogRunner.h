#pragma once
// How the library panel and dialogs run their modal dialogs. The program
// shows them; the window's tests answer in place of the user.
#include <QDialog>

#include <functional>

class TUserLibDialogRunner {
public:
    using TRunner = std::function<int(QDialog&)>;
    static void Set(TRunner runner);
    static int Run(QDialog& dialog);
};
