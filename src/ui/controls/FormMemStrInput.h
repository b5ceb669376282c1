#pragma once
// The text input box: one line or several, with an optional label above. With
// a result text, OK is enabled only once the user has typed that text (in any
// letter case), which is how destructive actions ask for confirmation.
#include "ui/controls/UDialogForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TFrm_Input : public TFrm_Dialog {
public:
    static constexpr int MaxMemoLength = 5120;

    explicit TFrm_Input(QWidget* parent = nullptr);

    bool IsMultiLine() const { return FIsMultiLine; }
    // Shows the memo or the edit, and gives it the focus.
    void SetIsMultiLine(bool value);
    QString Text() const;
    void SetText(const QString& value);
    // Shows the label, one 20-pixel line per line of the text.
    void SetLabelText(const QString& value);
    // A longer explanation above the edit, wrapped to the dialog's width and
    // shown whole; returns the height it takes.
    int SetExplanation(const QString& value);
    QString ResultText() const { return FResultText; }
    void SetResultText(const QString& value);

    QPlainTextEdit* Memo = nullptr;
    QLineEdit* Edit = nullptr;
    QLabel* Text1 = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    void EditChanged();
    void LimitMemo();

    bool FIsMultiLine = true;
    QString FResultText;
};
