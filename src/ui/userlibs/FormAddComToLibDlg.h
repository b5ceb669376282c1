#pragma once
// Asks for the name of a new library entry and the library it goes to: one
// of the user's own shown libraries, or, when the user owns none, the name
// of a new library.
#include "ui/controls/UDialogForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TVellUserLibGroup;

class TFrm_AddComToLibDlg : public TFrm_Dialog {
public:
    explicit TFrm_AddComToLibDlg(QWidget* parent = nullptr);

    // Fills the library choice with the shown libraries that userEmail owns,
    // preselecting the one chosen last.
    void SetUserLibGroup(const TVellUserLibGroup& group, const QString& userEmail);
    void SetComName(const QString& name);

    QString UserLibID() const;
    bool IsNewLibrary() const;
    QString NewLibName() const;
    QString ComName() const;

    QLineEdit* Edt_Name = nullptr;
    QComboBox* Combo_UserLibs = nullptr;
    QLineEdit* Edt_AddUserLibName = nullptr;
    QLabel* Pop_Prompt = nullptr;

    // OK is taken only while it is enabled.

    void done(int result) override;

private:
    void CheckInput();
};
