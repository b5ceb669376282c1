/*
 * Lists the user's cloud projects in a table and runs the actions on the selected one: publish,
 * share, protect, download, show history, remove. Table row i shows FProjects[i], and every change
 * has to keep the two in step. Answers to requests arrive later, so their callbacks hold a guarded
 * pointer to the dialog, and those that change a project find it again by its ID. An accepted
 * dialog leaves the downloaded file, and for a cloud project its ID and version, in its fields.
 */
#include "ui/cloud/FormCloudProjects.h"

#include "model/cloud/UCloudStateManager.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UClipboardText.h"
#include "base/utils/UDialogTypes.h"
#include "model/cloud/UCloudProjectList.h"
#include "model/cloud/UCloudPublishRequest.h"
#include "model/cloud/UCloudRevisionFile.h"
#include "model/cloud/UCloudSyncError.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/cloud/FormSetSharePassword.h"
#include "ui/controls/UToast.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The order is shared by the header labels in the constructor and the text array in UpdateRow, so
// a new column has to be added in all three places. ColumnCount must stay last, as it gives the
// number of columns.
enum TColumn { ColName, ColType, ColDate, ColURL, ColKey, ColPassword, ColState, ColumnCount };

// A platform name not listed here, an empty one included, is shown as web.
QString PlatformDisplayName(const QString& platform)
{
    if (platform == QLatin1String("MtMobile"))
        return MessageText(TVellMessageID::msgMobile);
    if (platform == QLatin1String("MtPad"))
        return MessageText(TVellMessageID::msgNewProjectTabletpc);
    if (platform == QLatin1String("MtDesktop"))
        return MessageText(TVellMessageID::msgNewProjectDesktop);
    if (platform == QLatin1String("MtCustom"))
        return MessageText(TVellMessageID::msgNewProjectCustom);
    if (platform == QLatin1String("MtBlank"))
        return MessageText(TVellMessageID::msgTemplateEmpty);
    return MessageText(TVellMessageID::msgWeb);
}

} // namespace

