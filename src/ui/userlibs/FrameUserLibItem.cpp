/*
 * Shows one of the user's libraries as a row and carries out its buttons: edit, sync, export,
 * delete, publish, share, move and show in the side panel. UpdateInfo writes the texts and the
 * picture, UpdateView resets the look and lets ViewOwned or ViewOthers choose the controls; when
 * both run, UpdateInfo goes first. Cloud requests raise the shade and finish in a callback that
 * does nothing if the row is gone. FIsShow remembers whether the library was shown, apart from the
 * live flag in FLib, and decides when the side panel must be built again. Moving and removing the
 * row is left to its owner through OnMoveProc and OnDeleteProc.
 */
#include "ui/userlibs/FrameUserLibItem.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormUserLibShareDlg.h"
#include "ui/userlibs/UUserLibCommands.h"
#include "ui/userlibs/UUserLibDialogRunner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// UpdateView sets the grey on each pass; ViewCloudDeleted then replaces it with the pale one on
// the same four labels.
const QString GreyText = QStringLiteral("color: #666666;");
const QString PaleText = QStringLiteral("color: #CCCCCC;");

// The badge of a subscribed public library: a small globe-blue disc with a
// white ring, drawn here so that it needs no picture file.
QPixmap PublicBadge()
{
    QPixmap badge(16, 16);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(0x2D, 0x8C, 0xF0));
    // The pen is 2 wide and centred on the outline, so it reaches 1 pixel beyond the rectangle
    // from 1 to 15: the ring spans 0 to 16 and is not cut off by the pixmap.
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    return badge;
}

// Anything but Yes or OK counts as a refusal, so a question closed in another way deletes nothing.
bool Confirmed(TVellMessageID question)
{
    const int answer = TAlert::YesNo(MessageText(question));
    return answer == mrYes || answer == mrOk;
}

} // namespace

// The row keeps a reference to the library, not a copy: it sees changes made by a sync at once,
// but must not touch FLib after the library was removed. FIsShow starts as a copy of the flag, for
// later comparison.
TFrame_UserLibItem::TFrame_UserLibItem(TVellUserLibManager& manager, TVellUserLib& lib, QWidget* parent)
    : QWidget(parent), FManager(manager), FLib(lib), FIsShow(lib.Info.IsShow)
{
    setObjectName(QStringLiteral("Frame_UserLibItem"));
    setAttribute(Qt::WA_StyledBackground);
    // By a property: the manager renames its rows by their places.
    setProperty("userLibRow", true);
    setStyleSheet(QStringLiteral("QWidget[userLibRow=\"true\"] { background: #F0F0F0; }"));
    // The 100 pixel picture and the margins of 10 above and below fill the height exactly; change
    // them together.
    setFixedHeight(120);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 20, 10);
    row->setSpacing(10);
    Img_Thumb = new QLabel(this);
    Img_Thumb->setObjectName(QStringLiteral("Img_Thumb"));
    Img_Thumb->setFixedSize(100, 100);
    row->addWidget(Img_Thumb, 0, Qt::AlignTop);
    Img_IsPublic = new QLabel(Img_Thumb);
    Img_IsPublic->setObjectName(QStringLiteral("Img_IsPublic"));
    Img_IsPublic->setPixmap(PublicBadge());
    Img_IsPublic->setGeometry(0, 0, 16, 16);
    Img_IsPublic->hide();
    auto* main = new QVBoxLayout;
    main->setSpacing(2);
    row->addLayout(main, 1);
    auto* top = new QHBoxLayout;
    Lab_Name = new QLabel(this);
    Lab_Name->setObjectName(QStringLiteral("Lab_Name"));
    QFont font = Lab_Name->font();
    font.setPixelSize(16);
    Lab_Name->setFont(font);
    Lab_Name->setMinimumWidth(60);
    top->addWidget(Lab_Name, 1);
    Btn_MoveUp = Button("Btn_MoveUp", MessageText(TVellMessageID::msgProjectMoveUp));
    Btn_MoveDown = Button("Btn_MoveDown", MessageText(TVellMessageID::msgProjectMoveDown));
    // Arrows, with the words as hints: the row keeps its width for the name.
    Btn_MoveUp->setArrowType(Qt::UpArrow);
    Btn_MoveDown->setArrowType(Qt::DownArrow);
    Btn_Edit = Button("Btn_Edit", MessageText(TVellMessageID::msgEdit));
    Btn_Sync = Button("Btn_Sync", MessageText(TVellMessageID::msgCloudProjectSync));
    Btn_Export = Button("Btn_Export", MessageText(TVellMessageID::msgExport));
    Btn_Delete = Button("Btn_Delete", MessageText(TVellMessageID::msgDelete));
    for (QToolButton* button : {Btn_MoveUp, Btn_MoveDown, Btn_Edit, Btn_Sync, Btn_Export, Btn_Delete})
        top->addWidget(button);
    main->addLayout(top);
    CreateOwnerLine(*main);
    Lab_Description = new QLabel(this);
    Lab_Description->setObjectName(QStringLiteral("Lab_Description"));
    main->addWidget(Lab_Description, 1);
    auto* bottom = new QHBoxLayout;
    Chk_LibShow = new QCheckBox(MessageText(TVellMessageID::msgUserLibDisplayInMyLibraries), this);
    Chk_LibShow->setObjectName(QStringLiteral("Chk_LibShow"));
    Btn_Publish = new QPushButton(this);
    Btn_Publish->setObjectName(QStringLiteral("Btn_Publish"));
    Btn_Publish->setMinimumWidth(80);
    Btn_Share = new QPushButton(MessageText(TVellMessageID::msgUserLibShareTo), this);
    Btn_Share->setObjectName(QStringLiteral("Btn_Share"));
    Btn_Share->setMinimumWidth(86);
    bottom->addWidget(Chk_LibShow);
    bottom->addStretch(1);
    bottom->addWidget(Btn_Publish);
    bottom->addWidget(Btn_Share);
    main->addLayout(bottom);
    // The signals are connected before the first fill, which is why UpdateView has to silence the
    // check box while it sets it.
    Connect();
    UpdateInfo();
    UpdateView();
}

