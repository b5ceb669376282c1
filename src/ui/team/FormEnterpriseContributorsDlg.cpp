/*
 * Shows a project's members and lets the owner add, remove and rename them through the service.
 * Row i of Lst_Member stands for FMemberList[i], so a change to one has to be made to the other.
 * Loading replaces both whole, an add reloads, and a removal or rename edits the one entry after
 * the service has agreed. The action buttons are enabled from the selected member, and their click
 * handlers read that state as permission. Questions, toasts and inner dialogs run through
 * replaceable function members set in the constructor.
 */
#include "ui/team/FormEnterpriseContributorsDlg.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/USyncManager.h"
#include "model/team/UTeamManager.h"
#include "model/team/UTeamTypes.h"
#include "ui/controls/UToast.h"
#include "ui/team/FormEnterpriseAddContributorDlg.h"

#include <QDialogButtonBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The member's placeholder picture: a circle of the member's colour with
// the first letter of the name.
QIcon AvatarIcon(const QString& name)
{
    const TMemberAvatar avatar = GetMemberAvatarInfo(name);
    QPixmap picture(36, 36);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(avatar.Color));
    painter.drawEllipse(picture.rect());
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, avatar.Letter);
    return QIcon(picture);
}

// A blank name falls back to the e-mail, so the row and the removal question still say who is
// meant.
QString ShownName(const TEnterpriseMemberInfo& member)
{
    const QString name = member.FName.trimmed();
    return name.isEmpty() ? member.FEmail.trimmed() : name;
}

bool IsSelf(const TEnterpriseMemberInfo& member)
{
    // With no address known for the current user nobody counts as self, not even a member whose
    // e-mail is blank.
    const QString self = TVellNodeEnvironment::CurrentUser().Email;
    return !self.isEmpty() && member.FEmail.compare(self, Qt::CaseInsensitive) == 0;
}

// The rename box: OK hands the name to the service and the box waits for
// its answer; a refusal is told and the box stays with what was typed, so
// the user corrects it rather than typing it again.
class TRenameBox : public QInputDialog {
public:
    TRenameBox(QWidget* parent, TFrm_EnterpriseContributorsDlg::TRenameSubmit submit, std::function<void(const QString&)> tell)
        : QInputDialog(parent), FSubmit(std::move(submit)), FTell(std::move(tell))
    {
        connect(this, &QInputDialog::textValueChanged, this, [this](const QString& text) { FollowText(text); });
        // The zero timer waits for the event loop, when the caller has set the first text and the
        // button box can be found, so a blank starting name leaves OK disabled.
        QTimer::singleShot(0, this, [this] { FollowText(textValue()); });
    }

    // Accepting does not close the box: it submits the trimmed text and returns, and an empty
    // answer closes the box later. Cancelling closes it at once, even while an answer is awaited,
    // and so does accepting when there is no submit procedure.
    void done(int result) override
    {
        if (result != QDialog::Accepted || !FSubmit) {
            QInputDialog::done(result);
            return;
        }
        SetWaiting(true);
        // The user may cancel before the answer comes, and the box, a local of AskName, is then
        // gone; the guarded pointer turns null and the answer is dropped.
        QPointer<TRenameBox> self(this);
        FSubmit(textValue().trimmed(), [self](const QString& refusal) {
            if (!self)
                return;
            self->SetWaiting(false);
            if (refusal.isEmpty()) {
                // The base method is named outright: calling this class's done would submit the
                // name again.
                self->QInputDialog::done(QDialog::Accepted);
                return;
            }
            if (self->FTell)
                self->FTell(refusal);
        });
    }

private:
    QPushButton* OkButton() const
    {
        // QInputDialog gives no access to its buttons, so the button box is looked up among the
        // children; the result is null while none has been built.
        auto* buttons = findChild<QDialogButtonBox*>();
        return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    }
    // OK needs both a text that is not blank and no answer pending, so typing during the wait
    // cannot turn it back on.
    void FollowText(const QString& text)
    {
        if (QPushButton* ok = OkButton())
            ok->setEnabled(!FWaiting && !text.trimmed().isEmpty());
    }
    void SetWaiting(bool waiting)
    {
        FWaiting = waiting;
        FollowText(textValue());
    }

    TFrm_EnterpriseContributorsDlg::TRenameSubmit FSubmit;
    std::function<void(const QString&)> FTell;
    bool FWaiting = false;
};

} // namespace

