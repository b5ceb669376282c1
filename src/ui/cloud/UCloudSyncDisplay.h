#pragma once
// The desktop face of the personal-cloud synchronisation: alerts, the
// close-time question, the wait overlay and the progress dialog.
#include "model/cloud/UCloudSyncHost.h"

#include <QPointer>
#include <QWidget>

class TForm_CloudProgress;

class TCloudSyncDisplay : public ICloudSyncDisplay {
public:
    explicit TCloudSyncDisplay(QWidget* mainForm) : FMainForm(mainForm) {}

    void ShowMessage(const QString& text) override;
    bool Ask(const QString& text, bool* promptAgain) override;
    void ShowWait(bool visible) override;
    void ShowProgress(TCloudProjectSyncManager& manager, TCloudCheckedState state) override;

    // The dialog while it is shown (tests look at it).
    TForm_CloudProgress* ProgressForm() const { return FProgressForm; }

private:
    QPointer<QWidget> FMainForm;
    QPointer<QWidget> FWaitPanel;
    TForm_CloudProgress* FProgressForm = nullptr;
};
