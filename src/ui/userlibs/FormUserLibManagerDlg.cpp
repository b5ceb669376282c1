/*
 * Keeps a column of rows in step with the library group that FManager holds. InitUserLibs discards
 * the rows and builds them from the group; creating, importing, moving and the cloud answer all
 * end there, while a deletion takes out its single row. On the first show with an account, the
 * list gives way to a spinner until the service has answered. Changes that the side panel must
 * follow are noted in FManager.IsNeedBuildLibrary, which RowDeleted also acts on at once.
 */
#include "ui/userlibs/FormUserLibManagerDlg.h"

#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/userlibs/FrameUserLibItem.h"
#include "ui/userlibs/UUserLibBusyShade.h"
#include "ui/userlibs/UUserLibCommands.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TFrm_UserLibManagerDlg::TFrm_UserLibManagerDlg(TVellUserLibManager& manager, QWidget* parent)
    : TFrm_Dialog(parent), FManager(manager)
{
    setObjectName(QStringLiteral("Frm_UserLibManagerDlg"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 20, 20, 0);
    ScrollBox_Libs = new QScrollArea(ClientArea());
    ScrollBox_Libs->setObjectName(QStringLiteral("ScrollBox_Libs"));
    ScrollBox_Libs->setWidgetResizable(true);
    ScrollBox_Libs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox_Libs->setStyleSheet(QStringLiteral("QScrollArea { border: 1px solid #999999; background: white; }"));
    FList = new QWidget;
    FList->setObjectName(QStringLiteral("Lay_Libs"));
    FList->setStyleSheet(QStringLiteral("#Lay_Libs { background: white; }"));
    FColumn = new QVBoxLayout(FList);
    FColumn->setContentsMargins(0, 0, 0, 0);
    FColumn->setSpacing(10);
    FColumn->addStretch(1);
    ScrollBox_Libs->setWidget(FList);
    Lab_NoLibs = new QLabel(MessageText(TVellMessageID::msgUserLibNoLibs), ClientArea());
    Lab_NoLibs->setObjectName(QStringLiteral("Lab_NoLibs"));
    Lab_NoLibs->setAlignment(Qt::AlignCenter);
    column->addWidget(ScrollBox_Libs, 1);
    column->addWidget(Lab_NoLibs, 1);
    Rect_SyncHint = new TUserLibBusyShade(*ScrollBox_Libs);
    Ani_Process = new TActivityIndicator(ClientArea());
    Ani_Process->setObjectName(QStringLiteral("Ani_Process"));
    Ani_Process->hide();
    DoCreateInitia({TDialogButtonType::BtCancel}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserLibManage));
    if (ButtonCancel())
        ButtonCancel()->setText(MessageText(TVellMessageID::msgClose));
    Btn_New = new QPushButton(MessageText(TVellMessageID::msgUserLibNewLibrary), this);
    Btn_New->setObjectName(QStringLiteral("Btn_New"));
    Btn_Import = new QPushButton(MessageText(TVellMessageID::msgUserLibImport), this);
    Btn_Import->setObjectName(QStringLiteral("Btn_Import"));
    AddToBottomLeft(Btn_New);
    AddToBottomLeft(Btn_Import);
    connect(Btn_New, &QPushButton::clicked, this, [this] {
        if (TUserLibCommands::CreateLibrary(FManager, this))
            InitUserLibs();
    });
    connect(Btn_Import, &QPushButton::clicked, this, [this] {
        if (TUserLibCommands::ImportLibrary(FManager))
            InitUserLibs();
    });
    SetClientSize(550, 605);
    // The rows come from the local group first, so the list is filled even when no account is
    // signed in and LoadCloudState returns early.
    InitUserLibs();
}

void TFrm_UserLibManagerDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // A later show of the same dialog object does not ask the cloud again.
    if (FShown)
        return;
    FShown = true;
    LoadCloudState();
}

void TFrm_UserLibManagerDlg::resizeEvent(QResizeEvent* event)
{
    TFrm_Dialog::resizeEvent(event);
    Ani_Process->move((ClientArea()->width() - TActivityIndicator::Side) / 2, (ClientArea()->height() - TActivityIndicator::Side) / 2);
}

