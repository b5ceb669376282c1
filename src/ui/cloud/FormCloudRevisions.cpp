/*
 * Shows one cloud project's revisions in a table and downloads the selected one into a file the
 * user picks. The first show starts the work: it builds the demo's single row, shows an empty
 * list, or asks the service, and each way ends in FillList. A table row is also the index into
 * FRevisions, which the button handlers rely on. The visible progress bar marks a running
 * download; UpdateButtons and CancelDownload read that state from it. Replies and download results
 * arrive through callbacks holding a QPointer to the dialog, so they do nothing once it is gone.
 */
#include "ui/cloud/FormCloudRevisions.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UClipboardText.h"
#include "base/utils/UDialogTypes.h"
#include "model/cloud/UCloudPublishRequest.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/controls/UToast.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Builds a cell the user can select but not edit, since Qt::ItemIsEditable is left out of the
// flags. The table takes ownership of it in setItem.
QTableWidgetItem* TextCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TFrm_CloudProjectInfoDlg::TFrm_CloudProjectInfoDlg(QWidget* parent)
    : TFrm_Dialog(parent), FDownload(this), FRequests(std::make_unique<Rtl::TFreeNotifier>())
{
    auto* column = new QVBoxLayout(ClientArea());
    Lab_ProjectName = new QLabel(ClientArea());
    // A name containing markup is shown literally instead of being rendered as rich text.
    Lab_ProjectName->setTextFormat(Qt::PlainText);
    column->addWidget(Lab_ProjectName);
    Lst_Revisions = new QTableWidget(0, 3, ClientArea());
    Lst_Revisions->setObjectName(QStringLiteral("Lst_Revisions"));
    Lst_Revisions->setHorizontalHeaderLabels({MessageText(TVellMessageID::msgCloudProjectVersion),
                                              MessageText(TVellMessageID::msgCloudProjectSyncTime),
                                              MessageText(TVellMessageID::msgCloudProjectComment)});
    Lst_Revisions->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst_Revisions->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst_Revisions->verticalHeader()->hide();
    Lst_Revisions->horizontalHeader()->setStretchLastSection(true);
    Lst_Revisions->setColumnWidth(1, 160);
    column->addWidget(Lst_Revisions, 1);
    Lab_NoVersion = new QLabel(MessageText(TVellMessageID::msgCloudProjectNoRevisionsHint), ClientArea());
    Lab_NoVersion->setAlignment(Qt::AlignCenter);
    Lab_NoVersion->hide();
    column->addWidget(Lab_NoVersion);
    Lab_Loading = new QLabel(QStringLiteral("…"), ClientArea());
    Lab_Loading->setAlignment(Qt::AlignCenter);
    column->addWidget(Lab_Loading);
    auto* progress = new QHBoxLayout;
    ProgressBar = new QProgressBar(ClientArea());
    ProgressBar->hide();
    progress->addWidget(ProgressBar, 1);
    Btn_CancelDownload = new QPushButton(MessageText(TVellMessageID::msgCancel), ClientArea());
    Btn_CancelDownload->setObjectName(QStringLiteral("Btn_CancelDownload"));
    Btn_CancelDownload->hide();
    progress->addWidget(Btn_CancelDownload);
    column->addLayout(progress);
    auto* buttons = new QHBoxLayout;
    Btn_Download = new QPushButton(MessageText(TVellMessageID::msgDownload), ClientArea());
    Btn_Download->setObjectName(QStringLiteral("Btn_Download"));
    Btn_Preview = new QPushButton(MessageText(TVellMessageID::msgProjectCopyRevisionURL), ClientArea());
    Btn_Preview->setObjectName(QStringLiteral("Btn_Preview"));
    Btn_Close = new QPushButton(MessageText(TVellMessageID::msgClose), ClientArea());
    buttons->addWidget(Btn_Download);
    buttons->addWidget(Btn_Preview);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    column->addLayout(buttons);
    connect(Btn_Download, &QPushButton::clicked, this, [this] { DownloadSelected(); });
    connect(Btn_Preview, &QPushButton::clicked, this, [this] { CopyPreviewURL(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { reject(); });
    connect(Btn_CancelDownload, &QPushButton::clicked, this, [this] { CancelDownload(); });
    // Each revision has its own preview address, so the buttons are worked out again whenever the
    // selection moves.
    connect(Lst_Revisions, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(620, 420);
    SetTitle(MessageText(TVellMessageID::msgCloudProjectRevisionTitle));
    // Stays after the widgets are created: SetLoading calls UpdateButtons, which dereferences the
    // list, the progress bar and both action buttons.
    SetLoading(true);
}

// Defined here because the header only forward-declares Rtl::TFreeNotifier, and unique_ptr needs
// the complete type to delete it.
TFrm_CloudProjectInfoDlg::~TFrm_CloudProjectInfoDlg() = default;

void TFrm_CloudProjectInfoDlg::SetProject(const QString& cloudId, const QString& name)
{
    FCloudID = cloudId;
    FProjectName = name;
    Lab_ProjectName->setText(name);
}

void TFrm_CloudProjectInfoDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // A dialog can be hidden and shown again; the flag keeps the list from being loaded twice.
    // SetProject and SetDemoFile therefore have to be called before the first show. A demo file
    // takes precedence over a cloud ID.
    if (FRequested)
        return;
    FRequested = true;
    if (!FDemoFile.isEmpty())
        return ShowDemo();
    // A project with no cloud copy has no revision; the service is not asked.
    if (FCloudID.isEmpty()) {
        ShowRevisions(TJsonReply());
        return;
    }
    QPointer<TFrm_CloudProjectInfoDlg> self(this);
    TCloudPublishRequest::Revisions(FRequests.get(), FProjectName, FCloudID, [self](const TJsonReply& reply) {
        if (self)
            self->ShowRevisions(reply);
    }, [self](const QString&, int) {
        if (self)
            self->ShowRevisions(TJsonReply());
    });
}

void TFrm_CloudProjectInfoDlg::SetLoading(bool on)
{
    Lab_Loading->setVisible(on);
    Lst_Revisions->setVisible(!on);
    UpdateButtons();
}

void TFrm_CloudProjectInfoDlg::ShowRevisions(const TJsonReply& reply)
{
    // Comes before FillList because UpdateButtons tests whether the list is visible; with the list
    // still hidden, Download would stay disabled.
    SetLoading(false);
    QString error;
    // A null reply skips parsing and leaves FRevisions as it is, empty on the first load, so
    // FillList shows the hint. After a failed parse the list is cleared, so no partly read
    // revisions are offered.
    if (!reply.IsNull() && !TCloudRevisionList::Parse(reply, FRevisions, error)) {
        FRevisions.clear();
        TToast::ShowToast(MessageFormat(TVellMessageID::msgCloudRevisionListUnreadable, {error}));
    }
    FillList();
}

void TFrm_CloudProjectInfoDlg::ShowDemo()
{
    SetLoading(false);
    TCloudRevision demo;
    demo.Version = 1;
    demo.SyncTime = QDateTime(QDate(2016, 12, 19), QTime(12, 0), Qt::UTC);
    // Holds a local path here, not a web address; DownloadSelected passes it to FromFile in demo
    // mode.
    demo.DownloadURL = FDemoFile;
    // The demo was never published from a revision: nothing to copy.
    demo.PreviewURL = QStringLiteral("-");
    FRevisions = {demo};
    FillList();
}

// Rebuilds the table from FRevisions in the same order, keeping row n equal to FRevisions[n].
// Sorting the table by itself would break that match.
void TFrm_CloudProjectInfoDlg::FillList()
{
    Lst_Revisions->setRowCount(0);
    Lab_NoVersion->setVisible(FRevisions.empty());
    const QLocale locale;
    for (const TCloudRevision& revision : FRevisions) {
        const int row = Lst_Revisions->rowCount();
        Lst_Revisions->insertRow(row);
        Lst_Revisions->setItem(row, 0, TextCell(QString::number(revision.Version)));
        // Times are shown in the user's zone: the demo's 12:00 UTC reads as 13:00 at UTC+1.
        Lst_Revisions->setItem(row, 1, TextCell(locale.toString(revision.SyncTime.toLocalTime(), QLocale::ShortFormat)));
        Lst_Revisions->setItem(row, 2, TextCell(revision.Comments));
    }
    // Selecting the newest row at once makes Download usable without a click.
    if (!FRevisions.empty())
        Lst_Revisions->selectRow(0);
    UpdateButtons();
}

// Download needs a visible list, a valid current row and no running download. currentRow is -1
// when nothing is current, and the upper bound guards against a row FRevisions does not have. The
// preview button is hidden when the address is "-", the mark for no preview; testing selected
// first keeps the index in range.
void TFrm_CloudProjectInfoDlg::UpdateButtons()
{
    const int row = Lst_Revisions->currentRow();
    const bool selected = Lst_Revisions->isVisible() && row >= 0 && row < int(FRevisions.size()) && !ProgressBar->isVisible();
    Btn_Download->setEnabled(selected);
    Btn_Preview->setVisible(selected && FRevisions[size_t(row)].PreviewURL != QLatin1String("-"));
}

void TFrm_CloudProjectInfoDlg::CopyPreviewURL()
{
    const int row = Lst_Revisions->currentRow();
    if (row < 0 || row >= int(FRevisions.size()) || FRevisions[size_t(row)].PreviewURL == QLatin1String("-"))
        return;
    SetClipboardText(FRevisions[size_t(row)].PreviewURL);
    TToast::ShowToast(MessageText(TVellMessageID::msgCloudCopyURLSuccess));
}

void TFrm_CloudProjectInfoDlg::DownloadSelected()
{
    const int row = Lst_Revisions->currentRow();
    if (row < 0 || row >= int(FRevisions.size()))
        return;
    // A copy, so the address and version stay the same whatever happens to FRevisions while the
    // target is being chosen.
    const TCloudRevision revision = FRevisions[size_t(row)];
    // The suggested name carries the version: project Plan at version 3 gives "Plan (3)". An empty
    // result means no target was chosen, and nothing has been changed yet.
    const QString target = FDownload.ChooseTarget(QStringLiteral("%1 (%2)").arg(FProjectName).arg(revision.Version));
    if (target.isEmpty())
        return;
    // The busy state is set before the transfer starts, because both callbacks undo it through
    // EndDownload. UpdateButtons must follow show(): it sees the bar and disables Download, which
    // prevents a second start.
    ProgressBar->setValue(0);
    ProgressBar->show();
    Btn_CancelDownload->show();
    SetFormCanClose(false);
    UpdateButtons();
    QPointer<TFrm_CloudProjectInfoDlg> self(this);
    const auto done = [self](const QString& file) {
        if (!self)
            return;
        self->EndDownload();
        // Stored before the question, so the name is set even if the user answers no and the
        // dialog stays open. Only an accepted dialog means the file is to be opened.
        self->FProjectFileName = file;
        if (TAlert::YesNo(MessageText(TVellMessageID::msgCloudProjectIsDownloaded)) == mrYes)
            self->accept();
    };
    const auto fail = [self](const QString& message) {
        if (!self)
            return;
        self->EndDownload();
        TToast::ShowToast(message);
    };
    if (!FDemoFile.isEmpty())
        return FDownload.FromFile(revision.DownloadURL, target, done, fail);
    FDownload.FromURL(revision.DownloadURL, target, done, fail, [self](int percent) {
        if (self)
            self->ProgressBar->setValue(percent);
    });
}

// Common end for success, failure and cancel. The bar is hidden first, because UpdateButtons keeps
// Download disabled while it is visible.
void TFrm_CloudProjectInfoDlg::EndDownload()
{
    ProgressBar->hide();
    Btn_CancelDownload->hide();
    SetFormCanClose(true);
    UpdateButtons();
}

void TFrm_CloudProjectInfoDlg::CancelDownload()
{
    // Without a running download there is nothing to stop, and no cancel message appears.
    if (!ProgressBar->isVisible())
        return;
    // The bytes reach the file only once the whole download is in: dropping
    // the request leaves the chosen file as it was.
    FDownload.Cancel();
    EndDownload();
    TToast::ShowToast(MessageText(TVellMessageID::msgTransferCancelled));
}
