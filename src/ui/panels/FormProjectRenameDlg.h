#pragma once
// Asks for a new name of a team project. OK is enabled only for a name
// that is not empty and can serve as a file name; a refused name is
// explained beside the edit box.
#include "ui/controls/UDialogForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_ProjectRenameDlg : public TFrm_Dialog {
public:
    static constexpr int MaxNameLength = 60;

    explicit TFrm_ProjectRenameDlg(QWidget* owner);

    // The name trimmed of blanks and control characters.
    QString ProjectTilte() const;
    // Puts the current name into the box and focuses it.
    void SetProjectTilte(const QString& value);
    // Re-checks the typed name: enables OK and shows or hides the hint.
    void ValidateName();

    QLabel* Txt_InputHint = nullptr;
    QLineEdit* Edt_ProjectTitle = nullptr;
    QLabel* Lab_Prompt = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void LoadLanguageTexts() override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Btn_OKClick();
};
