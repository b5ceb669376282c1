#pragma once
// What the synchronisation needs from the window that holds the open
// project, and how it talks to the user, so that the model needs no widgets.
#include <QString>

class TCloudProjectSyncManager;
enum class TSyncTrigger : quint8;
enum class TCloudCheckedState : quint8;

class ICloudSyncHost {
public:
    virtual ~ICloudSyncHost() = default;
    virtual bool HasProject() const = 0;
    virtual QString FileName() const = 0;
    virtual QString ProjectName() const = 0;
    virtual QString ProjectID() const = 0;
    virtual QString Platform() const = 0;
    virtual bool IsDemo() const = 0;
    // Writes the page being edited back and saves the project when it needs
    // it, asking to save a new one first (not at opening). False: no run.
    virtual bool SaveForSync(TSyncTrigger trigger) = 0;
    // Reads the project again after a merge replaced its file.
    virtual bool ReloadProject() = 0;
    virtual bool PromptSyncWithOpen() const = 0;
    virtual bool PromptSyncWithClose() const = 0;
    virtual void SetPromptSyncWithClose(bool value) = 0;
    // The service refused the login (not the network): the user is logged out.
    virtual void CredentialsRefused() = 0;
};

// The progress dialog as the manager drives it.
class ICloudProgressView {
public:
    virtual ~ICloudProgressView() = default;
    virtual void OnProgress(int percent) = 0;
    virtual void Complete() = 0;
    virtual void Failed() = 0;
    // Ends the dialog (a failure closes it, publishing closes it at the end).
    virtual void CloseView() = 0;
};

class ICloudSyncDisplay {
public:
    virtual ~ICloudSyncDisplay() = default;
    virtual void ShowMessage(const QString& text) = 0;
    // Yes/No; promptAgain (may be null) is the "ask again" check box.
    virtual bool Ask(const QString& text, bool* promptAgain) = 0;
    virtual void ShowWait(bool visible) = 0;
    // Shows the progress dialog for the decision, modally; returns when it closed.
    virtual void ShowProgress(TCloudProjectSyncManager& manager, TCloudCheckedState state) = 0;
};
