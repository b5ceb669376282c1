/*
 * Runs a dialog with two forms: a choice among existing libraries, or a box for the name of a new
 * one. SetUserLibGroup decides between them, and whether the name box is hidden is the only record
 * of that decision. Each edit goes through CheckInput, which enables OK, and done relies on the
 * button's state. Before SetUserLibGroup is called the choice is empty, so OK stays off.
 */
#include "ui/userlibs/FormAddComToLibDlg.h"

#include "base/core/TextCoding.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "ui/userlibs/UUserLibNameCheck.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_AddComToLibDlg::TFrm_AddComToLibDlg(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Frm_AddComToLibDlg"));
    auto* form = new QFormLayout(ClientArea());
    Edt_Name = new QLineEdit(ClientArea());
    Edt_Name->setObjectName(QStringLiteral("Edt_Name"));
    Edt_Name->setMaxLength(50);
    Combo_UserLibs = new QComboBox(ClientArea());
    Combo_UserLibs->setObjectName(QStringLiteral("Combo_UserLibs"));
    Combo_UserLibs->setMaxVisibleItems(5);
    Edt_AddUserLibName = new QLineEdit(ClientArea());
    Edt_AddUserLibName->setObjectName(QStringLiteral("Edt_AddUserLibName"));
    Edt_AddUserLibName->setMaxLength(50);
    Edt_AddUserLibName->hide();
    Pop_Prompt = TUserLibNameCheck::MakeHint(ClientArea());
    auto* target = new QWidget(ClientArea());
    auto* targetColumn = new QVBoxLayout(target);
    targetColumn->setContentsMargins(0, 0, 0, 0);
    targetColumn->addWidget(Combo_UserLibs);
    targetColumn->addWidget(Edt_AddUserLibName);
    targetColumn->addWidget(Pop_Prompt);
    form->addRow(MessageText(TVellMessageID::msgUserLibName), Edt_Name);
    form->addRow(MessageText(TVellMessageID::msgUserLibLibraryName), target);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserLibAddToLibrary));
    SetClientSize(400, 200);
    connect(Edt_Name, &QLineEdit::textChanged, this, [this] { CheckInput(); });
    connect(Edt_AddUserLibName, &QLineEdit::textChanged, this, [this] { CheckInput(); });
    connect(Combo_UserLibs, &QComboBox::currentIndexChanged, this, [this] { CheckInput(); });
    // Nothing has changed yet to send a signal, so OK gets its first state here.
    CheckInput();
}

void TFrm_AddComToLibDlg::SetUserLibGroup(const TVellUserLibGroup& group, const QString& userEmail)
{
    Combo_UserLibs->clear();
    // The ID travels as the item's data, which UserLibID reads back, so libraries of the same name
    // stay apart.
    for (TVellUserLib* lib : group.ShowUserLibList())
        if (lib->CheckPermission(userEmail))
            Combo_UserLibs->addItem(lib->Info.Name, lib->Info.ID);
    const bool owns = Combo_UserLibs->count() > 0;
    Combo_UserLibs->setVisible(owns);
    Edt_AddUserLibName->setVisible(!owns);
    if (owns) {
        // findData gives -1 when the library chosen last is not in the list; the first one is
        // taken then.
        const int last = Combo_UserLibs->findData(AppOption()->UserLibAddComLibGuid);
        Combo_UserLibs->setCurrentIndex(last >= 0 ? last : 0);
    }
    // Filling the choice ran the check while the old form was still in force, and switching the
    // boxes sends no signal, so the result is worked out again.
    CheckInput();
}

void TFrm_AddComToLibDlg::SetComName(const QString& name)
{
    Edt_Name->setText(name);
    Edt_Name->selectAll();
    Edt_Name->setFocus();
}

// Empty for a new library, which has no ID yet.
QString TFrm_AddComToLibDlg::UserLibID() const
{
    return IsNewLibrary() ? QString() : Combo_UserLibs->currentData().toString();
}

bool TFrm_AddComToLibDlg::IsNewLibrary() const
{
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // dialog is not on screen, and the answer would be wrong before it opens.
    return !Edt_AddUserLibName->isHidden();
}

QString TFrm_AddComToLibDlg::NewLibName() const
{
    return TrimControls(Edt_AddUserLibName->text());
}

QString TFrm_AddComToLibDlg::ComName() const
{
    return TrimControls(Edt_Name->text());
}

void TFrm_AddComToLibDlg::CheckInput()
{
    bool ok = !ComName().isEmpty();
    if (IsNewLibrary()) {
        const bool valid = TUserLibNameCheck::IsValid(Edt_AddUserLibName->text());
        // An empty name keeps OK off but brings no hint, so the user is not warned before typing
        // anything.
        TUserLibNameCheck::ShowHint(Pop_Prompt, !valid && !NewLibName().isEmpty());
        ok = ok && valid;
    } else {
        Pop_Prompt->hide();
        ok = ok && Combo_UserLibs->currentIndex() >= 0;
    }
    if (ButtonOK())
        ButtonOK()->setEnabled(ok);
}

void TFrm_AddComToLibDlg::done(int result)
{
    if (result == mrOk) {
        // The dialog can be closed with mrOk by other ways than the button; returning here leaves
        // it open until the input is complete.
        if (ButtonOK() && !ButtonOK()->isEnabled())
            return;
        // Remembered on OK only, for the preselection next time. A new library stores an empty ID.
        AppOption()->UserLibAddComLibGuid = UserLibID();
    }
    TFrm_Dialog::done(result);
}
