/*
 * Shows the people one library is shared with and lets the user add or remove them. FUserList and
 * the rows of Lst_User match index for index: AddRow appends to both, a removal takes the same
 * index from both, and a reloaded list clears both first. UpdateCount has to follow such a change,
 * as it refreshes the label and the count kept in the group. Adding and removing put the shade up
 * until the service answers, and a row changes after a successful answer, not before.
 */
#include "ui/userlibs/FormUserLibShareDlg.h"

#include "base/texts/UMessageID.h"
#include "base/utils/UCloudTypes.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormUserLibRecentShareDlg.h"
#include "ui/userlibs/UUserLibBusyShade.h"
#include "ui/userlibs/UUserLibDialogRunner.h"
#include "ui/userlibs/UUserLibShareUserRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrm_UserLibShareDlg::TFrm_UserLibShareDlg(TVellUserLibManager& manager, const QString& libGuid, QWidget* parent)
    : TFrm_Dialog(parent), FManager(manager), FLibGuid(libGuid)
{
    setObjectName(QStringLiteral("Frm_UserLibShareDlg"));
    const TVellUserLib* lib = FManager.Group().FindLib(libGuid);
    // Two identifiers are in use: FLibGuid finds the library in the local group, FLibID names it
    // in requests to the service. If the group does not know the guid, the name and FLibID stay
    // empty.
    FLibID = lib ? lib->Info.LibID : QString();
    auto* outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(20, 16, 20, 0);
    Lay_Background = new QWidget(ClientArea());
    Lay_Background->setObjectName(QStringLiteral("Lay_Background"));
    outer->addWidget(Lay_Background);
    auto* column = new QVBoxLayout(Lay_Background);
    column->setContentsMargins(0, 0, 0, 0);
    Lab_Name = new QLabel(lib ? lib->Info.Name : QString(), Lay_Background);
    Lab_Name->setObjectName(QStringLiteral("Lab_Name"));
    // By default QLabel guesses the format, and a library name containing tags would be shown as
    // rich text.
    Lab_Name->setTextFormat(Qt::PlainText);
    QFont font = Lab_Name->font();
    font.setPixelSize(16);
    Lab_Name->setFont(font);
    Lab_ShareCount = new QLabel(Lay_Background);
    Lab_ShareCount->setObjectName(QStringLiteral("Lab_ShareCount"));
    Lab_ShareCount->setStyleSheet(QStringLiteral("color: #666666;"));
    auto* line = new QFrame(Lay_Background);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(Lab_Name);
    column->addWidget(Lab_ShareCount);
    column->addWidget(line);
    // Appends to the layout of Lay_Background, so that layout must exist already, and the place of
    // this call puts the input row between the line and the list.
    CreateInput(*Lay_Background);
    Lst_User = new QListWidget(Lay_Background);
    Lst_User->setObjectName(QStringLiteral("Lst_User"));
    Lst_User->setSelectionMode(QAbstractItemView::NoSelection);
    Lst_User->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lst_User->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #999999; }"));
    column->addWidget(Lst_User, 1);
    Rect_SyncHint = new TUserLibBusyShade(*Lay_Background);
    DoCreateInitia({TDialogButtonType::BtCancel}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserLibShareTitle));
    if (ButtonCancel())
        ButtonCancel()->setText(MessageText(TVellMessageID::msgClose));
    SetClientSize(520, 560);
    UpdateCount();
}

