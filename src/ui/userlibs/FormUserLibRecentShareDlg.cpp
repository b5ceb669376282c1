/*
 * Offers recent contributors as a tick list and shares one library with those ticked. The first
 * show requests the contributors, ShowMembers filters them against the list given to the
 * constructor, and each click on a row toggles its tick and sets whether Btn_Add is enabled.
 * Btn_AddClick sends one request per ticked address and counts the successes down in FAddCount; at
 * zero the dialog ends with mrOk. Callbacks check a QPointer before they touch the dialog.
 */
#include "ui/userlibs/FormUserLibRecentShareDlg.h"

#include "base/texts/UMessageID.h"
#include "model/team/USyncManager.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UToast.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Roles above Qt::UserRole are free for the application. The address kept under this one is what a
// share request sends and what finds the row again when the answer comes.
constexpr int EmailRole = Qt::UserRole + 1;
constexpr int IdRole = Qt::UserRole + 2;

// A round badge with the address's first letter, in a colour the address
// picks, so the same person looks the same everywhere.
QIcon MemberAvatar(const QString& email)
{
    // QColor reads each number as 0xRRGGBB and ignores the alpha part, so the colours are opaque.
    static const QColor colours[] = {0xF5A623, 0x4A90E2, 0x7ED321, 0xBD10E0, 0xD0021B, 0x50E3C2, 0x9013FE};
    QPixmap picture(36, 36);
    // A new QPixmap has undefined content; without the fill the corners around the circle could
    // show garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The remainder keeps the index within the seven colours: a hash of 16 gives 16 % 7 = 2, the
    // third one. Lower case first, so that the spelling of an address does not change its colour.
    painter.setBrush(colours[qHash(email.toLower()) % std::size(colours)]);
    painter.drawEllipse(picture.rect());
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, email.left(1).toUpper());
    return QIcon(picture);
}

} // namespace

// The library ID and the member list are copied, so what the caller does with its own list later
// has no effect here. The manager is held by reference and must outlive the dialog.
TFrm_UserLibRecentShareDlg::TFrm_UserLibRecentShareDlg(TVellUserLibManager& manager, const QString& libId,
                                                       const QList<TVellUserLibSync::TShareUser>& allMemberInfo, QWidget* parent)
    : TFrm_Dialog(parent), FManager(manager), FLibID(libId), FAllMemberInfo(allMemberInfo)
{
    setObjectName(QStringLiteral("Frm_UserLibRecentShareDlg"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 16, 20, 0);
    Lst_Members = new QListWidget(ClientArea());
    Lst_Members->setObjectName(QStringLiteral("Lst_Members"));
    Lst_Members->setIconSize(QSize(36, 36));
    Lst_Members->setSelectionMode(QAbstractItemView::NoSelection);
    Lst_Members->setStyleSheet(QStringLiteral("QListWidget { background: #FAFAFA; border: 1px solid #999999; }"));
    Txt_NoMember = new QLabel(ClientArea());
    Txt_NoMember->setObjectName(QStringLiteral("Txt_NoMember"));
    Txt_NoMember->setAlignment(Qt::AlignCenter);
    Txt_NoMember->hide();
    column->addWidget(Lst_Members, 1);
    column->addWidget(Txt_NoMember);
    DoCreateInitia({TDialogButtonType::BtCancel}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserLibLatestShared));
    if (ButtonCancel())
        ButtonCancel()->setText(MessageText(TVellMessageID::msgClose));
    Btn_Add = new QPushButton(MessageText(TVellMessageID::msgUserLibShareTitle), this);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    // Nothing is ticked yet; Lst_MembersItemClick enables it.
    Btn_Add->setEnabled(false);
    AddToBottomLeft(Btn_Add);
    connect(Btn_Add, &QPushButton::clicked, this, [this] { Btn_AddClick(); });
    connect(Lst_Members, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Lst_MembersItemClick(item); });
    SetClientSize(400, 450);
}

TFrm_UserLibRecentShareDlg::~TFrm_UserLibRecentShareDlg() = default;

void TFrm_UserLibRecentShareDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    QPointer<TFrm_UserLibRecentShareDlg> alive(this);
    TSyncManager::GetRecentAddContributorsInfo(
        &FRequests,
        [alive](const TTeamList<TEnterpriseMemberInfo>& list) {
            if (!alive)
                return;
            QList<TVellUserLibSync::TShareUser> members;
            // Brings the contributors into the form ShowMembers takes; the numeric FID becomes
            // text, 42 for example "42".
            for (const TEnterpriseMemberInfo& member : list.Items)
                members << TVellUserLibSync::TShareUser{QString::number(member.FID), member.FEmail};
            alive->ShowMembers(members);
        },
        [alive](const QString& message, int) {
            if (alive)
                alive->Toast(message);
        });
}