// The labels belong to the row and the line's layout to the column it is added to, so nothing here
// needs deleting. ViewOwned hides the labels one by one, as a layout has no visibility of its own.
void TFrame_UserLibItem::CreateOwnerLine(QBoxLayout& column)
{
    auto* line = new QHBoxLayout;
    Lab_OwnerTitle = new QLabel(MessageText(TVellMessageID::msgUserLibOwner), this);
    Lab_OwnerTitle->setObjectName(QStringLiteral("Lab_OwnerTitle"));
    Lab_OwnerEmail = new QLabel(this);
    Lab_OwnerEmail->setObjectName(QStringLiteral("Lab_OwnerEmail"));
    Lab_Sharecount = new QLabel(this);
    Lab_Sharecount->setObjectName(QStringLiteral("Lab_Sharecount"));
    line->addWidget(Lab_OwnerTitle);
    line->addWidget(Lab_OwnerEmail);
    line->addSpacing(10);
    line->addWidget(Lab_Sharecount);
    line->addStretch(1);
    column.addLayout(line);
}

// The text doubles as the tool tip, which is what explains the two move buttons once they show
// arrows. UpdateInfo later replaces the tip of Btn_Delete.
QToolButton* TFrame_UserLibItem::Button(const char* name, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    return button;
}

void TFrame_UserLibItem::Connect()
{
    // The dialogs below are modal: while one is open the manager may build
    // its rows again (the cloud state arrived), so the row that opened it
    // may be gone when it closes.
    connect(Btn_Edit, &QToolButton::clicked, this, [this] {
        // The order in the condition matters: the dialog runs first, and only then is the pointer
        // asked whether the row outlived it.
        QPointer<TFrame_UserLibItem> alive(this);
        if (TUserLibCommands::EditLibrary(FManager, FLib, window()) && alive)
            UpdateInfo();
    });
    connect(Btn_Export, &QToolButton::clicked, this, [this] { TUserLibCommands::ExportLibrary(FManager, FLib); });
    connect(Btn_Delete, &QToolButton::clicked, this, [this] { Btn_DeleteClick(); });
    connect(Btn_Publish, &QPushButton::clicked, this, [this] { Btn_PublishClick(); });
    connect(Btn_Sync, &QToolButton::clicked, this, [this] { Btn_SyncClick(); });
    connect(Btn_Share, &QPushButton::clicked, this, [this] { Btn_ShareClick(); });
    // The row only names the direction, -1 for up and 1 for down, and touches nothing of itself
    // after the call.
    connect(Btn_MoveUp, &QToolButton::clicked, this, [this] {
        if (OnMoveProc)
            OnMoveProc(this, -1);
    });
    connect(Btn_MoveDown, &QToolButton::clicked, this, [this] {
        if (OnMoveProc)
            OnMoveProc(this, 1);
    });
    // The toggled signal also fires when code sets the box, not just on a click, so each
    // setChecked on it needs its signals blocked.
    connect(Chk_LibShow, &QCheckBox::toggled, this, [this](bool shown) { Chk_LibShowChange(shown); });
}

