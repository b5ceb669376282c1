#pragma once
// The main window's template commands: the example browser of the start
// page, a new page from a page template, and the upload of the open project
// as a template or an example project.
#include "model/templates/UTemplateTypes.h"

class QString;
class QWidget;
class TProjectManager;
struct TTemplateUploadOptions;
class IMainDocumentHost;
class IMainDialogHost;

class TMainTemplateCommands {
public:
    TMainTemplateCommands(QWidget& window, IMainDocumentHost& document, IMainDialogHost& dialogs)
        : FWindow(window), FDocument(document), FDialogs(dialogs)
    {
    }

    // The chosen example opens as a new, unsaved project.
    void ShowExamples();
    // The template's pages are added to the open project (one undo step);
    // true when pages were added.
    bool NewPageFromTemplate();
    // Packs the saved project and sends it to the catalogue.
    void UploadProject(TVellTemplateType type);
    // The service may offer another user other templates: the categories,
    // project templates and examples are asked for again, and what was
    // still running for the last user is dropped.
    void LoginStateChanged();

private:
    bool AskUploadOptions(TProjectManager& manager, TVellTemplateType type, TTemplateUploadOptions& options);
    void SendPackage(TProjectManager& manager, const TTemplateUploadOptions& options);
    static void UploadAnswered(const QString& zipPath, const QString& url, bool pending, const TCallbackInfo& info);

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainDialogHost& FDialogs;
};