void TFrm_UserLibShareDlg::CreateInput(QWidget& content)
{
    auto* row = new QHBoxLayout;
    Edt_UserEmail = new QLineEdit(&content);
    Edt_UserEmail->setObjectName(QStringLiteral("Edt_UserEmail"));
    Edt_UserEmail->setPlaceholderText(MessageText(TVellMessageID::msgUserLibShareEmailPrompt));
    Btn_Add = new QToolButton(&content);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Add->setText(QStringLiteral("+"));
    Btn_Add->setToolTip(MessageText(TVellMessageID::msgUserLibShareTitle));
    Btn_Add->setCursor(Qt::PointingHandCursor);
    Btn_RecentAdd = new QToolButton(&content);
    Btn_RecentAdd->setObjectName(QStringLiteral("Btn_RecentAdd"));
    Btn_RecentAdd->setText(QStringLiteral("\u2630"));
    Btn_RecentAdd->setToolTip(MessageText(TVellMessageID::msgUserLibLatestShared));
    Btn_RecentAdd->setCursor(Qt::PointingHandCursor);
    row->addWidget(Edt_UserEmail, 1);
    row->addWidget(Btn_Add);
    row->addWidget(Btn_RecentAdd);
    // The cast is unchecked: content must carry a QVBoxLayout, as Lay_Background does. The row of
    // inputs gets its parent through addLayout.
    static_cast<QVBoxLayout*>(content.layout())->addLayout(row);
    connect(Btn_Add, &QToolButton::clicked, this, [this] { Btn_AddClick(); });
    connect(Btn_RecentAdd, &QToolButton::clicked, this, [this] { Btn_RecentAddClick(); });
}

TUserLibShareUserRow* TFrm_UserLibShareDlg::Row(int index) const
{
    // The cast holds because AddRow, which creates the items, gives each one a
    // TUserLibShareUserRow. An index out of range gives null: with three rows, both -1 and 3 do.
    return index >= 0 && index < Lst_User->count() ? static_cast<TUserLibShareUserRow*>(Lst_User->itemWidget(Lst_User->item(index)))
                                                    : nullptr;
}

void TFrm_UserLibShareDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // Later shows keep the list as it is and do not ask the service again.
    if (FShown)
        return;
    FShown = true;
    GetShareUserList();
    Edt_UserEmail->setFocus();
}

// Enter adds the address wherever the focus is; Escape closes.
void TFrm_UserLibShareDlg::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key, Key_Enter the one on the keypad. While the shade is up neither
    // adds, so holding Enter does not send a second request before the first is answered.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Rect_SyncHint->IsOn()) {
        Btn_AddClick();
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}

void TFrm_UserLibShareDlg::Toast(const QString& text)
{
    // On this dialog: it is the one the user looks at.
    auto* toast = new TToast(this, text, true, 0);
    toast->show();
    toast->raise();
}

void TFrm_UserLibShareDlg::GetShareUserList()
{
    QPointer<TFrm_UserLibShareDlg> alive(this);
    FManager.UserLibSync().GetShareUserList(FLibID, [alive](int code, const QString&, const QList<TVellUserLibSync::TShareUser>& users) {
        if (alive)
            alive->GetShareListCallBack(code, users);
    });
}

void TFrm_UserLibShareDlg::GetShareListCallBack(int code, const QList<TVellUserLibSync::TShareUser>& users)
{
    // On failure the rows and the count stay as they were.
    if (code != 0) {
        Toast(MessageText(TVellMessageID::msgUserLibGetShareUserListFailedHint));
        return;
    }
    // Both are emptied together; if one kept old entries, a removal by index would hit the wrong
    // person.
    FUserList.clear();
    Lst_User->clear();
    for (const TVellUserLibSync::TShareUser& user : users)
        AddRow(user);
    UpdateCount();
}

void TFrm_UserLibShareDlg::AddRow(const TVellUserLibSync::TShareUser& user)
{
    FUserList << user;
    auto* item = new QListWidgetItem(Lst_User);
    // The item has no text of its own, and a widget set on it does not enlarge it, so the height
    // must be reserved here.
    item->setSizeHint(QSize(0, TUserLibShareUserRow::RowHeight));
    auto* row = new TUserLibShareUserRow(user);
    // The bare dialog pointer is enough, since setItemWidget hands the row to the list, which
    // belongs to this dialog.
    row->OnDeleteClick = [this](const TVellUserLibSync::TShareUser& gone) { OnDeleteClick(gone); };
    Lst_User->setItemWidget(item, row);
}