TFrm_CloudProjects::TFrm_CloudProjects(QWidget* parent)
    : TFrm_Dialog(parent), FPublisher(this), FDownload(this), FRequests(std::make_unique<Rtl::TFreeNotifier>())
{
    // The questions are held in function members, so DoRemove and DownloadAndOpen depend only on
    // the answer and another way of asking can be assigned.
    ConfirmRemove = [] {
        return TAlert::CheckInput(MessageText(TVellMessageID::msgCloudRemoveCloudProjectTips), QString(), QStringLiteral("delete"));
    };
    AskYesNo = [](const QString& text) { return TAlert::YesNo(text) == mrYes; };
    auto* column = new QVBoxLayout(ClientArea());
    Lst_Project = new QTableWidget(0, ColumnCount, ClientArea());
    Lst_Project->setObjectName(QStringLiteral("Lst_Project"));
    Lst_Project->setHorizontalHeaderLabels(
            {MessageText(TVellMessageID::msgCloudPublishProjectName), MessageText(TVellMessageID::msgCloudPublishProjectPlatform),
             MessageText(TVellMessageID::msgCloudPublishLastUpdateDate), MessageText(TVellMessageID::msgCloudShareURL),
             MessageText(TVellMessageID::msgCloudPublishMatchKey), MessageText(TVellMessageID::msgCloudSharePassword),
             MessageText(TVellMessageID::msgCloudPublishState)});
    Lst_Project->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst_Project->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst_Project->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst_Project->verticalHeader()->hide();
    Lst_Project->horizontalHeader()->setStretchLastSection(true);
    // The state column has no width here because the last section stretches over the space that is
    // left.
    for (const auto& [col, width] : {std::pair{ColName, 200}, {ColType, 80}, {ColDate, 130}, {ColURL, 330}, {ColKey, 90}, {ColPassword, 90}})
        Lst_Project->setColumnWidth(col, width);
    column->addWidget(Lst_Project, 1);
    // The translated text is escaped because the label shows it as HTML. Clicking the link fetches
    // the list again.
    Lbl_Msg = new QLabel(QStringLiteral("<a href=\"retry\">%1</a>").arg(MessageText(TVellMessageID::msgCloudGetProjectListError).toHtmlEscaped()),
                         ClientArea());
    Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
    Lbl_Msg->setAlignment(Qt::AlignCenter);
    Lbl_Msg->hide();
    connect(Lbl_Msg, &QLabel::linkActivated, this, [this] { DoGetCloudProjectList(); });
    column->addWidget(Lbl_Msg);
    ProgressBar = new QProgressBar(ClientArea());
    ProgressBar->hide();
    column->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    // The name given here becomes the object name by which Button finds the button later, so a
    // renamed button must be renamed in UpdateActions too.
    const auto add = [&](const char* name, const QString& text, void (TFrm_CloudProjects::*action)()) {
        auto* button = new QPushButton(text, ClientArea());
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        buttons->addWidget(button);
    };
    add("btn", MessageText(TVellMessageID::msgCloudRelease), &TFrm_CloudProjects::DoPublishChange);
    add("check", MessageText(TVellMessageID::msgCloudViewProject), &TFrm_CloudProjects::OpenAddress);
    add("copy", MessageText(TVellMessageID::msgCloudCopyShareURL), &TFrm_CloudProjects::CopyAddress);
    add("review", MessageText(TVellMessageID::msgEnterpriseProjectNotifyReview), &TFrm_CloudProjects::DoSetPassword);
    add("key", MessageText(TVellMessageID::msgCloudSharePasswordProtect), &TFrm_CloudProjects::DoSetPassword);
    add("download", MessageText(TVellMessageID::msgDownload) + QStringLiteral(" (Enter)"), &TFrm_CloudProjects::DoDownload);
    add("reversion", MessageText(TVellMessageID::msgCloudProjectViewHistory), &TFrm_CloudProjects::ShowRevisions);
    add("remove", MessageText(TVellMessageID::msgDelete) + QStringLiteral(" (Del)"), &TFrm_CloudProjects::DoRemove);
    buttons->addStretch();
    add("close", MessageText(TVellMessageID::msgClose), &TFrm_CloudProjects::reject);
    column->addLayout(buttons);
    // The review button opens the notice, not the password.
    disconnect(Button("review"), &QPushButton::clicked, this, nullptr);
    connect(Button("review"), &QPushButton::clicked, this, [this] {
        if (SelectedRow() >= 0)
            FPublisher.ShowReviewForm(FProjects[size_t(SelectedRow())]);
    });
    connect(Lst_Project, &QTableWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(1170, 600);
    SetTitle(MessageText(TVellMessageID::msgMyCloudProjects));
    // No row is selected yet, so this disables the project actions until the list has arrived.
    UpdateActions();
}

TFrm_CloudProjects::~TFrm_CloudProjects() = default;

// Gives null for an unknown name, and the callers use the result directly, so the names must match
// those set in the constructor.
QPushButton* TFrm_CloudProjects::Button(const char* name) const
{
    return findChild<QPushButton*>(QLatin1String(name));
}

void TFrm_CloudProjects::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // The list is fetched at the first showing only. Later showings keep the current rows, and the
    // retry link is the other way to fetch.
    if (!FFetched) {
        FFetched = true;
        DoGetCloudProjectList();
    }
}

void TFrm_CloudProjects::DoGetCloudProjectList()
{
    // The guarded pointer turns null when the dialog is destroyed, and a late answer then does
    // nothing.
    QPointer<TFrm_CloudProjects> self(this);
    const auto failed = [self] {
        if (!self)
            return;
        self->Lbl_Msg->show();
        self->Lbl_Msg->raise();
    };
    TCloudPublishRequest::List(FRequests.get(), [self, failed](const TJsonReply& reply) {
        std::vector<TCloudProjectInfo> projects;
        QString error;
        if (!self)
            return;
        // An answer that cannot be parsed ends like a failed request: the retry link appears and
        // the existing rows stay.
        if (!TCloudProjectList::Parse(reply, projects, error))
            return failed();
        self->FillList(projects);
    }, [failed](const QString&, int) { failed(); });
}

