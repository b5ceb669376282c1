#pragma once
// What becomes of an exception that escaped an operation: the failed
// operation has unwound, the program goes on, and the user sees the
// error-report dialog (one at a time: an error raised while it is open is
// only logged).
#include <QString>

class TVellErrorFeedBackManager {
public:
    // Makes the application give escaped exceptions to Show.
    static void Install();
    static void Uninstall();
    // The dialog runs through the main window, as its other dialogs do.
    static void Show(const QString& errorStr);
};
