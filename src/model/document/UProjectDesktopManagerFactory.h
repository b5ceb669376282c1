#pragma once
// The desktop program's project-manager factory: the default storage, and a
// prompt object that talks to the user through the information panel on the
// main form and the message boxes. Also the start-up registration the
// program body runs before the language is loaded and the main window made.
#include "model/document/UProjectManagerFactory.h"

#include <QStringList>

class TProjectDesktopManagerFactory : public TProjectDefaultFactory {
public:
    std::shared_ptr<IProjectAlert> CreateProjectAlert() override;
};

class TProjectDesktopManagerAlert : public IProjectAlert {
public:
    // Files from this size on take long enough to open that the user is told.
    static constexpr qint64 PromptFileSize = 204800;

    // True for a file of PromptFileSize bytes or more; false for a missing one.
    bool IsOpenProjectShowPrompt(const QString& Filename) override;
    // The information panel, centred on the main form (the active window
    // while no main form is set).
    void ShowOpenPropInfo(const QString& Content) override;
    // Raises "UnKnown Error.": no progress is ever shown this way.
    void ShowOpenProgressPropInfo(const QString& AContent, int AProgress) override;
    void HideOpenPropInfo() override;
    void ShowProjectConvertAlert(const QString& AFilename) override;
    // A message box with an OK button.
    void Alert(const QString& Content) override;
};

// Start-up registration: logging into the data root's "logs" at Info with the
// process id, the installed fonts, the web-request callback, and the desktop
// factory as the project-manager factory, and the upgrade of documents of
// older versions. Safe to call more than once.
void RegisterDesktopClasses();

// The installed font families offered for text, in the font manager's order,
// without the program's own icon fonts.
QStringList GetTextFontList();
