#pragma once
// Inviting members of a team project from the user's recent contacts: the
// contacts who are no members yet, each with a check box; "Invite" sends
// the checked ones at once and ends the dialog with OK when every one was
// added. A failed invitation keeps its row and the dialog open.
#include "model/team/UTeamProjectInfo.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/controls/UDialogForm.h"

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class TFrm_EnterpriseAddContributorDlg : public TFrm_Dialog {
public:
    explicit TFrm_EnterpriseAddContributorDlg(QWidget* parent = nullptr);

    void SetProjectID(const QString& syncID) { FProjectID = syncID; }
    // The project's members as the members dialog has them: left out here.
    void SetMembers(const QList<TEnterpriseMemberInfo>& members) { FMembers = members; }
    // Asks for the recent contacts; showing the dialog does it too.
    void LoadContacts();
    void Invite();

    // The program's toast by default; tests answer in its place.
    std::function<void(const QString& text)> Toast;

    QListWidget* ContactList() const { return Lst_Contacts; }
    QLabel* EmptyHint() const { return Txt_Empty; }
    QPushButton* InviteButton() const { return Btn_Invite; }

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateParts();
    void Fill(const TTeamList<TEnterpriseMemberInfo>& contacts);
    void Invited(const QString& email);
    void UpdateState();

    QString FProjectID;
    QList<TEnterpriseMemberInfo> FMembers;
    int FAddCount = 0;
    bool FShownOnce = false;
    Rtl::TFreeNotifier FLife;

    QListWidget* Lst_Contacts = nullptr;
    QLabel* Txt_Empty = nullptr;
    QPushButton* Btn_Invite = nullptr;
    QPushButton* Btn_Close = nullptr;
};
