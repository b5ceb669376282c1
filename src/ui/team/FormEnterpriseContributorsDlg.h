#pragma once
// The members of one team project: the list with its count, and for the
// project's owner adding by e-mail, removing (after asking) and renaming.
// Nobody removes or renames themself; the owner cannot be removed. Names
// and e-mails from the service are shown as plain text. An invited address
// becomes a member only when the owner adds it again after it registered;
// while an invitation waits, the owner is told so.
#include "model/team/UTeamProjectInfo.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/controls/UDialogForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TFrm_EnterpriseContributorsDlg : public TFrm_Dialog {
public:
    explicit TFrm_EnterpriseContributorsDlg(QWidget* parent = nullptr);

    const TProjectInfo& ProjectInfo() const { return FProjectInfo; }
    void SetProjectInfo(const TProjectInfo& value);
    // Loads the members; showing the dialog does it too.
    void LoadMembers();
    const QList<TEnterpriseMemberInfo>& Members() const { return FMemberList; }

    // Every loaded member list, for the open project's document.
    std::function<void(const QList<TEnterpriseMemberInfo>&)> OnMembersLoaded;
    // The program's boxes by default; tests answer in their place.
    std::function<bool(const QString& text)> AskYesNo;
    std::function<void(const QString& text)> Toast;
    // Hands a typed name on; the answer is empty once the name was taken,
    // else the refusal to show.
    using TRenameAnswer = std::function<void(const QString& refusal)>;
    using TRenameSubmit = std::function<void(const QString& name, TRenameAnswer answer)>;
    // Asks the member's new name: by default a box that says whose name it
    // is (the e-mail), takes no blank one, and stays open with what was
    // typed until submit's answer took it.
    std::function<void(const TEnterpriseMemberInfo& member, TRenameSubmit submit)> AskName;
    // Shows the recent-contacts dialog for this project; true when it
    // invited someone (the members are loaded again then).
    std::function<bool(const TProjectInfo& project, const QList<TEnterpriseMemberInfo>& members)> RunContacts;

    QListWidget* MemberList() const { return Lst_Member; }
    QLineEdit* EmailEdit() const { return Edt_Email; }
    QLabel* CountText() const { return Txt_Count; }
    QLabel* NoticeText() const { return Txt_Notice; }
    // Shown to the owner while an invitation waits: how it becomes membership.
    QLabel* InviteHintText() const { return Txt_InviteHint; }
    QPushButton* AddButton() const { return Btn_Add; }
    QPushButton* ContactsButton() const { return Btn_Contacts; }
    QPushButton* RemoveButton() const { return Btn_Remove; }
    QPushButton* RenameButton() const { return Btn_ModifyName; }

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateParts();
    void FillList(const TTeamList<TEnterpriseMemberInfo>& members);
    void UpdateCount();
    static void ShowMember(QListWidgetItem& item, const TEnterpriseMemberInfo& member);
    void MemberRenamed(const TEnterpriseMemberInfo& renamed);
    void UpdateInviteHint();
    void SelectionChanged();
    const TEnterpriseMemberInfo* SelectedMember() const;
    void AddClick();
    void RemoveClick();
    void RenameClick();
    void ContactsClick();

    TProjectInfo FProjectInfo;
    QList<TEnterpriseMemberInfo> FMemberList;
    bool FShownOnce = false;
    Rtl::TFreeNotifier FLife;

    QLabel* Txt_Count = nullptr;
    QLabel* Txt_Notice = nullptr;
    QLabel* Txt_InviteHint = nullptr;
    QWidget* Lay_Input = nullptr;
    QLineEdit* Edt_Email = nullptr;
    QPushButton* Btn_Add = nullptr;
    QPushButton* Btn_Contacts = nullptr;
    QListWidget* Lst_Member = nullptr;
    QWidget* Lay_Actions = nullptr;
    QPushButton* Btn_Remove = nullptr;
    QPushButton* Btn_ModifyName = nullptr;
    QPushButton* Btn_Close = nullptr;
};
