#pragma once
// A message box with a "don't ask again" check box and an optional help link.
#include "ui/controls/UDialogForm.h"

class QCheckBox;
class QLabel;

class TFrm_PromptAgain : public TFrm_Dialog {
public:
    explicit TFrm_PromptAgain(QWidget* parent = nullptr);

    // Chooses the buttons and puts a fresh, unticked check box in the button
    // row; ticking it clears IsPromptAgain, unticking sets it.
    void ConfigDlg(TDialogButtonTypes buttonTypes);

    QString HelpUrl() const { return FHelpUrl; }
    void SetHelpUrl(const QString& value) { FHelpUrl = value; }
    QString HelpText() const { return FHelpText; }
    // The help row shows only with a text.
    void SetHelpText(const QString& value);
    // Opens the help address (web and mail addresses only).
    void HelpClick();
    QCheckBox* CheckBox() const { return FCheckBox; }

    bool IsPromptAgain = true;

    QLabel* Text1 = nullptr;
    QWidget* Lay_Help = nullptr;
    QLabel* Img_help = nullptr;
    QLabel* Lab_Help = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    QString FHelpUrl;
    QString FHelpText;
    QCheckBox* FCheckBox = nullptr;
};
