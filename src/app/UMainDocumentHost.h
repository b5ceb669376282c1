#pragma once
// What the window's helpers need of the open document: the project manager
// holding it (null while none is open), and the caption that names it.
class TProjectManager;
class QString;

class IMainDocumentHost {
public:
    virtual ~IMainDocumentHost() = default;
    virtual TProjectManager* ProjectManager() const = 0;
    // Opens a template or an example as a project of its own, without a file.
    virtual void OpenTemplateAsNewProject(const QString& fileName) = 0;
    // The document's name or modified state changed outside a save.
    virtual void UpdateCaption() = 0;
};
