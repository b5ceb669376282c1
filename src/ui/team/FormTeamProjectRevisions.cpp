/*
 * Fetches a project's revision list the first time the dialog is shown and lets the user save one
 * revision as a personal file. Fill stores the list in FRevisions and adds one tree row per entry
 * in the same order, so a row number from the tree is also the index into FRevisions. A download
 * runs from DownloadRevision through TSyncManager to Saved, which closes the dialog and hands the
 * path on. Both requests carry FLife, because their callbacks use this dialog when a reply
 * arrives. The project ID has to be set before the first show, since the request reads it then.
 */
#include "ui/team/FormTeamProjectRevisions.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "model/team/USyncManager.h"
#include "model/team/UTeamManager.h"
#include "base/utils/UClipboardText.h"
#include "ui/controls/UToast.h"
#include "ui/controls/TQxProgressBar.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Converts to local time first, so the midnight test applies to the user's own clock. A local time
// of 14:30 gives the date with 14:30, while exactly 00:00 gives the date alone. An invalid time
// gives an empty cell.
QString RevisionTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    if (!local.isValid())
        return {};
    return local.time() == QTime(0, 0) ? local.toString(QStringLiteral("MM/dd/yyyy")) : local.toString(QStringLiteral("MM/dd/yyyy hh:mm"));
}

} // namespace

TFormTeamProjectRevisions::TFormTeamProjectRevisions(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFormTeamProjectRevisions"));
    AskSavePath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("Plotvane Project(*.vd)"));
    };
    ShowMessage = [](const QString& text) { TAlert::Ok(text); };
    Toast = [](const QString& text) { TToast::ShowToast(text); };
    // The widgets must exist before LoadLanguageTexts runs, which does nothing until they do.
    CreateParts();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(700, 430);
    LoadLanguageTexts();
}

void TFormTeamProjectRevisions::CreateParts()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(16, 12, 16, 12);
    Lst_Version = new QTreeWidget(ClientArea());
    Lst_Version->setObjectName(QStringLiteral("Lst_Version"));
    Lst_Version->setRootIsDecorated(false);
    Lst_Version->setColumnCount(4);
    Lst_Version->setColumnWidth(0, 80);
    Lst_Version->setColumnWidth(1, 140);
    Lst_Version->setColumnWidth(2, 140);
    Lst_Version->header()->setStretchLastSection(true);
    column->addWidget(Lst_Version, 1);
    Txt_Notice = new QLabel(ClientArea());
    Txt_Notice->setTextFormat(Qt::PlainText);
    Txt_Notice->hide();
    column->addWidget(Txt_Notice);
    auto* bottom = new QHBoxLayout;
    // The flat bar with its percentage across the middle, as the other
    // transfer windows show it.
    Pb_Progress = new TQxProgressBar(ClientArea());
    Pb_Progress->setFixedHeight(20);
    Pb_Progress->hide();
    // The bar and the stretch after it share the free width equally while the bar shows. When it
    // is hidden the stretch takes all of it, which keeps the buttons at the right edge.
    bottom->addWidget(Pb_Progress, 1);
    bottom->addStretch(1);
    Btn_CopyPreview = new QPushButton(ClientArea());
    Btn_CopyPreview->setObjectName(QStringLiteral("Btn_CopyPreview"));
    Btn_CopyPreview->hide();
    bottom->addWidget(Btn_CopyPreview);
    Btn_Download = new QPushButton(ClientArea());
    Btn_Download->setObjectName(QStringLiteral("Btn_Download"));
    Btn_Cancel = new QPushButton(ClientArea());
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    bottom->addWidget(Btn_Download);
    bottom->addWidget(Btn_Cancel);
    column->addLayout(bottom);
    // With no current item the index is -1, which DownloadRevision turns away before asking for a
    // path.
    connect(Btn_Download, &QPushButton::clicked, this, [this] { DownloadRevision(Lst_Version->indexOfTopLevelItem(Lst_Version->currentItem())); });
    connect(Lst_Version, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { DownloadRevision(Lst_Version->indexOfTopLevelItem(item)); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Btn_CopyPreview, &QPushButton::clicked, this, [this] { CopyPreviewURL(Lst_Version->indexOfTopLevelItem(Lst_Version->currentItem())); });
    connect(Lst_Version, &QTreeWidget::currentItemChanged, this, [this] { CurrentChanged(); });
}

// A preview address of "-" stands for none and hides the button. So does a missing current item,
// whose row is -1.
void TFormTeamProjectRevisions::CurrentChanged()
{
    const int row = Lst_Version->indexOfTopLevelItem(Lst_Version->currentItem());
    Btn_CopyPreview->setVisible(row >= 0 && row < FRevisions.size() && FRevisions[row].PreviewURL != QLatin1String("-"));
}

void TFormTeamProjectRevisions::CopyPreviewURL(int row)
{
    // Checked again although the button is hidden in these cases, because the method is public and
    // can be called with any row.
    if (row < 0 || row >= FRevisions.size() || FRevisions[row].PreviewURL == QLatin1String("-"))
        return;
    SetClipboardText(FRevisions[row].PreviewURL);
    if (Toast)
        Toast(MessageText(TVellMessageID::msgCloudCopyURLSuccess));
}