// Whatever the service answers, the rows are built again: a failed request
// leaves the libraries as they were.
void TFrm_UserLibManagerDlg::LoadCloudState()
{
    // Without an account there is no cloud.
    if (FManager.CurrentEmail().isEmpty())
        return;
    FLoading = true;
    ScrollBox_Libs->hide();
    Lab_NoLibs->hide();
    Ani_Process->show();
    Ani_Process->raise();
    Ani_Process->SetSpinning(true);
    // Becomes null when the dialog is destroyed, so a late answer is dropped instead of reaching a
    // dead object.
    QPointer<TFrm_UserLibManagerDlg> alive(this);
    FManager.UserLibSync().GetAllCloudUserLibInfo([alive](bool ok, const QList<TVellUserLibSync::TCloudLib>& libs) {
        if (!alive)
            return;
        TFrm_UserLibManagerDlg& self = *alive;
        self.FLoading = false;
        self.Ani_Process->SetSpinning(false);
        self.Ani_Process->hide();
        if (ok) {
            QSet<QString> listed;
            for (const TVellUserLibSync::TCloudLib& lib : libs) {
                // Each ID goes in, also that of a library with no local copy, because MarkUnlisted
                // compares the group with the complete cloud list.
                listed.insert(lib.ID);
                TVellUserLib* local = self.FManager.UserLibSync().FindByCloudId(lib.ID);
                // FindByCloudId gives null for a library that is not on this computer. The share
                // count is recorded just for local libraries that pass CheckPermission.
                if (local && self.FManager.CheckPermission(*local))
                    self.FManager.Group().RecordShareCount(local->Info.ID, lib.SharedCount);
            }
            // Those marked leave the side panel.
            if (!self.FManager.Group().MarkUnlisted(listed).isEmpty())
                self.FManager.IsNeedBuildLibrary = true;
            // Those not on this computer get a row whose Sync downloads them.
            self.FManager.Group().RecordCloudLibs(libs);
        }
        // This also ends the loading view: ShowEmptyState, called at its end, brings back either
        // the scroll area or the text, both hidden when the request began.
        self.InitUserLibs();
    });
}

void TFrm_UserLibManagerDlg::InitUserLibs()
{
    // A row's own arrow or dialog may be what asked for the new rows: the
    // button is still inside its click then, so the old rows go only once
    // the event loop is back.
    for (TFrame_UserLibItem* row : FRows) {
        // Out of the layout at once, although the row itself lives on for a while: the new rows
        // are inserted from index 0 and count on finding just the stretch there.
        FColumn->removeWidget(row);
        row->hide();
        // The old rows outlive this call, and the new ones take the same names. Without the
        // clearing, a lookup of Item_0 could still find the old row.
        row->setObjectName(QString());
        row->deleteLater();
    }
    FRows.clear();
    int place = 0;
    for (const auto& lib : FManager.Group().UserLibList()) {
        // Another owner's public library whose subscription was cancelled:
        // the public libraries dialog offers it again.
        if (FManager.Group().IsUnsubscribedPublic(lib->Info))
            continue;
        auto* row = new TFrame_UserLibItem(FManager, *lib, FList);
        row->setObjectName(QStringLiteral("Item_%1").arg(place));
        // These callbacks hold the bare dialog pointer. That works because the rows are children
        // of FList, which the scroll area owns, so they are destroyed along with the dialog.
        row->OnDeleteProc = [this](TFrame_UserLibItem* gone) { RowDeleted(gone); };
        row->OnMoveProc = [this](TFrame_UserLibItem* moved, int delta) { RowMoved(moved, delta); };
        row->ShowShade = [this](bool on) { Rect_SyncHint->SetOn(on); };
        // place counts the rows made, not the libraries passed: if the second of three libraries
        // is skipped, the first and third become Item_0 and Item_1. The stretch is pushed along
        // and stays last.
        FColumn->insertWidget(place++, row);
        row->show();
        FRows.push_back(row);
    }
    ShowEmptyState();
}

void TFrm_UserLibManagerDlg::ShowEmptyState()
{
    // Exactly one of the two is visible, depending on whether there are rows.
    ScrollBox_Libs->setVisible(!FRows.empty());
    Lab_NoLibs->setVisible(FRows.empty());
}

// The row's library object is gone with it: the row goes at once, the rest
// keep their places.
void TFrm_UserLibManagerDlg::RowDeleted(TFrame_UserLibItem* row)
{
    // The row leaves FRows before anything else walks the vector. It must not be asked for its
    // UserLib() here, and it is deleted later because it is the one making this call.
    FRows.erase(std::remove(FRows.begin(), FRows.end(), row), FRows.end());
    row->hide();
    row->deleteLater();
    // Closes the gap in the names: when Item_1 of three goes, the former Item_2 becomes Item_1.
    for (size_t i = 0; i < FRows.size(); ++i)
        FRows[i]->setObjectName(QStringLiteral("Item_%1").arg(i));
    ShowEmptyState();
    if (FManager.IsNeedBuildLibrary)
        FManager.BuildLibrary(true, QString());
}

void TFrm_UserLibManagerDlg::RowMoved(TFrame_UserLibItem* row, int delta)
{
    const auto& libs = FManager.Group().UserLibList();
    // The library is found by the address of its object, which the row refers to. place is thus an
    // index in the group's list, not among the rows.
    const auto it = std::find_if(libs.begin(), libs.end(), [row](const auto& lib) { return lib.get() == &row->UserLib(); });
    // With three libraries, moving the first by 1 gives place 1, while moving the last by 1 gives
    // 3 and is refused below. A library that was not found also gets a number here, but the check
    // for end() comes before any use of it.
    const int place = int(it - libs.begin()) + delta;
    if (it == libs.end() || place < 0 || place >= int(libs.size()))
        return;
    if (FManager.Group().MoveLib(row->UserLib().Info.ID, place)) {
        FManager.IsNeedBuildLibrary = true;
        // Replaces the calling row too, which is why row is not touched after this.
        InitUserLibs();
    }
}