void TFrm_CloudProjects::FillList(const std::vector<TCloudProjectInfo>& projects)
{
    Lbl_Msg->hide();
    // The records are replaced before the rows are built, because UpdateRow reads them from
    // FProjects.
    FProjects = projects;
    Lst_Project->setRowCount(0);
    Lst_Project->setRowCount(int(FProjects.size()));
    for (int row = 0; row < int(FProjects.size()); ++row)
        UpdateRow(row);
    // The first project is selected so that the actions are usable at once. The call after it also
    // covers an empty list, where nothing gets selected.
    if (!FProjects.empty())
        Lst_Project->selectRow(0);
    UpdateActions();
}

// Makes new items for the whole row; the table owns them and deletes those they replace. Address,
// key and password stay blank for a project that is not shared.
void TFrm_CloudProjects::UpdateRow(int row)
{
    const TCloudProjectInfo& info = FProjects[size_t(row)];
    const bool shared = info.IsShared();
    // A password can be known to exist without its text being known. The cell then says that one
    // is set instead of looking unprotected.
    const QString password = info.Password.isEmpty() && info.HasPassword ? MessageText(TVellMessageID::msgCloudSharePasswordSet) : info.Password;
    const QString texts[ColumnCount] = {info.Name, PlatformDisplayName(info.Platform), info.LastDate,
                                        shared ? info.ShareURL : QString(), shared ? info.Key : QString(),
                                        shared ? password : QString(),
                                        MessageText(info.PublishedState ? TVellMessageID::msgCloudUnRelease : TVellMessageID::msgCloudRelease)};
    for (int col = 0; col < ColumnCount; ++col)
        Lst_Project->setItem(row, col, new QTableWidgetItem(texts[col]));
    // The state column ends up with a check mark or nothing, replacing the text the loop has just
    // put there.
    Lst_Project->item(row, ColState)->setText(info.PublishedState ? QStringLiteral("✔") : QString());
}

// Returns an index valid for FProjects, or -1. The table can have a current row without a
// selection, so both are checked: with three projects and row 2 selected the result is 2, and
// after the selection is cleared it is -1.
int TFrm_CloudProjects::SelectedRow() const
{
    const int row = Lst_Project->currentRow();
    return Lst_Project->selectionModel()->hasSelection() && row >= 0 && row < int(FProjects.size()) ? row : -1;
}

// Derives the state of the buttons from the selection and from whether the progress bar is
// visible. It has to run after either changes.
void TFrm_CloudProjects::UpdateActions()
{
    const int row = SelectedRow();
    const bool busy = ProgressBar->isVisible();
    // Both conditions come first in the expressions below, so FProjects is not indexed with -1
    // when nothing is selected.
    const bool any = row >= 0 && !busy;
    const bool shared = any && FProjects[size_t(row)].IsShared();
    Button("btn")->setEnabled(any);
    Button("btn")->setText(MessageText(any && FProjects[size_t(row)].PublishedState ? TVellMessageID::msgCloudUnRelease
                                                                                      : TVellMessageID::msgCloudRelease));
    // These four need a share address, so an unshared project leaves them disabled.
    for (const char* name : {"check", "copy", "review", "key"})
        Button(name)->setEnabled(shared);
    for (const char* name : {"download", "reversion", "remove"})
        Button(name)->setEnabled(any);
    Button("close")->setEnabled(!busy);
}

void TFrm_CloudProjects::SetBusy(bool on)
{
    // The bar's visibility is itself the busy mark read by UpdateActions, so it is set before that
    // call. While busy, the list is disabled and the form is told not to close.
    ProgressBar->setVisible(on);
    Lst_Project->setEnabled(!on);
    SetFormCanClose(!on);
    UpdateActions();
}