void TFormTeamProjectRevisions::LoadLanguageTexts()
{
    // Btn_Cancel is the last widget CreateParts makes, so once it is set, the others given texts
    // here exist too.
    if (!Btn_Cancel)
        return;
    SetTitle(MessageText(TVellMessageID::msgCloudProjectRevisionTitle));
    Lst_Version->setHeaderLabels({MessageText(TVellMessageID::msgCloudProjectVersion), MessageText(TVellMessageID::msgCloudProjectSyncTime),
                                  MessageText(TVellMessageID::msgEnterpriseProjectOwner), MessageText(TVellMessageID::msgCloudProjectComment)});
    Btn_Download->setText(MessageText(TVellMessageID::msgEnterpriseProjectHistoryRevert));
    Btn_CopyPreview->setText(MessageText(TVellMessageID::msgCloudCopyShareURL));
    Btn_Cancel->setText(MessageText(TVellMessageID::msgCancel));
}

void TFormTeamProjectRevisions::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    if (!FShownOnce) {
        // Showing the dialog again after it was hidden keeps the list already loaded.
        FShownOnce = true;
        LoadRevisions();
    }
}

// A failure is only told in a toast. The rows and FRevisions stay as they were.
void TFormTeamProjectRevisions::LoadRevisions()
{
    TSyncManager::GetProjectHistoryVersion(
        &FLife, FProjectID, [this](const TTeamList<TProjectHistoryVersionInfo>& list) { Fill(list); },
        [this](const QString& message, int) {
            if (Toast)
                Toast(message);
        });
}

void TFormTeamProjectRevisions::Fill(const TTeamList<TProjectHistoryVersionInfo>& list)
{
    // Must hold the same entries in the same order as the rows built below, since the other
    // methods index it by row.
    FRevisions = list.Items;
    Lst_Version->clear();
    for (const TProjectHistoryVersionInfo& revision : FRevisions) {
        // Items show their texts as plain text.
        // The service names no member it no longer has: shown as unknown,
        // as the page tree shows such a page's last editor.
        const QString creator = revision.Owner.isEmpty() ? MessageText(TVellMessageID::msgPageZoomerUnknownEditor) : revision.Owner;
        auto* item = new QTreeWidgetItem(Lst_Version, {QString::number(revision.Version), RevisionTime(revision.SyncTime), creator,
                                                       revision.Comments});
        // A tool tip can render text that looks like HTML, unlike the cells, so markup typed into
        // a comment is escaped first.
        item->setToolTip(3, revision.Comments.toHtmlEscaped());
    }
    if (!FRevisions.isEmpty())
        Lst_Version->setCurrentItem(Lst_Version->topLevelItem(0));
    // An empty list makes no item current, so the copy button is brought up to date here and not
    // left to the selection signal.
    CurrentChanged();
    Txt_Notice->setVisible(list.Skipped > 0);
    Txt_Notice->setText(MessageFormat(TVellMessageID::msgTeamListSkipped, {QString::number(list.Skipped)}));
}

// Asks for the path, completes it and starts the download. The callbacks then end it in one of two
// ways: Saved closes the dialog, while a failure leaves it open with the button enabled for
// another try.
void TFormTeamProjectRevisions::DownloadRevision(int row)
{
    if (row < 0 || row >= FRevisions.size() || !AskSavePath)
        return;
    QString path = AskSavePath(TTeamManager::SafeFileTitle(FProjectName) + QStringLiteral(".vd"));
    // A blank path means the user cancelled. Nothing has been changed yet, so leaving here needs
    // no clean-up.
    if (path.trimmed().isEmpty())
        return;
    // The test ignores case: "plan" becomes "plan.vd", while "plan.VD" stays as it is.
    if (!path.endsWith(QStringLiteral(".vd"), Qt::CaseInsensitive))
        path += QStringLiteral(".vd");
    Pb_Progress->SetValue(0);
    Pb_Progress->show();
    // Keeps the button from starting a second download during this one. Success and failure both
    // enable it again.
    Btn_Download->setEnabled(false);
    TSyncManager::DownloadHistoryVersion(
        &FLife, path, FRevisions[row].DownloadURL, [this](const QString& saved) { Saved(saved); },
        [this](int percent) { Pb_Progress->SetValue(percent); },
        [this](const QString& message, int code) {
            Pb_Progress->hide();
            Btn_Download->setEnabled(true);
            // A download that arrived but is no project, or could not be
            // written, is told in passing; a failed transfer in a box.
            const bool arrived = code == TSyncManager::UnreadableCode || code == TSyncManager::NotWrittenCode;
            if (arrived && Toast)
                Toast(message);
            else if (!arrived && ShowMessage)
                ShowMessage(message);
        });
}

void TFormTeamProjectRevisions::Saved(const QString& path)
{
    Pb_Progress->hide();
    Btn_Download->setEnabled(true);
    // Closing comes before the callback, so the receiver can show its own windows without this
    // dialog in front. When the dialog runs through exec, the receiver is still called before exec
    // returns to its caller.
    done(mrOk);
    if (OnDownloaded)
        OnDownloaded(path);
}
