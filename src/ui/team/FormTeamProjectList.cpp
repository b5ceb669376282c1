/*
 * Shows the user's team projects in a table and runs the actions on them: open, publish, set a
 * password, copy or view the address, ask for a review, manage members, browse history and delete.
 * FProjects and the table rows run in parallel, so a row number is the index into both, and code
 * that changes one must change the other. Requests go through TSyncManager between SetBusy(true)
 * and SetBusy(false), and their callbacks update the rows. Opening a project, or downloading a
 * revision from its history, ends in Finish, which keeps the file path and closes the dialog with
 * mrOk. The hooks set in the constructor stand between the actions and the boxes and dialogs they
 * show.
 */
#include "ui/team/FormTeamProjectList.h"

#include "base/options/UPlotvaneOptionsTypes.h"
#include "base/texts/UAlert.h"
#include "model/components/core/UVellTypes.h"
#include "platform/rtl/TMessageManager.h"
#include "base/texts/UMessageFormat.h"
#include "model/team/USyncManager.h"
#include "model/team/UTeamProjectEvents.h"
#include "model/team/UTeamManager.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UToast.h"
#include "ui/team/FormEnterpriseContributorsDlg.h"
#include "ui/team/FormTeamProjectRevisions.h"
#include "ui/team/UTeamPublishManager.h"
#include "base/utils/UClipboardText.h"
#include "ui/cloud/FormSetSharePassword.h"
#include "platform/rtl/TUrlOpener.h"
#include "ui/controls/TQxProgressBar.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Gives the time in the local zone with a 24-hour clock, or an empty text for an invalid time, so
// such a project has a blank cell.
QString ListTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    return local.isValid() ? local.toString(QStringLiteral("MM/dd/yyyy hh:mm")) : QString();
}

// The project's device, as the new-project dialog names it.
QString PlatformText(int platform)
{
    // MtWeb leaves the switch, and so does a number that matches no case, so an unexpected
    // platform is shown as web.
    switch (static_cast<TVellPlatform>(platform)) {
    case TVellPlatform::MtMobile:
        return MessageText(TVellMessageID::msgMobile);
    case TVellPlatform::MtPad:
        return MessageText(TVellMessageID::msgNewProjectTabletpc);
    case TVellPlatform::MtDesktop:
        return MessageText(TVellMessageID::msgNewProjectDesktop);
    case TVellPlatform::MtBlank:
        return MessageText(TVellMessageID::msgTemplateEmpty);
    case TVellPlatform::MtCustom:
        return MessageText(TVellMessageID::msgNewProjectCustom);
    case TVellPlatform::MtWeb:
        break;
    }
    return MessageText(TVellMessageID::msgWeb);
}

QTableWidgetItem* Cell(const QString& text)
{
    // Table items show their text as plain text: a title from the service is never markup.
    auto* item = new QTableWidgetItem(text);
    // The editable flag, which table items have by default, is left out: a double click opens the
    // project and must not start editing the cell.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TFormTeamProjectList::TFormTeamProjectList(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFormTeamProjectList"));
    ShowMessage = [](const QString& text) { TAlert::Ok(text); };
    Toast = [](const QString& text) { TToast::ShowToast(text); };
    AskDeleteWord = [](const QString& text) { return TAlert::CheckInput(text, QString(), QStringLiteral("delete")); };
    OpenMembers = [this](const TProjectInfo& project) {
        TFrm_EnterpriseContributorsDlg dialog(this);
        dialog.SetProjectInfo(project);
        dialog.exec();
    };
    // The dialog is modal, so the local variable captured by reference is still there when a
    // download reports its path. The hook returns that path, or an empty text if no revision was
    // downloaded, and ShowHistory decides by it whether to close the list.
    OpenHistory = [this](const TProjectInfo& project) {
        TFormTeamProjectRevisions dialog(this);
        dialog.SetProjectID(project.ID);
        dialog.SetProjectName(project.Title);
        QString saved;
        dialog.OnDownloaded = [&saved](const QString& path) { saved = path; };
        dialog.exec();
        return saved;
    };
    OpenReview = [this](const TProjectInfo& project) {
        TTeamPublishManager publisher(this);
        publisher.ShowReview(project);
    };
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    CreateParts();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(FittedWidth(), 560);
    LoadLanguageTexts();
}