void TFrm_CloudProjects::DoPublishChange()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QPointer<TFrm_CloudProjects> self(this);
    // The ID is kept rather than the row, as rows may have moved or gone by the time the answer
    // comes.
    const QString id = FProjects[size_t(row)].ID;
    const auto done = [self, id](const TCloudProjectInfo& info) {
        if (!self)
            return;
        for (size_t i = 0; i < self->FProjects.size(); ++i)
            if (self->FProjects[i].ID == id) {
                self->FProjects[i] = info;
                self->UpdateRow(int(i));
            }
        self->UpdateActions();
    };
    const auto fail = [](const QString& message) { TToast::ShowToast(message); };
    if (FProjects[size_t(row)].IsTooOldToPublish()) {
        // Yes downloads the project to open it and changes nothing in the cloud, no goes on with
        // the publication change, and any other answer drops the whole action.
        const int answer = TAlert::YesNoCanel(MessageText(TVellMessageID::msgCloudProjectUpgradeTips),
                                              MessageText(TVellMessageID::msgPrompt));
        if (answer == mrYes)
            return DownloadAndOpen(row, true);
        if (answer != mrNo)
            return;
    }
    // The same button works both ways: the current state decides whether the project is published
    // or withdrawn.
    if (FProjects[size_t(row)].PublishedState)
        FPublisher.UnPublishProject(FProjects[size_t(row)], done, fail);
    else
        FPublisher.PublishProject(FProjects[size_t(row)], nullptr, done, fail);
}

void TFrm_CloudProjects::OpenAddress()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QString url = FProjects[size_t(row)].ShareURL;
    // openUrl passes an address to whichever program handles its scheme, so anything but a web
    // address is refused with a message.
    if (!TCloudProjectList::IsWebAddress(url)) {
        TToast::ShowToast(MessageText(TVellMessageID::msgCloudAddressNotWeb));
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void TFrm_CloudProjects::CopyAddress()
{
    const int row = SelectedRow();
    if (row < 0 || !FProjects[size_t(row)].IsShared())
        return;
    SetClipboardText(FProjects[size_t(row)].ShareURL);
    TToast::ShowToast(MessageText(TVellMessageID::msgCloudCopyURLSuccess));
}

void TFrm_CloudProjects::DoSetPassword()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    TForm_SetSharePassword dialog(this);
    dialog.SetProject(FProjects[size_t(row)]);
    dialog.SendProc = [this](const QString& id, const QString& password, std::function<void()> ok, std::function<void(const QString&)> fail) {
        FPublisher.SetSharePassword(id, password, std::move(ok), std::move(fail));
    };
    // The row is updated only when the dialog was accepted and the password really changed.
    if (FPublisher.RunDialog(dialog) != QDialog::Accepted || !dialog.IsPasswordChanged())
        return;
    FProjects[size_t(row)].Password = dialog.NewPassword();
    // An empty new password means that protection was removed: "abc" gives true, an empty text
    // gives false and a blank cell.
    FProjects[size_t(row)].HasPassword = !dialog.NewPassword().isEmpty();
    UpdateRow(row);
}

void TFrm_CloudProjects::DoDownload()
{
    const int row = SelectedRow();
    if (row >= 0)
        DownloadAndOpen(row, false);
}

