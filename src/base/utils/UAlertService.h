#pragma once
// The one place where message and input boxes are shown. TAlert asks the
// current service. The widget library implements it with the real dialogs and
// the program installs that at start; tests install one that answers from a
// script without showing anything. Declared here, below the widgets, so that
// the document's code can ask the user without depending on them.
#include "base/utils/UDialogTypes.h"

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
    // A notice that needs no answer, shown over the main window while a long
    // piece of work keeps the user waiting, until HidePopInfo.
    virtual void ShowPopInfo(const QString& text) {}
    virtual void HidePopInfo() {}
};

// The installed service. Without one (a program or test that installed
// none), every box is logged and answers Cancel, so that nothing goes ahead
// that the user did not agree to.
IAlertService& AlertService();
// Installs a service the caller keeps alive; nullptr uninstalls it.
void SetAlertService(IAlertService* service);