// As wide as the columns want, but within the window it is opened over, so
// that its close button stays on that window; the last column gives way.
int TFormTeamProjectList::FittedWidth() const
{
    // The result is the window's width less 40, kept between 900 and 1220. A window of 1100 gives
    // 1060, one of 1400 gives 1220, and one of 800 gives 900, which is then wider than the window.
    // With no window to measure, it is 1220.
    constexpr int Wanted = 1220, Least = 900, Margin = 40;
    const QWidget* over = parentWidget() ? parentWidget()->window() : MainForm();
    return over ? qBound(Least, over->width() - Margin, Wanted) : Wanted;
}

void TFormTeamProjectList::CreateParts()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(16, 12, 16, 12);
    Tbl_Projects = new QTableWidget(0, ColumnCount, ClientArea());
    Tbl_Projects->setObjectName(QStringLiteral("Tbl_Projects"));
    Tbl_Projects->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tbl_Projects->setSelectionMode(QAbstractItemView::SingleSelection);
    Tbl_Projects->verticalHeader()->hide();
    // One width per column, in column order. The 0 leaves the last one, with the action buttons,
    // to the stretch set below. FitShortColumns later replaces the widths of the six short
    // columns, so only 180 for the name and 200 for the address last.
    const int widths[] = {180, 80, 120, 200, 70, 100, 70, 50, 0};
    for (int c = 0; c < ColumnCount; ++c)
        if (widths[c] > 0)
            Tbl_Projects->setColumnWidth(c, widths[c]);
    Tbl_Projects->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(Tbl_Projects, 1);
    Txt_Notice = new QLabel(ClientArea());
    // The notice is shown literally, without any guess at markup.
    Txt_Notice->setTextFormat(Qt::PlainText);
    Txt_Notice->hide();
    column->addWidget(Txt_Notice);
    auto* bottom = new QHBoxLayout;
    // The flat bar with its percentage across the middle, as the other
    // transfer windows show it.
    Pb_Progress = new TQxProgressBar(ClientArea());
    Pb_Progress->setFixedHeight(20);
    Pb_Progress->hide();
    bottom->addWidget(Pb_Progress, 1);
    Btn_Open = new QPushButton(ClientArea());
    Btn_Members = new QPushButton(ClientArea());
    Btn_History = new QPushButton(ClientArea());
    Btn_Delete = new QPushButton(ClientArea());
    Btn_Refresh = new QPushButton(ClientArea());
    Btn_Close = new QPushButton(ClientArea());
    const std::pair<QPushButton*, const char*> named[] = {{Btn_Open, "Btn_Open"},       {Btn_Members, "Btn_Members"},
                                                         {Btn_History, "Btn_History"}, {Btn_Delete, "Btn_Delete"},
                                                         {Btn_Refresh, "Btn_Refresh"}, {Btn_Close, "Btn_Close"}};
    for (const auto& [button, name] : named) {
        button->setObjectName(QLatin1String(name));
        bottom->addWidget(button);
    }
    column->addLayout(bottom);
    // The buttons look up the selected row at the moment of the click, while a double click passes
    // the row it hit.
    connect(Btn_Open, &QPushButton::clicked, this, [this] { OpenProject(SelectedRow()); });
    connect(Btn_Members, &QPushButton::clicked, this, [this] { ShowMembers(SelectedRow()); });
    connect(Btn_History, &QPushButton::clicked, this, [this] { ShowHistory(SelectedRow()); });
    connect(Btn_Delete, &QPushButton::clicked, this, [this] { RemoveProject(SelectedRow()); });
    connect(Btn_Refresh, &QPushButton::clicked, this, [this] { LoadProjects(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Tbl_Projects, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(Tbl_Projects, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenProject(row); });
    // The share address reads as a link: a click on it opens it.
    connect(Tbl_Projects, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ColURL)
            ViewURL(row);
    });
    // An empty table sends no selection signal, so this call puts the buttons into their disabled
    // starting state.
    SelectionChanged();
}

