/*
 * Fills a list with the contacts the service returns, minus the known members, and sends one add
 * request for each checked row. FAddCount holds the requests still unanswered; while it is above
 * zero the invite button stays off and Invite returns at once. A success removes its row, a
 * failure leaves it, and the answer that brings the count to zero settles whether the dialog
 * closes. Project and members must be set before the dialog is shown, because the first show loads
 * and filters the contacts.
 */
#include "ui/team/FormEnterpriseAddContributorDlg.h"

#include "base/texts/UMessageID.h"
#include "model/team/USyncManager.h"
#include "ui/controls/UToast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds the bare e-mail, since the row's text may also carry the name; Invite and Invited read it
// back from here.
constexpr int EmailRole = Qt::UserRole + 1;

} // namespace

TFrm_EnterpriseAddContributorDlg::TFrm_EnterpriseAddContributorDlg(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrm_EnterpriseAddContributorDlg"));
    Toast = [](const QString& text) { TToast::ShowToast(text); };
    // The parts must exist before LoadLanguageTexts, which writes to them without a null check.
    CreateParts();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(420, 480);
    LoadLanguageTexts();
}

void TFrm_EnterpriseAddContributorDlg::CreateParts()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(24, 16, 24, 16);
    Lst_Contacts = new QListWidget(ClientArea());
    Lst_Contacts->setObjectName(QStringLiteral("Lst_Contacts"));
    column->addWidget(Lst_Contacts, 1);
    Txt_Empty = new QLabel(ClientArea());
    Txt_Empty->setTextFormat(Qt::PlainText);
    Txt_Empty->setAlignment(Qt::AlignCenter);
    // Hidden until the contacts have arrived: an empty list before that says nothing yet.
    Txt_Empty->hide();
    column->addWidget(Txt_Empty);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    Btn_Invite = new QPushButton(ClientArea());
    Btn_Invite->setObjectName(QStringLiteral("Btn_Invite"));
    Btn_Invite->setEnabled(false);
    Btn_Close = new QPushButton(ClientArea());
    buttons->addWidget(Btn_Invite);
    buttons->addWidget(Btn_Close);
    column->addLayout(buttons);
    // A click anywhere on a row turns its check over, as on the box itself.
    connect(Lst_Contacts, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(Lst_Contacts, &QListWidget::itemChanged, this, [this] { UpdateState(); });
    connect(Btn_Invite, &QPushButton::clicked, this, [this] { Invite(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFrm_EnterpriseAddContributorDlg::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgTeamContactsTitle));
    Txt_Empty->setText(MessageText(TVellMessageID::msgTeamContactsEmpty));
    Btn_Invite->setText(MessageText(TVellMessageID::msgTeamContactsInvite));
    Btn_Close->setText(MessageText(TVellMessageID::msgClose));
}

void TFrm_EnterpriseAddContributorDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    if (!FShownOnce) {
        FShownOnce = true;
        LoadContacts();
    }
}

void TFrm_EnterpriseAddContributorDlg::LoadContacts()
{
    TSyncManager::GetRecentAddContributorsInfo(
        &FLife, [this](const TTeamList<TEnterpriseMemberInfo>& contacts) { Fill(contacts); },
        [this](const QString& message, int) {
            if (Toast)
                Toast(message);
        });
}

void TFrm_EnterpriseAddContributorDlg::Fill(const TTeamList<TEnterpriseMemberInfo>& contacts)
{
    // Setting a row's check would otherwise raise itemChanged and run UpdateState over a
    // half-filled list; the one call at the end does the work.
    const QSignalBlocker quiet(Lst_Contacts);
    Lst_Contacts->clear();
    for (const TEnterpriseMemberInfo& contact : contacts.Items) {
        // The service compares e-mails in any letter case; so does this list.
        const bool member = std::any_of(FMembers.cbegin(), FMembers.cend(), [&](const TEnterpriseMemberInfo& m) {
            return m.FEmail.compare(contact.FEmail, Qt::CaseInsensitive) == 0;
        });
        if (member || contact.FEmail.trimmed().isEmpty())
            continue;
        const QString name = contact.FName.trimmed();
        // The two-argument arg fills both places in one pass, so a name containing %2 stays as
        // written. Passing the list to the constructor appends the item and gives the list its
        // ownership.
        auto* item = new QListWidgetItem(name.isEmpty() ? contact.FEmail : QStringLiteral("%1  <%2>").arg(name, contact.FEmail), Lst_Contacts);
        item->setData(EmailRole, contact.FEmail);
        // Without ItemIsSelectable a row can be checked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, 60));
    }
    UpdateState();
}

void TFrm_EnterpriseAddContributorDlg::UpdateState()
{
    bool checked = false;
    for (int i = 0; i < Lst_Contacts->count(); ++i)
        checked = checked || Lst_Contacts->item(i)->checkState() == Qt::Checked;
    Btn_Invite->setEnabled(checked && FAddCount == 0);
    Txt_Empty->setVisible(Lst_Contacts->count() == 0);
}

void TFrm_EnterpriseAddContributorDlg::Invite()
{
    if (FAddCount > 0)
        return;
    QStringList checked;
    for (int i = Lst_Contacts->count() - 1; i >= 0; --i)
        if (Lst_Contacts->item(i)->checkState() == Qt::Checked)
            checked << Lst_Contacts->item(i)->data(EmailRole).toString();
    // The whole count is set before the first request, so an answer that comes back during the
    // loop cannot reach zero early. With three rows checked it goes 3, 2, 1, 0, whatever the order
    // of the answers.
    FAddCount = int(checked.size());
    UpdateState();
    for (const QString& email : checked)
        TSyncManager::AddProjectContributor(
            &FLife, FProjectID, email, [this](const QString& added) { Invited(added); },
            [this](const QString& message, int) {
                if (Toast)
                    Toast(message.isEmpty() ? MessageText(TVellMessageID::msgTeamMembersAddFailed) : message);
                // The failed row stays checked for another try.
                if (--FAddCount == 0)
                    UpdateState();
            });
}

void TFrm_EnterpriseAddContributorDlg::Invited(const QString& email)
{
    // The row is found by its address, not by a remembered index, because rows already removed
    // shift the ones below them.
    for (int i = 0; i < Lst_Contacts->count(); ++i)
        if (Lst_Contacts->item(i)->data(EmailRole).toString() == email) {
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete Lst_Contacts->takeItem(i);
            break;
        }
    if (--FAddCount > 0)
        return;
    UpdateState();
    // A row still checked is an invitation that failed: the dialog stays.
    for (int i = 0; i < Lst_Contacts->count(); ++i)
        if (Lst_Contacts->item(i)->checkState() == Qt::Checked)
            return;
    done(mrOk);
}
