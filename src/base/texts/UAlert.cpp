/*
 * Puts each question to the installed alert service and leaves the answer in the shared
 * ModalResult. The plain message boxes first store in CloseResult what a cancel counts as, then go
 * through DoShowAlert, which uses that value up. The input and ask-again boxes fill a request and
 * call the service directly, so CloseResult plays no part in them. Both fields are static, so
 * ModalResult has to be read before another box overwrites it.
 */
#include "base/texts/UAlert.h"

#include "base/core/TextCoding.h"
#include "base/utils/UAlertService.h"
#include "base/texts/UMessageID.h"

int TAlert::ModalResult = mrNone;
int TAlert::CloseResult = 0;

// Looks the default title up at each call, so it follows a language switch.
QString TAlert::TitleOrPrompt(const QString& title)
{
    return title.isEmpty() ? MessageText(TVellMessageID::msgPrompt) : title;
}

int TAlert::DoShowAlert(TDialogButtonTypes type, const QString& text, const QString& title, int width, int height)
{
    const int closeResult = CloseResult;
    // Reset before showing, so that a box opened while this one waits does
    // not inherit the mapping.
    CloseResult = 0;
    int result = AlertService().ShowMessage({type, text, title, width, height});
    // Only a cancel is mapped: after YesNo stored mrNo, Escape comes back as mrNo, while a click
    // on Yes stays mrYes.
    if (result == mrCancel && closeResult != 0)
        result = closeResult;
    // Written after the wait, so the answer of a box opened meanwhile does not replace this one's.
    ModalResult = result;
    return ModalResult;
}

int TAlert::YesNo(const QString& text, const QString& title, int width, int height)
{
    CloseResult = mrNo;
    return DoShowAlert({TDialogButtonType::BtYes, TDialogButtonType::BtNo}, text, TitleOrPrompt(title), width, height);
}

int TAlert::YesNoCanel(const QString& text, const QString& title)
{
    // Maps a cancel to itself; the assignment still replaces a value left in the shared field.
    CloseResult = mrCancel;
    return DoShowAlert({TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel}, text,
                       TitleOrPrompt(title), 0, 0);
}

int TAlert::Ok(const QString& text, const QString& title, int width, int height)
{
    CloseResult = mrOk;
    return DoShowAlert({TDialogButtonType::BtOk}, text, TitleOrPrompt(title), width, height);
}

void TAlert::Ok(const QString& text, const QString& linkText, const QString& linkURL, const QString& title)
{
    AlertService().ShowLink({text, linkText, linkURL, TitleOrPrompt(title)});
}

int TAlert::OkCanel(const QString& text, const QString& title)
{
    CloseResult = mrCancel;
    return DoShowAlert({TDialogButtonType::BtOk, TDialogButtonType::BtCancel}, text, TitleOrPrompt(title), 0, 0);
}

QString TAlert::InputFreeText(bool isMultiLine, const QString& text, const QString& labelText, const QString& caption)
{
    TAlertInputRequest request;
    request.IsMultiLine = isMultiLine;
    request.Text = text;
    request.LabelText = labelText;
    request.Caption = caption;
    const TAlertInputAnswer answer = AlertService().ShowInput(request);
    ModalResult = answer.ModalResult;
    return answer.Text;
}

QString TAlert::InputText(const QString& text, const QString& labelText, const QString& resultText,
                          const QString& caption)
{
    TAlertInputRequest request;
    request.Text = text;
    request.LabelText = labelText;
    request.ConfirmByTyping = true;
    request.ResultText = resultText;
    request.Caption = caption;
    const TAlertInputAnswer answer = AlertService().ShowInput(request);
    ModalResult = answer.ModalResult;
    // An empty return can mean a refusal or an empty text; ModalResult tells them apart.
    return ModalResult == mrOk ? answer.Text : QString();
}

bool TAlert::CheckInput(const QString& text, const QString& labelText, const QString& resultText,
                        const QString& caption)
{
    // Every caller asks with the default title.
    const QString typed = InputText(text, labelText, resultText, QString());
    // InputText has just set ModalResult. Testing it keeps the empty text of a cancelled box from
    // matching an empty resultText. Both sides are trimmed and lower-cased, so "DELETE" matches
    // "Delete".
    return (ModalResult == mrOk || ModalResult == mrYes) &&
           TrimControls(typed).toLower() == TrimControls(resultText).toLower();
}

int TAlert::PromptAgain(TDialogButtonTypes dlgBtnTypes, const QString& text, bool& promptAgain,
                        const QString& helpText, const QString& helpURL, const QString& title)
{
    TPromptAgainRequest request;
    request.Buttons = dlgBtnTypes;
    request.Text = text;
    request.PromptAgain = promptAgain;
    request.HelpText = helpText;
    request.HelpURL = helpURL;
    request.Title = TitleOrPrompt(title);
    const TPromptAgainAnswer answer = AlertService().ShowPromptAgain(request);
    ModalResult = answer.ModalResult;
    // Written back whichever button closed the box, so the caller's flag can change on a cancel
    // too.
    promptAgain = answer.PromptAgain;
    return ModalResult;
}