void TFormTeamProjectList::LoadLanguageTexts()
{
    // Btn_Close is the last button CreateParts makes, so its presence means that all the parts
    // named below exist.
    if (!Btn_Close)
        return;
    SetTitle(MessageText(TVellMessageID::msgTeamProjectListTitle));
    Tbl_Projects->setHorizontalHeaderLabels({MessageText(TVellMessageID::msgCloudPublishProjectName),
                                             MessageText(TVellMessageID::msgTeamProjectColumnType),
                                             MessageText(TVellMessageID::msgCloudPublishLastUpdateDate),
                                             MessageText(TVellMessageID::msgTeamProjectColumnURL),
                                             MessageText(TVellMessageID::msgCloudPublishMatchKey),
                                             MessageText(TVellMessageID::msgCloudSharePassword),
                                             MessageText(TVellMessageID::msgTeamProjectColumnMember),
                                             MessageText(TVellMessageID::msgTeamProjectColumnState), QString()});
    // New titles can be wider or narrower than those of the previous language, so the short
    // columns are measured again once the headers are set.
    FitShortColumns();
    Btn_Open->setText(MessageText(TVellMessageID::msgTemplateOpen));
    Btn_Open->setToolTip(MessageText(TVellMessageID::msgTeamProjectOpenHint));
    Btn_Members->setText(MessageText(TVellMessageID::msgProjectManageMembers));
    Btn_History->setText(MessageText(TVellMessageID::msgTeamProjectHistoryHint));
    Btn_Delete->setText(MessageText(TVellMessageID::msgDelete));
    Btn_Delete->setToolTip(MessageText(TVellMessageID::msgTeamProjectDeleteHint));
    Btn_Refresh->setText(MessageText(TVellMessageID::msgRefresh));
    Btn_Close->setText(MessageText(TVellMessageID::msgClose));
}

void TFormTeamProjectList::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // Only the first showing loads the projects; later ones keep the list as it is until Refresh
    // is pressed.
    if (!FShownOnce) {
        FShownOnce = true;
        LoadProjects();
    }
}

// Locks the table and the project buttons while a request runs; Close stays usable. Disabling the
// table also disables the action buttons inside its rows. Leaving the busy state resets the
// progress bar and lets SelectionChanged decide which buttons apply, instead of enabling them all.
void TFormTeamProjectList::SetBusy(bool busy)
{
    for (QWidget* w : {static_cast<QWidget*>(Tbl_Projects), static_cast<QWidget*>(Btn_Refresh)})
        w->setEnabled(!busy);
    if (busy) {
        for (QPushButton* b : {Btn_Open, Btn_Members, Btn_History, Btn_Delete})
            b->setEnabled(false);
    } else {
        Pb_Progress->hide();
        Pb_Progress->SetValue(0);
        SelectionChanged();
    }
}

// Shows the local projects at once, then replaces them with the merge of local and remote ones
// when the service answers. If the request fails, the local rows stay and remain usable.
void TFormTeamProjectList::LoadProjects()
{
    const QList<TProjectInfo> local = TTeamManager::Instance().LocalProjects();
    Fill(local);
    // This must come after Fill, whose closing SelectionChanged would otherwise enable the buttons
    // again while the request runs.
    SetBusy(true);
    TSyncManager::LoadProjectInfoList(
        &FLife,
        [this, local](const TTeamList<TProjectInfo>& remote) {
            SetBusy(false);
            // The merge uses the local list captured when loading began, the same one the table
            // has been showing.
            Fill(TTeamManager::Instance().MergeProjects(local, remote.Items));
            // Entries of the answer that were skipped are reported by their number. A later load
            // without any hides the notice again.
            Txt_Notice->setVisible(remote.Skipped > 0);
            Txt_Notice->setText(MessageFormat(TVellMessageID::msgTeamListSkipped, {QString::number(remote.Skipped)}));
            if (!FProjects.isEmpty()) {
                // Fill leaves nothing selected. Selecting the first row enables its buttons, and
                // the focus lets Enter and Delete work at once.
                Tbl_Projects->selectRow(0);
                Tbl_Projects->setFocus();
            }
        },
        [this](const QString& message, int) {
            SetBusy(false);
            // The toast waits until this callback has returned. The timer is tied to the dialog,
            // so it does not fire once the dialog is destroyed.
            QTimer::singleShot(1, this, [this, message] {
                if (Toast)
                    Toast(message);
            });
        });
}