// The side panel behind the dialog follows at once, opening the library
// that was just shown again.
void TFrame_UserLibItem::Chk_LibShowChange(bool shown)
{
    if (shown == FLib.Info.IsShow)
        return;
    // The flag is read again after this call instead of trusting the argument: if the group left
    // it unchanged, UpdateView puts the tick back and the side panel is not rebuilt.
    FManager.Group().ShowLib(FLib.Info.ID, shown);
    UpdateView();
    if (FLib.Info.IsShow != FIsShow) {
        FIsShow = FLib.Info.IsShow;
        FManager.BuildLibrary(true, FIsShow ? FLib.Info.ID : QString());
    }
}

void TFrame_UserLibItem::Btn_ShareClick()
{
    // One share dialog per row: a second click while the first is open is ignored.
    if (FIsShowShareDlg)
        return;
    FIsShowShareDlg = true;
    QPointer<TFrame_UserLibItem> alive(this);
    // The dialog lives on the stack, so its parent is the window and not the row. A row destroyed
    // while the dialog is open would otherwise delete its child, which was never allocated on the
    // heap.
    TFrm_UserLibShareDlg dialog(FManager, FLib.Info.ID, window());
    TUserLibDialogRunner::Run(dialog);
    if (!alive)
        return;
    // A member, so it may be cleared only after the check above; the count of shares may have
    // changed, hence the refresh.
    FIsShowShareDlg = false;
    UpdateInfo();
}

void TFrame_UserLibItem::Shade(bool on)
{
    if (ShowShade)
        ShowShade(on);
}

// The library was deleted or unsubscribed: its object may be gone already.
void TFrame_UserLibItem::Gone()
{
    // An earlier request for a rebuild is kept, and a library that was not shown adds none.
    // FIsShow is used because the flag in FLib may no longer exist.
    FManager.IsNeedBuildLibrary = FManager.IsNeedBuildLibrary || FIsShow;
    // Must stay last: the owner may destroy the row in this call.
    if (OnDeleteProc)
        OnDeleteProc(this);
}

// A subscription is cancelled, a library on the cloud is deleted there
// first (so that no sync brings it back), any other library only here.
void TFrame_UserLibItem::Btn_DeleteClick()
{
    const TVellUserLibInfo& info = FLib.Info;
    const bool owned = FManager.CheckPermission(FLib);
    QPointer<TFrame_UserLibItem> alive(this);
    if (!info.IsShared) {
        const bool shown = FIsShow;
        if (TUserLibCommands::DeleteLibrary(FManager, FLib)) {
            if (alive)
                Gone();
            else
                FManager.IsNeedBuildLibrary = FManager.IsNeedBuildLibrary || shown;
        }
        return;
    }
    // Decides the question, the request and the final message together. A public library of the
    // user's own is not unsubscribed from but deleted on the cloud.
    const bool unsubscribe = info.IsPublicLib && !owned;
    // The question comes first and the pointer is tested after it, since the row may vanish while
    // the question is open.
    if (!Confirmed(unsubscribe ? TVellMessageID::msgUserLibCancelSubscribeConfirm : TVellMessageID::msgUserLibDeletePublishedConfirm) ||
        !alive)
        return;
    const auto done = [alive, unsubscribe](const TUserLibSyncCallBackInfo& reply) {
        if (!alive)
            return;
        alive->Shade(false);
        // A refused request leaves the library as it was: the row stays and is only drawn again.
        // Gone runs on success alone, as the last step.
        if (reply.Code != 0) {
            TToast::ShowToast(reply.ServerMessage);
            alive->UpdateView();
            return;
        }
        TToast::ShowToast(MessageText(unsubscribe ? TVellMessageID::msgUserLibUnsubscribeSucceed : TVellMessageID::msgUserLibDeleteSucceed));
        alive->Gone();
    };
    Shade(true);
    if (unsubscribe)
        FManager.UserLibSync().RemovePublicLib(info.LibID, done);
    else
        FManager.UserLibSync().RemoveUserLib(info.ID, done);
}

