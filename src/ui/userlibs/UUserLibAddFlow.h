#pragma once
// "Add to library": the dialog that names the entry and picks (or makes)
// the library, then the manager's add event for the main window, which has
// the canvas store the selection there.
#include <QString>

class QWidget;
class TVellUserLibManager;

class TUserLibAddFlow {
public:
    // False when the user cancelled, no library could be had, or it is full
    // (the user is told). A second call while the dialog is open does nothing.
    static bool ShowAddComToMyLibDlg(TVellUserLibManager& manager, QWidget* parent, const QString& comName);
};
