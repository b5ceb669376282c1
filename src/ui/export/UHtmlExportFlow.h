#pragma once
// The HTML export as the menu starts it: the export dialog asks where the
// package goes, which pages and what the player shows; the open project is
// packed as it stands (unsaved edits included; the user's own file is
// neither written nor needed) and the package is written into the folder.
#include <QString>

class QWidget;
class IFunctionAdapter;

class THtmlExportFlow {
public:
    // Errors pass on to the facade's error policy.
    void Run(QWidget* parent, IFunctionAdapter& adapter);
};