// The projects may outlive the list (a request still holds one).
TFormTeamProjectList::~TFormTeamProjectList()
{
    Unfollow();
}

// Takes this list's handler off each project that has an Events object. It must run before
// FProjects is cleared or destroyed, because the handlers capture this list and an Events object
// may live on elsewhere.
void TFormTeamProjectList::Unfollow()
{
    for (const TProjectInfo& project : std::as_const(FProjects))
        if (project.Events)
            project.Events->RemoveEvent(TTeamProjectEvents::Change, this);
}

// Whoever changed a listed project's publication (a request, a dialog),
// its row shows it.
void TFormTeamProjectList::FollowPublication(const TProjectInfo& changed)
{
    for (int i = 0; i < FProjects.size(); ++i) {
        TProjectInfo& project = FProjects[i];
        // A row is matched by the identity of its shared Events object, not by its ID or position,
        // so the change finds its row even after the rows have moved.
        if (project.Events != changed.Events)
            continue;
        // Only the publication fields are copied; title, update time and the rest of the row's
        // project stay as loaded.
        project.Key = changed.Key;
        project.Password = changed.Password;
        project.HasPassword = changed.HasPassword;
        project.ShareURL = changed.ShareURL;
        project.QRCodeURL = changed.QRCodeURL;
        project.IsPublished = changed.IsPublished;
        ShowRow(i);
        // The row's buttons (Publish or Unpublish) are made again once the
        // click that may have led here has ended.
        if (i == FRowButtonsRow)
            QTimer::singleShot(0, this, [this] { SelectionChanged(); });
    }
}

// Replaces all rows. The argument must not be FProjects itself, since that is emptied before the
// rows are added. Afterwards nothing is selected, and the caller selects a row if it wants one.
void TFormTeamProjectList::Fill(const QList<TProjectInfo>& projects)
{
    // One layout for the whole table, not one per row.
    Tbl_Projects->setUpdatesEnabled(false);
    // Removing the old rows would send selection signals while FProjects and the table do not
    // match. They are held back, and SelectionChanged is called once by hand at the end.
    const QSignalBlocker quiet(Tbl_Projects);
    Unfollow();
    FProjects.clear();
    Tbl_Projects->setRowCount(0);
    // All rows are made in one step, so AddRow finds its row already there and inserts one only
    // when the table is too short.
    Tbl_Projects->setRowCount(int(projects.size()));
    for (const TProjectInfo& project : projects)
        AddRow(project);
    FitShortColumns();
    Tbl_Projects->setUpdatesEnabled(true);
    SelectionChanged();
}

// The short columns as wide as their title or their longest text, so that
// neither is cut ("Team project", the update time, "View code" in any
// language); the name and the address take the widths set at the start.
void TFormTeamProjectList::FitShortColumns()
{
    for (const int column : {ColType, ColUpdated, ColKey, ColPassword, ColMember, ColState})
        Tbl_Projects->resizeColumnToContents(column);
}

void TFormTeamProjectList::AddRow(const TProjectInfo& project)
{
    // The size before the append is the new project's index. The project must be in FProjects
    // before ShowRow, which reads it from there.
    const int row = int(FProjects.size());
    FProjects << project;
    if (project.Events)
        project.Events->AddEvent(TTeamProjectEvents::Change, this, [this](const TProjectInfo& changed) { FollowPublication(changed); });
    if (row >= Tbl_Projects->rowCount())
        Tbl_Projects->insertRow(row);
    ShowRow(row);
}

