#pragma once
// The program's alert service: each request is shown as its modal dialog,
// which is freed before the answer returns.
#include "Libs/QxComs/UAlertService.h"

class TDialogAlertService : public IAlertService {
public:
    int ShowMessage(const TAlertMessageRequest& request) override;
    void ShowLink(const TAlertLinkRequest& request) override;
    TAlertInputAnswer ShowInput(const TAlertInputRequest& request) override;
    TPromptAgainAnswer ShowPromptAgain(const TPromptAgainRequest& request) override;
};
