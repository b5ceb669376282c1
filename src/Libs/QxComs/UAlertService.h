#pragma once
// The one place where message and input boxes are shown. TAlert asks the
// current service; the program's service shows the real dialogs modally, and
// tests install one that answers from a script without showing anything.
#include "Libs/QxComs/UDialogFormBase.h"

#include <QString>

struct TAlertMessageRequest {
    TDialogButtonTypes Buttons;
    QString Text;
    QString Title;
    // Window size in pixels; 0 keeps the box's own.
    int Width = 0;
    int Height = 0;
};

struct TAlertLinkRequest {
    QString Text;
    QString LinkText;
    QString LinkURL;
    QString Title;
};

struct TAlertInputRequest {
    bool IsMultiLine = false;
    QString Text;
    QString LabelText;
    // One line whose OK button is enabled only while the typed text equals
    // ResultText (in any letter case); never with an empty ResultText.
    bool ConfirmByTyping = false;
    QString ResultText;
    // Not empty: the box's title.
    QString Caption;
};

struct TAlertInputAnswer {
    int ModalResult = mrNone;
    // What the user left in the box, whatever the answer.
    QString Text;
};

struct TPromptAgainRequest {
    TDialogButtonTypes Buttons;
    QString Text;
    bool PromptAgain = true;
    QString HelpText;
    QString HelpURL;
    QString Title;
};

struct TPromptAgainAnswer {
    int ModalResult = mrNone;
    bool PromptAgain = true;
};

class IAlertService {
public:
    virtual ~IAlertService() = default;
    // The answer of a message box as the box gave it (Cancel for its close
    // button and Escape).
    virtual int ShowMessage(const TAlertMessageRequest& request) = 0;
    virtual void ShowLink(const TAlertLinkRequest& request) = 0;
    virtual TAlertInputAnswer ShowInput(const TAlertInputRequest& request) = 0;
    virtual TPromptAgainAnswer ShowPromptAgain(const TPromptAgainRequest& request) = 0;
};

// The current service: the dialogs, unless a test installed another.
IAlertService& AlertService();
// Installs a service the caller keeps alive; nullptr restores the dialogs.
void SetAlertService(IAlertService* service);