// Writes the text cells of one row from FProjects and can be called again after any change. The
// action column is left alone, as its buttons belong to PlaceRowButtons.
void TFormTeamProjectList::ShowRow(int row)
{
    const TProjectInfo& project = FProjects[row];
    // Phone and tablet projects have a view code while published.
    const bool code = project.IsPublished && (project.Platform == 0 || project.Platform == 1);
    Tbl_Projects->setItem(row, ColName, Cell(project.Title));
    Tbl_Projects->setItem(row, ColType, Cell(project.ID.isEmpty() ? QString() : PlatformText(project.Platform)));
    Tbl_Projects->setItem(row, ColUpdated, Cell(ListTime(project.UpdateTime)));
    Tbl_Projects->setItem(row, ColURL, Cell(project.IsPublished ? project.ShareURL : QString()));
    Tbl_Projects->setItem(row, ColKey, Cell(code ? project.Key : QString()));
    // The service never sends a password back, only whether one is set.
    const QString password = project.Password.isEmpty() && project.HasPassword
                                 ? MessageText(TVellMessageID::msgCloudSharePasswordSet)
                                 : project.Password;
    // An unpublished project shows no password, even if one is remembered. A published one shows
    // the password known here, the "set" text if only its existence is known, or nothing.
    Tbl_Projects->setItem(row, ColPassword, Cell(project.IsPublished ? password : QString()));
    Tbl_Projects->setItem(row, ColMember, Cell(project.ID.isEmpty() ? QString() : QStringLiteral("\u2026")));
    // An empty ID marks a project that is not synchronised: it gets the warning sign with a
    // tooltip, and no type or members. A synchronised one gets a tick when published and a blank
    // cell otherwise.
    QTableWidgetItem* state = Cell(project.ID.isEmpty() ? QStringLiteral("\u26A0") : (project.IsPublished ? QStringLiteral("\u2713") : QString()));
    if (project.ID.isEmpty())
        state->setToolTip(MessageText(TVellMessageID::msgTeamProjectUnsynchronized));
    Tbl_Projects->setItem(row, ColState, state);
}

int TFormTeamProjectList::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = Tbl_Projects->selectedRanges();
    // The table selects single whole rows, so the first range is the selected row. -1 means that
    // nothing is selected.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// Sets the lower buttons and the row's own buttons to fit the selected project. It is also called
// by hand wherever rows or their data change without a selection signal.
void TFormTeamProjectList::SelectionChanged()
{
    const int row = SelectedRow();
    // The row is checked against FProjects as well, because the table can briefly have more rows
    // than the list while one is being removed.
    const TProjectInfo* project = row >= 0 && row < FProjects.size() ? &FProjects[row] : nullptr;
    Btn_Open->setEnabled(project);
    // Members and history need an ID from the service, while deleting depends on ownership, so an
    // unsynchronised project of one's own can be deleted but has no history.
    Btn_Members->setEnabled(project && !project->ID.isEmpty());
    Btn_History->setEnabled(project && !project->ID.isEmpty());
    Btn_Delete->setEnabled(project && project->IsMine);
    PlaceRowButtons(project ? row : -1);
}

