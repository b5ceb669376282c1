/*
 * Turns each request into a modal box, runs it and returns the answer as plain data. Message and
 * link boxes live on the stack. Input and ask-again boxes are children of the main window, so they
 * are held through global guarded pointers and checked again after exec, since the window may have
 * taken them along. Pop-up notes are passed on to TPopInfo and do not wait.
 */
#include "ui/controls/UDialogAlertService.h"

#include "ui/controls/FormAlert.h"
#include "ui/controls/FormConfirmDlg.h"
#include "ui/controls/FormMemStrInput.h"
#include "ui/controls/FormPromptAgain.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UPopInfo.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UMessageID.h"

#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

// The input and ask-again boxes of the call under way; a box still held when
// the next call starts is freed first.
QPointer<TFrm_Input> GInputDialog;
// Separate from the input box, so starting one kind does not free the other.
QPointer<TFrm_PromptAgain> GPromptAgainDialog;

// Holds a box for the length of one call. The main window is its parent, so
// the box may already be gone when the call ends.
template <class TDialog>
class THeldDialog {
public:
    explicit THeldDialog(QPointer<TDialog>& held) : FHeld(held)
    {
        // Deleting null is harmless, so no test is needed when nothing was left over.
        delete FHeld.data();
        FHeld = new TDialog(MainForm());
    }
    // Does nothing more if the parent has already deleted the box, as the guarded pointer is null
    // by then.
    ~THeldDialog() { delete FHeld.data(); }
    TDialog* operator->() const { return FHeld.data(); }
    // Needs a live box; it is used right after construction, before exec.
    TDialog& operator*() const { return *FHeld; }

private:
    QPointer<TDialog>& FHeld;
};

// Fills the box for one of two uses: free text, or typing a given word to confirm. The title set
// first is a default that a caption replaces.
void PrepareInput(TFrm_Input& dialog, const TAlertInputRequest& request)
{
    dialog.SetTitle(MessageText(TVellMessageID::msgPleaseInput));
    if (!request.ConfirmByTyping) {
        dialog.SetIsMultiLine(request.IsMultiLine);
        dialog.SetText(request.Text);
        if (!request.LabelText.isEmpty()) {
            dialog.SetLabelText(request.LabelText);
            // A label needs more room, so the height is fixed at 300 while the width is kept.
            dialog.resize(dialog.width(), 300);
        }
        if (!request.Caption.isEmpty())
            dialog.SetTitle(request.Caption);
        return;
    }
    // The explanation stands above the edit, whole; the edit starts empty
    // and shows the word to type.
    dialog.SetIsMultiLine(false);
    dialog.SetText(QString());
    // The line break goes in only when both parts have text, so a single part gets no blank line.
    const QString explanation = request.LabelText.isEmpty() || request.Text.isEmpty()
                                    ? request.LabelText + request.Text
                                    : request.LabelText + QLatin1Char('\n') + request.Text;
    // Comes before the sizing, which needs the height it returns: 60 for the explanation gives 210
    // + 60 = 270.
    const int height = dialog.SetExplanation(explanation);
    dialog.Edit->setPlaceholderText(request.ResultText);
    dialog.SetClientSize(0, 210 + height);
    // Nothing has been typed yet, so the box opens with OK disabled.
    dialog.ButtonOK()->setEnabled(false);
    dialog.SetResultText(request.ResultText);
    dialog.SetTitle(request.Caption.isEmpty() ? MessageText(TVellMessageID::msgPrompt) : request.Caption);
}

} // namespace

int TDialogAlertService::ShowMessage(const TAlertMessageRequest& request)
{
    TFrm_ConfirmDlg dialog;
    // Zero keeps the dialog's own size in that direction; width and height are handled apart, so
    // one can be given without the other.
    if (request.Width != 0)
        dialog.resize(request.Width, dialog.height());
    if (request.Height != 0)
        dialog.resize(dialog.width(), request.Height);
    dialog.ConfigDlg(request.Buttons, request.Text, request.Title);
    return dialog.exec();
}

void TDialogAlertService::ShowLink(const TAlertLinkRequest& request)
{
    TFrmAlert dialog;
    // The one button is OK, so there is no result to return.
    dialog.ConfigDlg({TDialogButtonType::BtOk}, request.Text, request.Title, request.LinkText, request.LinkURL);
    dialog.exec();
}

TAlertInputAnswer TDialogAlertService::ShowInput(const TAlertInputRequest& request)
{
    THeldDialog dialog(GInputDialog);
    PrepareInput(*dialog, request);
    TAlertInputAnswer answer;
    answer.ModalResult = dialog->exec();
    // Text is read while the box is still held, as it is freed on return. If the box died during
    // exec, the text stays empty and the modal result is still returned.
    if (GInputDialog)
        answer.Text = dialog->Text();
    return answer;
}

TPromptAgainAnswer TDialogAlertService::ShowPromptAgain(const TPromptAgainRequest& request)
{
    THeldDialog dialog(GPromptAgainDialog);
    dialog->Text1->setText(request.Text);
    dialog->SetHelpText(request.HelpText);
    dialog->SetHelpUrl(request.HelpURL);
    dialog->IsPromptAgain = request.PromptAgain;
    dialog->ConfigDlg(request.Buttons);
    // An empty title leaves the dialog's own in place.
    if (!request.Title.isEmpty())
        dialog->SetTitle(request.Title);
    TPromptAgainAnswer answer;
    answer.ModalResult = dialog->exec();
    // If the box is gone, the choice the caller came with is returned unchanged.
    answer.PromptAgain = GPromptAgainDialog ? dialog->IsPromptAgain : request.PromptAgain;
    return answer;
}

void TDialogAlertService::ShowPopInfo(const QString& text)
{
    // The main window comes first, then the active one; with neither, the note is dropped
    // silently.
    QWidget* form = MainForm();
    if (!form)
        form = GetActiveOrMainForm();
    if (form)
        TPopInfo::ShowPopInfo(form, text, QString());
}

void TDialogAlertService::HidePopInfo()
{
    TPopInfo::ReleaseSelf();
}