void TFrm_UserLibShareDlg::UpdateCount()
{
    // The translated text carries %d as its placeholder, which is replaced as plain text: with two
    // users it becomes 2. The QString made around the message gives replace a copy to change.
    Lab_ShareCount->setText(QString(MessageText(TVellMessageID::msgUserLibShareCount)).replace(QStringLiteral("%d"), QString::number(FUserList.size())));
    // Stored under the local guid, so other views of the group can show the number without a
    // request.
    FManager.Group().RecordShareCount(FLibGuid, int(FUserList.size()));
}

// The address is checked as typed, so one with blanks around it is refused.
void TFrm_UserLibShareDlg::Btn_AddClick()
{
    if (!IsValidEmail(Edt_UserEmail->text())) {
        Toast(MessageText(TVellMessageID::msgUserLibShareInvalidAccount));
        return;
    }
    // Up before the request starts. The callback takes it down before it looks at the result, so a
    // failure does not leave the dialog blocked.
    Rect_SyncHint->SetOn(true);
    QPointer<TFrm_UserLibShareDlg> alive(this);
    FManager.UserLibSync().ShareUser(
        FLibID, Edt_UserEmail->text().trimmed(), [alive](int code, const QString& message, const QList<TVellUserLibSync::TShareUser>& users) {
            if (!alive)
                return;
            alive->Rect_SyncHint->SetOn(false);
            // Success means code 0 and exactly one user, since the new row is built from that
            // user. Code 0 with an empty list is therefore reported as a failure.
            if (code != 0 || users.size() != 1) {
                alive->Toast(message.isEmpty() ? MessageText(TVellMessageID::msgUserLibAddShareUserFailedHint) : message);
                return;
            }
            // Cleared on success alone; after a failure the address stays for the user to correct.
            alive->Edt_UserEmail->clear();
            alive->AddRow(users.first());
            alive->UpdateCount();
            alive->Toast(MessageText(TVellMessageID::msgUserLibShareSucceed));
        });
}

void TFrm_UserLibShareDlg::OnDeleteClick(const TVellUserLibSync::TShareUser& user)
{
    Rect_SyncHint->SetOn(true);
    QPointer<TFrm_UserLibShareDlg> alive(this);
    // user is just a reference, and the answer comes after this call has returned, so the callback
    // gets its own copy of the ID.
    const QString userId = user.UserID;
    FManager.UserLibSync().DeleteShareUser(FLibID, userId, [alive, userId](int code, const QString& message, const QList<TVellUserLibSync::TShareUser>&) {
        if (!alive)
            return;
        alive->Rect_SyncHint->SetOn(false);
        if (code != 0) {
            alive->Toast(message.isEmpty() ? MessageText(TVellMessageID::msgUserLibRemoveShareUserFailedHint) : message);
            return;
        }
        // The row is looked up when the answer arrives, by ID, and the one index i then serves
        // both lists. Row(i) cannot be null here, as i stays within the count. If no row matches,
        // nothing is removed.
        for (int i = alive->Lst_User->count() - 1; i >= 0; --i) {
            if (alive->Row(i)->UserInfo().UserID != userId)
                continue;
            // takeItem gives up ownership of the item, hence the delete. The loop stops after
            // this, as the indexes have shifted.
            delete alive->Lst_User->takeItem(i);
            alive->FUserList.removeAt(i);
            break;
        }
        alive->UpdateCount();
        alive->Toast(MessageText(TVellMessageID::msgUserLibUnshareSucceed));
    });
}

void TFrm_UserLibShareDlg::Btn_RecentAddClick()
{
    // FUserList tells the dialog whom to leave out. It is a local object, so it ends with this
    // call.
    TFrm_UserLibRecentShareDlg recent(FManager, FLibID, FUserList, this);
    if (TUserLibDialogRunner::Run(recent) != mrOk)
        return;
    // The dialog returns a result code and not the users it added, so the whole list is fetched
    // again; GetShareListCallBack then replaces the rows and the count.
    GetShareUserList();
    Edt_UserEmail->setFocus();
}