// Moves the action buttons to the given row, or just removes them for -1; any other row must be a
// valid index into FProjects. Only the selected row has these buttons, so they are built anew on
// each selection change.
void TFormTeamProjectList::PlaceRowButtons(int row)
{
    // The remembered row may no longer exist after a refill or a removal, so it is checked before
    // its widget is taken out.
    if (FRowButtonsRow >= 0 && FRowButtonsRow < Tbl_Projects->rowCount())
        Tbl_Projects->removeCellWidget(FRowButtonsRow, ColActions);
    FRowButtons = nullptr;
    FRowButtonsRow = row;
    if (row < 0)
        return;
    const TProjectInfo& project = FProjects[row];
    const bool synced = !project.ID.isEmpty();
    // The actions on the address need a project that is both synchronised and published. For an
    // unsynchronised project of one's own only Open and Delete are enabled, and the publish button
    // is not made at all.
    const bool shared = synced && project.IsPublished;
    FRowButtons = new QWidget();
    auto* line = new QHBoxLayout(FRowButtons);
    line->setContentsMargins(2, 0, 2, 0);
    line->setSpacing(4);
    using M = TVellMessageID;
    // Signs the common fonts have (DejaVu among them): a sign a font lacks
    // shows as an empty box.
    const auto add = [&](const char* name, const QString& text, const QString& hint, bool enabled, void (TFormTeamProjectList::*call)(int)) {
        auto* button = new QPushButton(text, FRowButtons);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setEnabled(enabled);
        line->addWidget(button);
        // Row and method are captured by value because the click comes long after this function
        // has returned. The row number is fixed here, so the buttons must be rebuilt whenever rows
        // shift, as Fill and RemoveLocally do through SelectionChanged.
        connect(button, &QPushButton::clicked, this, [this, row, call] { (this->*call)(row); });
    };
    if (synced)
        add("Btn_RowPublish", MessageText(project.IsPublished ? M::msgCloudUnRelease : M::msgCloudRelease), QString(), true,
            &TFormTeamProjectList::TogglePublished);
    add("Btn_RowPassword", QStringLiteral("\u26B7"), MessageText(M::msgCloudSharePasswordProtect), shared,
        &TFormTeamProjectList::SetSharePassword);
    add("Btn_RowCopy", QStringLiteral("\u2750"), MessageText(M::msgCloudCopyShareURL), shared, &TFormTeamProjectList::CopyURL);
    add("Btn_RowView", QStringLiteral("\u2197"), MessageText(M::msgCloudViewProject), shared, &TFormTeamProjectList::ViewURL);
    add("Btn_RowReview", QStringLiteral("\u2709"), MessageText(M::msgEnterpriseProjectNotifyReview), shared, &TFormTeamProjectList::Review);
    add("Btn_RowOpen", QStringLiteral("\u21E9"), MessageText(M::msgTeamListOpenProject) + QStringLiteral(" (Enter)"), true,
        &TFormTeamProjectList::OpenProject);
    add("Btn_RowHistory", QStringLiteral("\u21BA"), MessageText(M::msgTeamProjectHistoryHint), synced, &TFormTeamProjectList::ShowHistory);
    add("Btn_RowMembers", QStringLiteral("\u263A"), MessageText(M::msgProjectManageMembers), synced, &TFormTeamProjectList::ShowMembers);
    add("Btn_RowDelete", QStringLiteral("\u2715"), MessageText(M::msgDelete) + QStringLiteral(" (Del)"), project.IsMine,
        &TFormTeamProjectList::RemoveProject);
    line->addStretch(1);
    // The table takes ownership of the widget, which was made without a parent.
    Tbl_Projects->setCellWidget(row, ColActions, FRowButtons);
}

// Makes the same request for publishing and unpublishing; the button's caption tells the user
// which one it will be. A row out of range or without an ID is ignored.
void TFormTeamProjectList::TogglePublished(int row)
{
    if (row < 0 || row >= FProjects.size() || FProjects[row].ID.isEmpty())
        return;
    SetBusy(true);
    TSyncManager::PublishedProject(
        &FLife, FProjects[row],
        // The row followed the change as it was made.
        [this](const TProjectInfo&) {
            // Leaving the busy state draws the selected row's buttons again.
            SetBusy(false);
        },
        [this](const QString& message, int) {
            // The busy state ends before the message box opens, so the list is usable again
            // whatever the box does.
            SetBusy(false);
            if (ShowMessage)
                ShowMessage(message);
        },
        TTeamPublishManager::DefaultConfig(FProjects[row].Platform, nullptr));
}

// Lets the user set or clear the project's share password. The dialog gets a small copy with ID,
// name and password state, and the list's own entry changes only after the dialog was accepted
// with a changed password.
void TFormTeamProjectList::SetSharePassword(int row)
{
    if (row < 0 || row >= FProjects.size() || FProjects[row].ID.isEmpty() || !RunDialog)
        return;
    TCloudProjectInfo shown;
    shown.ID = FProjects[row].ID;
    shown.Name = FProjects[row].Title;
    shown.Password = FProjects[row].Password;
    shown.HasPassword = FProjects[row].HasPassword;
    TForm_SetSharePassword dialog(this);
    dialog.SetMaxLength(TeamPasswordMaxLength);
    dialog.SetProject(shown);
    dialog.SendProc = [this](const QString& id, const QString& password, std::function<void()> ok, std::function<void(const QString&)> fail) {
        // The service's failure callback also carries a number, which the dialog's callback does
        // not take, so only the message is passed on.
        TSyncManager::ChangeSharePassword(&FLife, id, password, std::move(ok), [fail](const QString& message, int) {
            if (fail)
                fail(message);
        });
    };
    if (RunDialog(dialog) != QDialog::Accepted || !dialog.IsPasswordChanged())
        return;
    // The service keeps a digest only: the list remembers what was entered
    // here, and the row shows it.
    FProjects[row].HasPassword = !dialog.NewPassword().isEmpty();
    FProjects[row].SetPassword(dialog.NewPassword());
    ShowRow(row);
}

