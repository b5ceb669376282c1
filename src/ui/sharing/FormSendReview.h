#pragma once
// Sends a notice that a published prototype changed to the people who review
// it, through the notify procedure of cloud publishing.
#include "ui/controls/UDialogForm.h"
#include "ui/sharing/UPublishTypes.h"

class QPlainTextEdit;
class QPushButton;

class TFormSendReview : public TFrm_Dialog {
public:
    explicit TFormSendReview(QWidget* parent = nullptr);

    TReviewProjectInfo Project;
    TContributorsProc ContributorsProc;
    TNotifyReviewProc NotifyProc;
    TPublishMessages Messages = TPublishMessages::Program();

    // Fills the message and asks for the addresses (done when shown).
    void Prepare();
    void Send();
    // The valid addresses among the box's lines, joined by ",".
    QString Addresses() const;
    QPlainTextEdit* MessageBox() const { return Memo_Msg; }
    QPlainTextEdit* EmailBox() const { return Memo_Email; }
    QPushButton* SendButton() const { return Btn_Send; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* Memo_Msg = nullptr;
    QPlainTextEdit* Memo_Email = nullptr;
    QPushButton* Btn_Send = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    bool FPrepared = false;
};