TFrm_EnterpriseContributorsDlg::TFrm_EnterpriseContributorsDlg(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrm_EnterpriseContributorsDlg"));
    AskYesNo = [](const QString& text) { return TAlert::YesNo(text) == mrYes; };
    Toast = [](const QString& text) { TToast::ShowToast(text); };
    RunContacts = [this](const TProjectInfo& project, const QList<TEnterpriseMemberInfo>& members) {
        TFrm_EnterpriseAddContributorDlg dialog(this);
        dialog.SetProjectID(project.ID);
        dialog.SetMembers(members);
        return dialog.exec() == mrOk;
    };
    AskName = [this](const TEnterpriseMemberInfo& member, TRenameSubmit submit) {
        TRenameBox dialog(this, std::move(submit), [this](const QString& refusal) {
            if (Toast)
                Toast(refusal);
        });
        dialog.setWindowTitle(MessageText(TVellMessageID::msgTeamMembersModifyName));
        dialog.setLabelText(member.FEmail + QLatin1Char('\n') + MessageText(TVellMessageID::msgTemplateName));
        dialog.setTextValue(member.FName);
        dialog.exec();
    };
    CreateParts();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(520, 560);
    LoadLanguageTexts();
    SetProjectInfo(FProjectInfo);
}

void TFrm_EnterpriseContributorsDlg::CreateParts()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(24, 16, 24, 16);
    Txt_Count = new QLabel(ClientArea());
    Txt_Count->setObjectName(QStringLiteral("Txt_Count"));
    Txt_Count->setTextFormat(Qt::PlainText);
    column->addWidget(Txt_Count);
    // Wrapped in a widget of its own, as Lay_Actions is, so that SetProjectInfo can hide the whole
    // row from anyone but the owner.
    Lay_Input = new QWidget(ClientArea());
    auto* input = new QHBoxLayout(Lay_Input);
    input->setContentsMargins(0, 0, 0, 0);
    Edt_Email = new QLineEdit(Lay_Input);
    Edt_Email->setObjectName(QStringLiteral("Edt_Email"));
    Edt_Email->setMaxLength(320);
    Btn_Add = new QPushButton(Lay_Input);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Contacts = new QPushButton(QStringLiteral("\u25BE"), Lay_Input);
    Btn_Contacts->setObjectName(QStringLiteral("Btn_Contacts"));
    input->addWidget(Edt_Email, 1);
    input->addWidget(Btn_Add);
    input->addWidget(Btn_Contacts);
    column->addWidget(Lay_Input);
    Lst_Member = new QListWidget(ClientArea());
    Lst_Member->setIconSize(QSize(36, 36));
    Lst_Member->setObjectName(QStringLiteral("Lst_Member"));
    column->addWidget(Lst_Member, 1);
    Txt_Notice = new QLabel(ClientArea());
    Txt_Notice->setTextFormat(Qt::PlainText);
    Txt_Notice->setWordWrap(true);
    Txt_Notice->hide();
    column->addWidget(Txt_Notice);
    Txt_InviteHint = new QLabel(ClientArea());
    Txt_InviteHint->setObjectName(QStringLiteral("Txt_InviteHint"));
    Txt_InviteHint->setTextFormat(Qt::PlainText);
    Txt_InviteHint->setWordWrap(true);
    Txt_InviteHint->hide();
    column->addWidget(Txt_InviteHint);
    Lay_Actions = new QWidget(ClientArea());
    auto* actions = new QHBoxLayout(Lay_Actions);
    actions->setContentsMargins(0, 0, 0, 0);
    Btn_Remove = new QPushButton(Lay_Actions);
    Btn_Remove->setObjectName(QStringLiteral("Btn_Remove"));
    Btn_ModifyName = new QPushButton(Lay_Actions);
    Btn_ModifyName->setObjectName(QStringLiteral("Btn_ModifyName"));
    actions->addWidget(Btn_Remove);
    actions->addWidget(Btn_ModifyName);
    actions->addStretch(1);
    column->addWidget(Lay_Actions);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Btn_Close = new QPushButton(ClientArea());
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    bottom->addWidget(Btn_Close);
    column->addLayout(bottom);
    connect(Btn_Add, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(Btn_Contacts, &QPushButton::clicked, this, [this] { ContactsClick(); });
    connect(Btn_Remove, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(Btn_ModifyName, &QPushButton::clicked, this, [this] { RenameClick(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Lst_Member, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    // A double click passes through the same checks as the button, so it does nothing on a row
    // whose rename button is disabled.
    connect(Lst_Member, &QListWidget::itemDoubleClicked, this, [this] { RenameClick(); });
    // No row is current yet, so this starts both action buttons disabled; the list and the buttons
    // must exist by now.
    SelectionChanged();
}

void TFrm_EnterpriseContributorsDlg::LoadLanguageTexts()
{
    // Btn_Close is the last part CreateParts makes, so null here means there is nothing to label
    // yet.
    if (!Btn_Close)
        return;
    Edt_Email->setPlaceholderText(MessageText(TVellMessageID::msgTeamMembersPlaceholder));
    Btn_Add->setText(MessageText(TVellMessageID::msgTeamMembersAdd));
    Btn_Contacts->setToolTip(MessageText(TVellMessageID::msgTeamContactsTitle));
    Btn_Remove->setText(MessageText(TVellMessageID::msgStartupMenuRemoveProject));
    Btn_ModifyName->setText(MessageText(TVellMessageID::msgTeamMembersModifyName));
    Btn_Close->setText(MessageText(TVellMessageID::msgClose));
    Txt_InviteHint->setText(MessageText(TVellMessageID::msgTeamMembersInvitedHint));
    UpdateCount();
}

// Stores the project but asks for no members: the first show does that with the ID kept here, so
// the project has to be set before the dialog is shown.
void TFrm_EnterpriseContributorsDlg::SetProjectInfo(const TProjectInfo& value)
{
    FProjectInfo = value;
    SetTitle(MessageFormat(TVellMessageID::msgTeamMembersTitle, {value.Title}));
    Lay_Input->setVisible(value.IsMine);
    Lay_Actions->setVisible(value.IsMine);
    UpdateInviteHint();
}

void TFrm_EnterpriseContributorsDlg::UpdateInviteHint()
{
    // Registering an invited address proves nothing of it: only the owner's
    // second add makes it a member, a step nobody would guess unaided.
    const bool waiting = std::any_of(FMemberList.cbegin(), FMemberList.cend(),
                                     [](const TEnterpriseMemberInfo& m) { return m.FRole == QLatin1String("invited"); });
    Txt_InviteHint->setVisible(FProjectInfo.IsMine && waiting);
}

void TFrm_EnterpriseContributorsDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    if (!FShownOnce) {
        FShownOnce = true;
        LoadMembers();
    }
}

// Used at the first show, after an accepted add and after the contacts dialog ends with OK. A
// failure leaves the present list in place.
void TFrm_EnterpriseContributorsDlg::LoadMembers()
{
    TSyncManager::GetContributorsInfo(
        &FLife, FProjectInfo.ID, [this](const TTeamList<TEnterpriseMemberInfo>& members) { FillList(members); },
        [this](const QString& message, int) {
            if (Toast)
                Toast(message);
        });
}

void TFrm_EnterpriseContributorsDlg::FillList(const TTeamList<TEnterpriseMemberInfo>& members)
{
    // The list is replaced before the rows are cleared, and signals from clear() may reach
    // SelectionChanged in between. The range check in SelectedMember covers that, and the call
    // near the end sets the buttons for the new rows.
    FMemberList = members.Items;
    if (OnMembersLoaded)
        OnMembersLoaded(FMemberList);
    Lst_Member->clear();
    for (const TEnterpriseMemberInfo& member : FMemberList) {
        auto* item = new QListWidgetItem(Lst_Member);
        ShowMember(*item, member);
        item->setSizeHint(QSize(0, 60));
    }
    Txt_Notice->setVisible(members.Skipped > 0);
    Txt_Notice->setText(MessageFormat(TVellMessageID::msgTeamListSkipped, {QString::number(members.Skipped)}));
    UpdateCount();
    UpdateInviteHint();
    SelectionChanged();
    // An accepted add ends here through LoadMembers, so this clears the address just added; a
    // refused one does not reload and stays for correcting.
    Edt_Email->clear();
    Edt_Email->setFocus();
}

// The row's avatar, its colour and letter taken from the name, the name
// and the member's role.
void TFrm_EnterpriseContributorsDlg::ShowMember(QListWidgetItem& item, const TEnterpriseMemberInfo& member)
{
    QString text = ShownName(member);
    if (member.FRole == QLatin1String("owner"))
        text += QStringLiteral("  \u00B7 ") + MessageText(TVellMessageID::msgEnterpriseProjectOwner);
    else if (member.FRole == QLatin1String("invited"))
        text += QStringLiteral("  \u00B7 ") + MessageText(TVellMessageID::msgTeamMembersInvited);
    item.setIcon(AvatarIcon(member.FName));
    item.setText(text);
    item.setToolTip(member.FEmail.toHtmlEscaped());
}

void TFrm_EnterpriseContributorsDlg::UpdateCount()
{
    Txt_Count->setText(MessageFormat(TVellMessageID::msgTeamMembersCount, {QString::number(FMemberList.size())}));
}

// The pointer leads into FMemberList and holds only until that list changes. Without a current
// row, currentRow() is -1 and the result is null.
const TEnterpriseMemberInfo* TFrm_EnterpriseContributorsDlg::SelectedMember() const
{
    const int row = Lst_Member->currentRow();
    return row >= 0 && row < FMemberList.size() ? &FMemberList[row] : nullptr;
}

void TFrm_EnterpriseContributorsDlg::SelectionChanged()
{
    const TEnterpriseMemberInfo* member = SelectedMember();
    // Nobody removes or renames themself, and the owner stays.
    const bool usable = member && !IsSelf(*member) && member->FRole != QLatin1String("owner");
    Btn_Remove->setEnabled(usable);
    // Renaming also needs a nonzero FID; removing goes by e-mail and does not.
    Btn_ModifyName->setEnabled(usable && member->FID != 0);
}

void TFrm_EnterpriseContributorsDlg::keyReleaseEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FProjectInfo.IsMine && Edt_Email->hasFocus())
        AddClick();
    TFrm_Dialog::keyReleaseEvent(event);
}

void TFrm_EnterpriseContributorsDlg::AddClick()
{
    if (!FProjectInfo.IsMine)
        return;
    const QString email = Edt_Email->text().trimmed();
    if (!TTeamManager::IsMemberEmail(email)) {
        if (Toast)
            Toast(MessageText(TVellMessageID::msgTeamMembersBadEmail));
        return;
    }
    // The answer carries just an address, so the whole list is fetched again to learn the member's
    // role and the rest.
    TSyncManager::AddProjectContributor(
        &FLife, FProjectInfo.ID, email, [this](const QString&) { LoadMembers(); },
        [this](const QString& message, int) {
            if (Toast)
                Toast(message.isEmpty() ? MessageText(TVellMessageID::msgTeamMembersAddFailed) : message);
        });
}

void TFrm_EnterpriseContributorsDlg::RemoveClick()
{
    const TEnterpriseMemberInfo* member = SelectedMember();
    // The button's state carries the rules of SelectionChanged: not oneself, not the owner.
    if (!FProjectInfo.IsMine || !member || !Btn_Remove->isEnabled())
        return;
    if (AskYesNo && !AskYesNo(MessageFormat(TVellMessageID::msgTeamMembersRemoveQuery, {ShownName(*member)})))
        return;
    TSyncManager::RemoveProjectContributor(
        &FLife, FProjectInfo.ID, member->FEmail,
        [this](const QString& email) {
            // The member is looked up again by e-mail, as the list may have been reloaded while
            // the request ran; if the entry is gone, nothing is removed.
            for (int i = 0; i < FMemberList.size(); ++i)
                if (FMemberList[i].FEmail == email) {
                    // List and rows lose the same index together, or the rows below would stand
                    // for the wrong members.
                    FMemberList.removeAt(i);
                    delete Lst_Member->takeItem(i);
                    break;
                }
            if (OnMembersLoaded)
                OnMembersLoaded(FMemberList);
            UpdateCount();
            UpdateInviteHint();
            SelectionChanged();
        },
        [this](const QString& message, int) {
            if (Toast)
                Toast(message);
        });
}

void TFrm_EnterpriseContributorsDlg::RenameClick()
{
    const TEnterpriseMemberInfo* selected = SelectedMember();
    if (!FProjectInfo.IsMine || !selected || !Btn_ModifyName->isEnabled() || !AskName)
        return;
    // A copy, since the pointer would not outlive a reload of the list while the rename box is
    // open or the request runs.
    const TEnterpriseMemberInfo member = *selected;
    AskName(member, [this, member](const QString& name, TRenameAnswer answer) {
        // Only the copy takes the new name; FMemberList keeps the old one until the service
        // confirms.
        TEnterpriseMemberInfo renamed = member;
        renamed.FName = name;
        TSyncManager::SetContributorName(
            &FLife, FProjectInfo.ID, renamed,
            [this, answer](const TEnterpriseMemberInfo& stored) {
                // The service's record is shown, not the typed text, and the row is updated even
                // if the box was cancelled meanwhile.
                MemberRenamed(stored);
                answer(QString());
            },
            [answer](const QString& message, int) {
                // An empty string means success to the rename box, so a failure without a message
                // needs a text of its own; otherwise the box would close as if the name had been
                // stored.
                answer(message.isEmpty() ? MessageText(TVellMessageID::msgTeamReplyUnreadable) : message);
            });
    });
}

// The entry is replaced in place, so its row keeps its position and selection. If no e-mail
// matches, nothing changes, yet OnMembersLoaded is still called when set.
void TFrm_EnterpriseContributorsDlg::MemberRenamed(const TEnterpriseMemberInfo& renamed)
{
    for (int i = 0; i < FMemberList.size(); ++i)
        if (FMemberList[i].FEmail == renamed.FEmail) {
            FMemberList[i] = renamed;
            ShowMember(*Lst_Member->item(i), renamed);
        }
    if (OnMembersLoaded)
        OnMembersLoaded(FMemberList);
}

void TFrm_EnterpriseContributorsDlg::ContactsClick()
{
    // The owner check comes first, so nobody else gets the contacts dialog; false from RunContacts
    // leaves the list as it is.
    if (FProjectInfo.IsMine && RunContacts && RunContacts(FProjectInfo, FMemberList))
        LoadMembers();
}
