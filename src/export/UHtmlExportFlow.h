#pragma once
// The HTML export as the menu starts it: the folder is asked for, the open
// project is packed as it stands (unsaved edits included; the user's own
// file is neither written nor needed) and the package is written into the
// folder with the player's configuration from the options.
#include <QString>

#include <functional>

class QWidget;
class IFunctionAdapter;

class THtmlExportFlow {
public:
    // The folder the package goes into; empty when the user cancels.
    using TChooseFolder = std::function<QString(QWidget* parent)>;
    // Told the package's path when it is written.
    using TDone = std::function<void(const QString& outputPath)>;

    explicit THtmlExportFlow(TChooseFolder chooseFolder = {}, TDone done = {});

    // Errors pass on to the facade's error policy.
    void Run(QWidget* parent, IFunctionAdapter& adapter);

private:
    TChooseFolder FChooseFolder;
    TDone FDone;
};

// Replaces the folder dialog of flows made without a chooser (tests answer
// it this way); empty goes back to the dialog.
void SetHtmlExportFolderChooser(THtmlExportFlow::TChooseFolder chooser);