// Those who have the library already, and the user, are left out.
void TFrm_UserLibRecentShareDlg::ShowMembers(const QList<TVellUserLibSync::TShareUser>& members)
{
    Lst_Members->clear();
    const QString& self = FManager.CurrentEmail();
    for (const TVellUserLibSync::TShareUser& member : members) {
        const bool hasIt = std::any_of(FAllMemberInfo.cbegin(), FAllMemberInfo.cend(),
                                       [&](const TVellUserLibSync::TShareUser& shared) { return shared.UserEmail == member.UserEmail; });
        // An entry without an address is dropped as well: the address is what the share request
        // needs, and the badge takes its letter from it.
        if (hasIt || member.UserEmail == self || member.UserEmail.isEmpty())
            continue;
        auto* item = new QListWidgetItem(MemberAvatar(member.UserEmail), member.UserEmail, Lst_Members);
        item->setData(EmailRole, member.UserEmail);
        item->setData(IdRole, member.UserID);
        // Not user-checkable: the list would tick a click on the box itself
        // and the click handler below would untick it again. The handler
        // alone toggles, wherever on the row the click lands.
        item->setFlags(Qt::ItemIsEnabled);
        // Setting a state is what makes the list draw a check box at all; an item without one has
        // no box.
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, 60));
    }
    // A refill leaves every row unticked, so a button enabled by earlier ticks has to go off
    // again.
    Btn_Add->setEnabled(false);
    UpdateEmptyText();
}

void TFrm_UserLibRecentShareDlg::Lst_MembersItemClick(QListWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    bool any = false;
    // Looks at all rows, because unticking one must leave the button on while another is still
    // ticked.
    for (int i = 0; i < Lst_Members->count(); ++i)
        any = any || Lst_Members->item(i)->checkState() == Qt::Checked;
    Btn_Add->setEnabled(any);
}

// All ticked shares start at once; each success takes its row away, and the
// dialog closes when the last one succeeded.
void TFrm_UserLibRecentShareDlg::Btn_AddClick()
{
    // The addresses are gathered before any request goes out, since the answers remove rows and
    // would shift the indexes. Walking from the bottom, the lowest ticked row is sent first.
    QStringList emails;
    for (int i = Lst_Members->count() - 1; i >= 0; --i)
        if (Lst_Members->item(i)->checkState() == Qt::Checked)
            emails << Lst_Members->item(i)->data(EmailRole).toString();
    // Set to the full number before the first request, so no answer can bring it to zero early.
    // With three ticked it runs 3, 2, 1, 0.
    FAddCount = int(emails.size());
    Btn_Add->setEnabled(false);
    QPointer<TFrm_UserLibRecentShareDlg> alive(this);
    for (const QString& email : emails) {
        FManager.UserLibSync().ShareUser(FLibID, email, [alive, email](int code, const QString& message, const QList<TVellUserLibSync::TShareUser>&) {
            if (!alive)
                return;
            // A failure does not lower FAddCount: if one of three fails, the count stops at 1 and
            // the dialog stays open. The next click on Btn_Add counts afresh from the rows still
            // ticked.
            if (code != 0) {
                alive->Btn_Add->setEnabled(true);
                alive->Toast(message.isEmpty() ? MessageText(TVellMessageID::msgUserLibAddShareUserFailedHint) : message);
                return;
            }
            // Searched by address, because other answers may have removed rows since the request
            // was sent.
            for (int i = alive->Lst_Members->count() - 1; i >= 0; --i)
                if (alive->Lst_Members->item(i)->data(EmailRole).toString() == email) {
                    // takeItem hands the item over to the caller, so it has to be deleted here.
                    delete alive->Lst_Members->takeItem(i);
                    break;
                }
            alive->UpdateEmptyText();
            if (--alive->FAddCount == 0)
                alive->done(mrOk);
        });
    }
}

void TFrm_UserLibRecentShareDlg::UpdateEmptyText()
{
    Txt_NoMember->setText(MessageText(TVellMessageID::msgUserLibNoMembersToAdd));
    // List and text are never visible together. Until the first answer the empty list is shown, as
    // the constructor hides the text.
    Txt_NoMember->setVisible(Lst_Members->count() == 0);
    Lst_Members->setVisible(Lst_Members->count() > 0);
}

void TFrm_UserLibRecentShareDlg::Toast(const QString& text)
{
    auto* toast = new TToast(this, text, true, 0);
    toast->show();
    toast->raise();
}
