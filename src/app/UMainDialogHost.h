#pragma once
// Shows a modal dialog for the window's helpers; tests answer in place of
// the user through the same call.
class QDialog;

class IMainDialogHost {
public:
    virtual ~IMainDialogHost() = default;
    // The dialog's result.
    virtual int RunDialog(QDialog& dialog) = 0;
};
