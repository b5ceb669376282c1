#pragma once
// The error-report dialog: shown when an exception escaped an operation. The
// user may describe what they did and send it, with the error and where it
// was thrown, to the service; closing the dialog sends nothing.
#include "ui/controls/UDialogForm.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrm_ErrorFeedback : public TFrm_Dialog {
public:
    static constexpr int MaxScriptLength = 512;

    explicit TFrm_ErrorFeedback(QWidget* parent = nullptr);

    // The error's message; the stack of the last exception is taken with it.
    void SetErrorStr(const QString& value);
    const QString& ErrorStr() const { return FErrorStr; }
    // The text posted in the "error" field.
    QString ErrorText() const;
    // Posts the report; the dialog closes once the service took it. It stays
    // open with the user's text when the report could not be sent, was
    // refused, or the reply was not the service's, and says why.
    void Submit();

    QLabel* Lab_Prompt = nullptr;
    QLabel* Lab_ErrorScript = nullptr;
    QPlainTextEdit* Mem_ErrorScript = nullptr;
    QLabel* Lab_Support = nullptr;
    QPushButton* Btn_Submit = nullptr;

private:
    void KeepScriptShort();
    void Replied(bool sent, const QString& message);

    QString FErrorStr;
    QString FStackText;
    // Dropped with the dialog: a reply arriving later finds nobody.
    std::shared_ptr<int> FLife = std::make_shared<int>(0);
};