void TFrame_UserLibItem::Btn_PublishClick()
{
    // Remembered before the request, because a successful one may change IsShared, and the message
    // must name what was asked for.
    const bool unpublish = FLib.Info.IsShared;
    QPointer<TFrame_UserLibItem> alive(this);
    const auto done = [alive, unpublish](const TUserLibSyncCallBackInfo& reply) {
        if (!alive)
            return;
        alive->Shade(false);
        TToast::ShowToast(reply.Code != 0 ? reply.ServerMessage
                                          : MessageText(unpublish ? TVellMessageID::msgUserLibUnpublishSucceed
                                                                  : TVellMessageID::msgUserLibUploadSucceed));
        alive->UpdateInfo();
        alive->UpdateView();
    };
    Shade(true);
    if (unpublish)
        FManager.UserLibSync().RemovePublishUserLib(FLib.Info.ID, done);
    else
        FManager.UserLibSync().SyncUserLib(FLib.Info.ID, done);
}

void TFrame_UserLibItem::Btn_SyncClick()
{
    QPointer<TFrame_UserLibItem> alive(this);
    // Taken before the sync, which may clear the flag. Only a change from true to false means that
    // this sync brought the library here.
    const bool wasToDownload = FLib.Info.IsNeedDownlaod;
    Shade(true);
    FManager.UserLibSync().SyncUserLib(FLib.Info.ID, [alive, wasToDownload](const TUserLibSyncCallBackInfo& reply) {
        if (!alive)
            return;
        alive->Shade(false);
        TToast::ShowToast(reply.Code != 0 ? reply.ServerMessage : MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
        // A library the service no longer has leaves the side panel when
        // the dialog closes; one just downloaded opens there at once,
        // behind the dialog.
        const TVellUserLibInfo& info = alive->FLib.Info;
        // Compares the state before with the state after: with FIsShow true and IsShow now false,
        // the panel still holds a library that should leave it.
        if (alive->FIsShow && !info.IsShow)
            alive->FManager.IsNeedBuildLibrary = true;
        if (wasToDownload && !info.IsNeedDownlaod && info.IsShow) {
            alive->FIsShow = true;
            alive->FManager.BuildLibrary(true, info.ID);
        }
        // The texts come before the view: ViewNeedDownload overwrites the description with its
        // hint, and the other order would wipe that hint out. After a download the same order
        // brings the real description back.
        alive->UpdateInfo();
        alive->UpdateView();
    });
}

void TFrame_UserLibItem::UpdateInfo()
{
    Lab_Name->setText(FLib.Info.Name);
    Lab_Description->setText(FLib.Info.Description);
    Lab_OwnerEmail->setText(FLib.Info.OwnerEmail);
    QString count = MessageText(TVellMessageID::msgUserLibShareCount);
    Lab_Sharecount->setText(count.replace(QStringLiteral("%d"), QString::number(FLib.Info.ShareCount)));
    const QPixmap thumb(FLib.GetThumbFile());
    // Without a readable thumbnail the label keeps the picture it had.
    if (!thumb.isNull())
        Img_Thumb->setPixmap(thumb.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The same condition as in Btn_DeleteClick, so the tip names the action that a click will
    // start.
    Btn_Delete->setToolTip(MessageText(FLib.Info.IsPublicLib && !FManager.CheckPermission(FLib) ? TVellMessageID::msgUserLibUnsubscribe
                                                                                                : TVellMessageID::msgDelete));
}

// Can run any number of times on one row: it first undoes what an earlier pass may have left, such
// as the strike-out, the pale colour, the tool tip and the badge, and then applies the present
// state.
void TFrame_UserLibItem::UpdateView()
{
    for (QWidget* hidden : std::initializer_list<QWidget*>{Btn_Edit, Btn_Sync, Btn_Export, Btn_Delete})
        hidden->hide();
    {
        // Keeps setChecked from being taken for a click by the user. The block ends with the
        // braces, so later clicks are heard again.
        const QSignalBlocker quiet(Chk_LibShow);
        Chk_LibShow->setChecked(FLib.Info.IsShow);
    }
    QFont font = Lab_Name->font();
    font.setStrikeOut(false);
    Lab_Name->setFont(font);
    Lab_Name->setToolTip(QString());
    for (QLabel* label : {Lab_OwnerTitle, Lab_OwnerEmail, Lab_Sharecount, Lab_Description})
        label->setStyleSheet(GreyText);
    Img_IsPublic->hide();
    if (FManager.CheckPermission(FLib))
        ViewOwned();
    else
        ViewOthers();
}

// Starts from the full set of controls and takes away what the state forbids. For a library that
// is only local, with IsShared and IsCloudDeleted false, the owner line, Share and Sync are hidden
// and the publish button offers the upload.
void TFrame_UserLibItem::ViewOwned()
{
    const TVellUserLibInfo& info = FLib.Info;
    for (QWidget* shown : std::initializer_list<QWidget*>{Btn_Publish, Btn_Share, Btn_Export, Btn_Delete, Btn_Edit, Chk_LibShow, Btn_MoveUp, Btn_MoveDown})
        shown->show();
    for (QWidget* owner : std::initializer_list<QWidget*>{Lab_OwnerTitle, Lab_OwnerEmail, Lab_Sharecount})
        owner->setVisible(info.IsShared || info.IsCloudDeleted);
    // On the cloud the owner may take it off again and keep it here.
    Btn_Publish->setText(MessageText(info.IsShared ? TVellMessageID::msgCloudUnRelease : TVellMessageID::msgUpload));
    // Has to precede ViewNeedDownload: a shared library not yet downloaded would otherwise get its
    // Share button back.
    Btn_Share->setVisible(info.IsShared);
    if (info.IsNeedDownlaod)
        ViewNeedDownload();
    if (info.IsCloudDeleted)
        ViewCloudDeleted(MessageText(TVellMessageID::msgUserLibCloudDeleted));
    Btn_Sync->setVisible(info.IsShared);
}

// On the cloud but not on this computer: nothing to edit, export or share
// until Sync has downloaded it, which the row says where the description
// will be.
void TFrame_UserLibItem::ViewNeedDownload()
{
    for (QWidget* hidden : std::initializer_list<QWidget*>{Btn_Publish, Btn_Share, Btn_Export, Btn_Edit})
        hidden->hide();
    // The owner can delete and a subscriber can unsubscribe without downloading first. A library
    // merely shared with the user offers no Delete in this state.
    Btn_Delete->setVisible(FManager.CheckPermission(FLib) || FLib.Info.IsAddPublicLib);
    Lab_Description->setText(MessageText(TVellMessageID::msgUserLibNeedDownload));
    Lab_Name->setToolTip(Lab_Description->text());
}

void TFrame_UserLibItem::ViewOthers()
{
    const TVellUserLibInfo& info = FLib.Info;
    for (QWidget* shown : std::initializer_list<QWidget*>{Chk_LibShow, Btn_Sync, Lab_OwnerTitle, Lab_OwnerEmail})
        shown->show();
    for (QWidget* hidden : std::initializer_list<QWidget*>{Btn_Publish, Btn_Share, Btn_Export, Btn_Delete, Btn_Edit, Lab_Sharecount,
                                                           Btn_MoveUp, Btn_MoveDown})
        hidden->hide();
    // For a public library the hint says it was deleted; for any other, that the sharing was
    // cancelled.
    if (info.IsCloudDeleted)
        ViewCloudDeleted(MessageText(info.IsPublicLib ? TVellMessageID::msgUserLibCloudDeleted : TVellMessageID::msgUserLibSharingCancelled));
    if (info.IsAddPublicLib) {
        Btn_Delete->show();
        Img_IsPublic->show();
    }
    // Skipped for a library gone from the cloud: the download hint would replace the tool tip just
    // set, and Delete would be hidden again where IsAddPublicLib is false.
    if (info.IsNeedDownlaod && !info.IsCloudDeleted)
        ViewNeedDownload();
}

// Struck out and pale, with only Delete left: the library is kept on disk
// until the user deletes it.
void TFrame_UserLibItem::ViewCloudDeleted(const QString& hint)
{
    // Changes the label's own font, which stays struck out until UpdateView resets it.
    QFont font = Lab_Name->font();
    font.setStrikeOut(true);
    Lab_Name->setFont(font);
    Lab_Name->setToolTip(hint);
    for (QLabel* label : {Lab_OwnerTitle, Lab_OwnerEmail, Lab_Sharecount, Lab_Description})
        label->setStyleSheet(PaleText);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Btn_Publish, Btn_Share, Btn_Export, Btn_Edit, Chk_LibShow, Btn_Sync, Btn_MoveUp,
                                                           Btn_MoveDown})
        hidden->hide();
    // Shown explicitly, because ViewOthers hides the button before it comes here.
    Btn_Delete->show();
}