void TFormTeamProjectList::ViewURL(int row)
{
    if (row >= 0 && row < FProjects.size() && !FProjects[row].ShareURL.isEmpty())
        Rtl::UrlOpener().OpenUrl(FProjects[row].ShareURL);
}

void TFormTeamProjectList::CopyURL(int row)
{
    // A project without an address leaves the clipboard untouched and shows no toast.
    if (row < 0 || row >= FProjects.size() || FProjects[row].ShareURL.isEmpty())
        return;
    SetClipboardText(FProjects[row].ShareURL);
    if (Toast)
        Toast(MessageText(TVellMessageID::msgCloudCopyURLSuccess));
}

void TFormTeamProjectList::Review(int row)
{
    if (row >= 0 && row < FProjects.size() && FProjects[row].IsPublished && OpenReview)
        OpenReview(FProjects[row]);
}

// Enter opens the selected project and Delete removes it. Without a selection both keys go to the
// base dialog, as do all others. RemoveProject checks ownership itself, so the key can do no more
// than the button.
void TFormTeamProjectList::keyPressEvent(QKeyEvent* event)
{
    const int row = SelectedRow();
    if (row >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        OpenProject(row);
        return;
    }
    if (row >= 0 && event->key() == Qt::Key_Delete) {
        RemoveProject(row);
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}

void TFormTeamProjectList::Finish(const QString& path)
{
    SetBusy(false);
    // The path must be stored before done, since closing the dialog hands control back to the
    // caller, who may read it at once.
    FChosenFile = path;
    done(mrOk);
}

// Prefers a file that is already on this computer and downloads the project only when there is
// none. The download takes two requests, first for the address and then for the file, and Finish
// closes the list at the end.
void TFormTeamProjectList::OpenProject(int row)
{
    if (row < 0 || row >= FProjects.size())
        return;
    const TProjectInfo project = FProjects[row];
    // An unsynchronised project knows its own path; a synchronised one is looked up by its ID in
    // the team's file manager. Either way the file must still exist to be used.
    const QString local = project.ID.isEmpty() ? project.LocalPath : TTeamManager::Instance().FileManager().GetFilePathBySyncID(project.ID);
    if (!local.isEmpty() && QFileInfo::exists(local)) {
        Finish(local);
        return;
    }
    // Without an ID there is nothing to download, so an unsynchronised project whose file is gone
    // ends here with the list still open.
    if (project.ID.isEmpty())
        return;
    const QString target = TTeamManager::Instance().LocalPathFor(project);
    SetBusy(true);
    // One handler serves both requests. It is captured by value below, because the second request
    // starts inside a callback that may run after this method has returned.
    const auto failed = [this](const QString& message, int) {
        SetBusy(false);
        if (ShowMessage)
            ShowMessage(message);
    };
    TSyncManager::GetProjectDownloadURL(
        &FLife, project.ID,
        [this, target, failed](const QString& url) {
            TSyncManager::DownladProject(
                &FLife, target, url, [this](const QString& path) { Finish(path); },
                [this](int percent) {
                    // The bar appears with the first progress report, not with the request for the
                    // address. SetBusy(false) hides and resets it on success and failure alike.
                    Pb_Progress->show();
                    Pb_Progress->SetValue(percent);
                },
                failed);
        },
        failed);
}

// Members belong to a project on the service, so a row without an ID is ignored.
void TFormTeamProjectList::ShowMembers(int row)
{
    if (row >= 0 && row < FProjects.size() && !FProjects[row].ID.isEmpty() && OpenMembers)
        OpenMembers(FProjects[row]);
}

void TFormTeamProjectList::ShowHistory(int row)
{
    if (row < 0 || row >= FProjects.size() || FProjects[row].ID.isEmpty() || !OpenHistory)
        return;
    // If a revision was downloaded, the list closes with that file as its result; otherwise it
    // stays open as it was.
    const QString saved = OpenHistory(FProjects[row]);
    if (!saved.isEmpty())
        Finish(saved);
}

// Deletes one of the user's own projects after the confirmation word was typed. For a synchronised
// project the service goes first and the local file and row follow only on success, so a failed
// request leaves everything in place.
void TFormTeamProjectList::RemoveProject(int row)
{
    if (row < 0 || row >= FProjects.size() || !FProjects[row].IsMine)
        return;
    const TProjectInfo project = FProjects[row];
    const TTeamManager& manager = TTeamManager::Instance();
    // A project open in the program is refused before any question is asked. An unsynchronised one
    // is recognised by its path, and an empty path is ruled out first, since it would equal an
    // empty name when no file is open. A synchronised one is compared by ID.
    const bool open = project.ID.isEmpty() ? (!project.LocalPath.isEmpty() && project.LocalPath == manager.OpenProjectFileName())
                                           : project.ID == manager.OpenProjectID();
    if (open) {
        if (ShowMessage)
            ShowMessage(MessageText(TVellMessageID::msgTeamProjectDeleteBeingEdited));
        return;
    }
    // The two questions differ because one deletion affects this computer only and the other also
    // the service.
    const TVellMessageID question =
        project.ID.isEmpty() ? TVellMessageID::msgTeamProjectDeleteLocalConfirm : TVellMessageID::msgTeamProjectDeleteConfirm;
    if (!AskDeleteWord || !AskDeleteWord(MessageText(question)))
        return;
    if (project.ID.isEmpty()) {
        RemoveLocally(row);
        return;
    }
    SetBusy(true);
    TSyncManager::RemoveCloudProject(
        &FLife, project.ID,
        [this, id = project.ID] {
            SetBusy(false);
            // The row is looked up again by ID, since the index from the time of the click may no
            // longer fit.
            for (int i = 0; i < FProjects.size(); ++i)
                if (FProjects[i].ID == id)
                    RemoveLocally(i);
        },
        [this](const QString& message, int) {
            SetBusy(false);
            if (ShowMessage)
                ShowMessage(message);
        });
}

// Removes the project's file, its handler, its entry and its table row, then tells the rest of the
// program. The row must be a valid index; RemoveProject has done the asking and any request
// before.
void TFormTeamProjectList::RemoveLocally(int row)
{
    const TProjectInfo project = FProjects[row];
    const TEnterpriseFileManager files = TTeamManager::Instance().FileManager();
    if (project.ID.isEmpty())
        TEnterpriseFileManager::DeleteFileByFilePath(project.LocalPath);
    else
        files.DeleteFileBySyncID(project.ID);
    // The handler has to go first, because the pointer to Events is lost from the list with the
    // entry.
    if (FProjects[row].Events)
        FProjects[row].Events->RemoveEvent(TTeamProjectEvents::Change, this);
    // The entry goes before the table row. Should the selection change in between,
    // SelectionChanged finds a row beyond the shorter list and treats it as none.
    FProjects.removeAt(row);
    Tbl_Projects->removeRow(row);
    // Lists elsewhere (the start page's recent projects) drop it too.
    Rtl::TMessageManager::DefaultManager().SendMessage(this, TVellTeamProjectRemovedMessage());
    if (!FProjects.isEmpty()) {
        // The selection stays at the same position or moves to the new last row. With three
        // projects, removing row 0 selects row 0 again, and removing row 2 selects row 1.
        Tbl_Projects->selectRow(std::min(row, int(FProjects.size()) - 1));
        Tbl_Projects->setFocus();
    }
    // Selecting a row that is already selected sends no signal, and an emptied list selects
    // nothing, so the buttons are brought up to date here in either case.
    SelectionChanged();
}
