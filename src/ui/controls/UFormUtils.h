#pragma once
// The program's windows as the dialogs and panels see them: the main form
// and the active one. Widget code, so it lives with the widgets; the layers
// below know windows only as pointers.
class QWidget;

// The form the program regards as its main window.
void SetMainForm(QWidget* form);
QWidget* MainForm();
// The active window when it is modal, else the main form; nullptr without an
// active window.
QWidget* GetActiveOrMainForm();
