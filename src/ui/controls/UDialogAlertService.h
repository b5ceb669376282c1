#pragma once
// The program's alert service: each request is shown as its modal dialog,
// which is freed before the answer returns.
#include "base/utils/UAlertService.h"

class TDialogAlertService : public IAlertService {
public:
    int ShowMessage(const TAlertMessageRequest& request) override;
    void ShowLink(const TAlertLinkRequest& request) override;
    TAlertInputAnswer ShowInput(const TAlertInputRequest& request) override;
    TPromptAgainAnswer ShowPromptAgain(const TPromptAgainRequest& request) override;
    // Over the main window, else the active one; without any window (an open
    // from the command line before the window shows) there is nothing to
    // centre on and the work goes on without the notice.
    void ShowPopInfo(const QString& text) override;
    void HidePopInfo() override;
};
