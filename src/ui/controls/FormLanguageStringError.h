#pragma once
// The form that lists the texts a language lacks, and the dialogs of the
// language manager as the program shows them.
#include "base/texts/UVellLanguage.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmLanguageStringError : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLanguageStringError(QWidget* parent = nullptr);

    // One missing key per line; shown when the form is.
    void SetErrorText(const QString& text) { FErrorText = text; }
    const QString& ErrorText() const { return FErrorText; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FillMemo();

    QString FErrorText;
    QLabel* Lab_Title = nullptr;
    QPlainTextEdit* Memo_Error = nullptr;
    QPushButton* Btn_Ok = nullptr;
};

// Shows the language manager's dialogs modally.
class TLanguageUi : public ILanguageUi {
public:
    void ShowMissingTexts(const QString& text) override;
    void ShowMessage(const QString& text) override;
};
