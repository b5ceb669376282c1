#pragma once
// What the phone preview needs of the open project, so that the preview does
// not reach into the main window: its saved file, ID, name, kind, and a save
// when it has unsaved changes.
#include <QString>

#include <memory>

class TProjectManager;

class IPreviewProject {
public:
    virtual ~IPreviewProject() = default;
    virtual QString ProjectFile() const = 0;
    virtual QString ProjectID() const = 0;
    virtual QString ProjectName() const = 0;
    virtual bool IsTeamProject() const = 0;
    // Saves unsaved changes; false when the save was refused or failed.
    virtual bool SaveIfNeeded() = 0;
};

// The open project of a project manager (which must outlive it).
class TPreviewProjectOfManager : public IPreviewProject {
public:
    explicit TPreviewProjectOfManager(TProjectManager& manager) : FManager(manager) {}
    QString ProjectFile() const override;
    QString ProjectID() const override;
    QString ProjectName() const override;
    bool IsTeamProject() const override;
    bool SaveIfNeeded() override;

private:
    TProjectManager& FManager;
};