// forceOpen: the user already chose to open it, so no second question.
void TFrm_CloudProjects::DownloadAndOpen(int row, bool forceOpen)
{
    const QString target = FDownload.ChooseTarget(FProjects[size_t(row)].Name);
    // No target chosen ends the action before the dialog becomes busy, so there is nothing to
    // undo.
    if (target.isEmpty())
        return;
    ProgressBar->setValue(0);
    SetBusy(true);
    QPointer<TFrm_CloudProjects> self(this);
    const QString cloudId = FProjects[size_t(row)].ID;
    FDownload.FromCloud(cloudId, target, [self, forceOpen, cloudId](const QString& file) {
        if (!self)
            return;
        // Both outcomes end the busy state first, so that the form may close again and the buttons
        // work if the user stays.
        self->SetBusy(false);
        // The result fields are filled before accept, so they are ready when the dialog ends. If
        // the user declines to open the file, the dialog stays open and they keep these values.
        self->FCurrentDownloadFile = file;
        self->FDownloadedCloudID = cloudId;
        self->FDownloadedVersion = self->FDownload.CloudVersion();
        if (forceOpen || self->AskYesNo(MessageText(TVellMessageID::msgCloudProjectIsDownloaded)))
            self->accept();
    }, [self](const QString& message) {
        if (!self)
            return;
        self->SetBusy(false);
        TAlert::Ok(message);
    }, [self](int percent) {
        if (self)
            self->ProgressBar->setValue(percent);
    });
}

void TFrm_CloudProjects::ShowRevisions()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // A revision is a project of its own, never taken for the cloud project
    // (which would offer the newest version over it, or upload it as newest).
    FPublisher.ShowReversionForm(FProjects[size_t(row)], [this](const QString& file) {
        // The file is made independent before anything is recorded. On an error the message is
        // shown, the dialog stays open and the earlier result fields are unchanged.
        try {
            TCloudRevisionFile::MakeOwnProject(file);
        } catch (const ECloudSyncError& error) {
            TAlert::Ok(error.Message());
            return;
        }
        FCurrentDownloadFile = file;
        // An earlier download that was not opened may have left its ID here, which would tie the
        // revision to that project.
        FDownloadedCloudID.clear();
        accept();
    });
}

// Asks for confirmation only when a project is selected. The row stays until the service confirms
// the deletion, so a failure leaves the list as it was.
void TFrm_CloudProjects::DoRemove()
{
    const int row = SelectedRow();
    if (row < 0 || !ConfirmRemove())
        return;
    QPointer<TFrm_CloudProjects> self(this);
    const QString id = FProjects[size_t(row)].ID;
    // Only the cloud copy goes: the local file stays, unlinked, and the user
    // is told it is local only from now on (a later close or open then
    // offers no sync of it).
    TCloudPublishRequest::Delete(FRequests.get(), id, [self, id](const TJsonReply& reply) {
        if (!self)
            return;
        // An answer that arrives can still report a failure, so its content is checked before the
        // row goes.
        if (!TPublishManager::IsComplete(reply)) {
            TToast::ShowToast(MessageText(TVellMessageID::msgFailedtoSubmitData));
            return;
        }
        for (size_t i = 0; i < self->FProjects.size(); ++i)
            if (self->FProjects[i].ID == id) {
                self->FProjects.erase(self->FProjects.begin() + qsizetype(i));
                self->Lst_Project->removeRow(int(i));
                // Selects the project that moved into the gap, or the last one. Removing index 2
                // of three leaves two, and min(2, 1) selects row 1; removing index 0 selects row
                // 0.
                if (!self->FProjects.empty())
                    self->Lst_Project->selectRow(qMin(int(i), int(self->FProjects.size()) - 1));
                break;
            }
        // Called even if the project was no longer in the list, since the cloud copy is gone
        // either way.
        if (self->OnCloudCopyRemoved)
            self->OnCloudCopyRemoved(id);
        self->UpdateActions();
        TToast::ShowToast(MessageText(TVellMessageID::msgCloudDeletedLocalOnly));
    }, [](const QString& message, int) { TToast::ShowToast(message); });
}

// Delete, Return and Enter act on the selected project and go no further. With no selection they
// reach the base dialog like any other key.
void TFrm_CloudProjects::keyPressEvent(QKeyEvent* event)
{
    if (SelectedRow() >= 0 && event->key() == Qt::Key_Delete)
        return DoRemove();
    if (SelectedRow() >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return DoDownload();
    TFrm_Dialog::keyPressEvent(event);
}
