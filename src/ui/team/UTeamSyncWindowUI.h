#pragma once
// What a team synchronisation shows in the program: the sync dialog, the
// overlay over the main window while the service works, toasts and message
// boxes.
#include "model/team/UTeamProjectSync.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class TFullScreenAlertWindow;
class TFrm_EnterpriseSyncDlg;

class TTeamSyncWindowUI : public ITeamSyncUI {
public:
    explicit TTeamSyncWindowUI(QWidget* window);
    ~TTeamSyncWindowUI() override;

    bool AskPush(const QString& projectName, QString& comments) override;
    bool AskSync(const TSyncCheckInfo& info, const QString& projectName, bool& keepMine, QString& comments) override;
    bool AskYesNo(const QString& text) override;
    void ShowProgress(const QString& text) override;
    // The overlay's stop button.
    void OfferCancel(std::function<void()> cancel) override;
    void HideProgress() override;
    void Toast(const QString& text) override;
    void Alert(const QString& text) override;
    // A box with a check box to stop it; the choice is kept in the options.
    void ExplainHolding(bool held) override;

private:
    int ShowDialog(TFrm_EnterpriseSyncDlg& dialog);

    QPointer<QWidget> FWindow;
    std::unique_ptr<TFullScreenAlertWindow> FOverlay;
    bool FDialogOpen = false;
};
