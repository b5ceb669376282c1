/*
 * Lists projects with backups and deletes those of the ticked rows. The first show starts a
 * listing in the dialog's own backup manager, whose completion callback fills the rows. OK arrives
 * in done, which runs Clean instead of closing; Clean handles the ticked rows one by one through
 * CleanRow and then lists the folder again. A project manager has to be set before the rows are
 * filled, since Fill reads it to choose the groups.
 */
#include "app/UCleanBackup.h"

#include "base/core/Logger.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UBackupCleaner.h"
#include "model/document/UBackupManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Where a row keeps its project's ID.
constexpr int ProjectIDRole = Qt::UserRole + 1;
} // namespace

TFrmCleanBackup::TFrmCleanBackup(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrmCleanBackup"));
    auto* column = new QVBoxLayout(ClientArea());
    Chk_SelectAll = new QCheckBox(ClientArea());
    Lst_Projects = new QListWidget(ClientArea());
    Lab_Alert = new QLabel(ClientArea());
    Lab_Alert->setAlignment(Qt::AlignCenter);
    Lab_Alert->hide();
    Rct_Prompt = new QWidget(ClientArea());
    auto* prompt = new QVBoxLayout(Rct_Prompt);
    Lab_Prompt = new QLabel(Rct_Prompt);
    Lab_Prompt->setAlignment(Qt::AlignCenter);
    prompt->addWidget(Lab_Prompt);
    column->addWidget(Chk_SelectAll);
    column->addWidget(Lst_Projects, 1);
    column->addWidget(Lab_Alert);
    column->addWidget(Rct_Prompt);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(460, 360);
    SetTitle(MessageText(TVellMessageID::msgBackupCleanCaption));
    Chk_SelectAll->setText(MessageText(TVellMessageID::msgSelectAll));
    Lab_Alert->setText(MessageText(TVellMessageID::msgBackupNoNeedCleanProject));
    ButtonOK()->setText(MessageText(TVellMessageID::msgBackupClean));
    ButtonCancel()->setText(MessageText(TVellMessageID::msgClose));
    // The link goes one way: this box sets every row, but changing a single row leaves the box as
    // it is.
    connect(Chk_SelectAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int row = 0; row < Lst_Projects->count(); ++row)
            Lst_Projects->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(Lst_Projects, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

TFrmCleanBackup::~TFrmCleanBackup()
{
    // The callback captures this dialog, so it is dropped before the members are destroyed. The
    // manager is null when the dialog was never shown.
    if (FHistoryManager)
        FHistoryManager->SetLoadCompleteCallback({});
}

void TFrmCleanBackup::done(int result)
{
    // OK (its button or Return) runs the clean-up and keeps the dialog open.
    if (result == mrOk) {
        Clean();
        return;
    }
    TFrm_Dialog::done(result);
}

void TFrmCleanBackup::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    StartLoading();
}

void TFrmCleanBackup::StartLoading()
{
    // A dialog can be hidden and shown again; without this flag each show would replace the
    // manager and refill the list, losing the user's ticks.
    if (FStarted)
        return;
    FStarted = true;
    ShowPrompt(MessageText(TVellMessageID::msgBackupLoadingProjects));
    FHistoryManager = std::make_unique<TBackupManager>(nullptr);
    FHistoryManager->SetLoadMode(TBackupLoadMode::BlSimple);
    // Set before LoadBackups, so the callback is in place whenever the listing ends.
    FHistoryManager->SetLoadCompleteCallback([this] {
        Fill();
        HidePrompt();
    });
    FHistoryManager->LoadBackups();
}

void TFrmCleanBackup::ShowPrompt(const QString& text)
{
    Lab_Prompt->setText(text);
    Rct_Prompt->show();
}

void TFrmCleanBackup::HidePrompt()
{
    Rct_Prompt->hide();
}

void TFrmCleanBackup::Fill()
{
    Lst_Projects->clear();
    const QString onlyID = FProjectManager ? FProjectManager->ID() : QString();
    // Taken once, so that all groups are measured against the same moment.
    const QDateTime now = Now();
    for (const QList<TBackupEntry*>& group : FHistoryManager->AllBackupList()) {
        if (group.isEmpty() || (FProjectManager && group.first()->ProjectID() != onlyID))
            continue;
        // Relies on the manager putting the newest backup first in each group; the row's name and
        // date come from this entry alone.
        const TBackupEntry& newest = *group.first();
        auto* item = new QListWidgetItem(Lst_Projects);
        item->setText(newest.ProjectName() + QStringLiteral("\n") +
                      MessageFormat(TVellMessageID::msgBackupLastBackupTime,
                                    {newest.BackupTime().toString(QStringLiteral("MM/dd/yyyy"))}));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(TBackupCleaner::IsOldGroup(group, now) ? Qt::Checked : Qt::Unchecked);
        item->setData(ProjectIDRole, newest.ProjectID());
    }
    Lab_Alert->setVisible(Lst_Projects->count() == 0);
}

// A row names its project, never entries: the listing after a clean-up
// replaces every entry, so the project's backups are looked up as they are
// listed when the row is cleaned.
QList<TBackupEntry*> TFrmCleanBackup::RowBackups(int row) const
{
    const QString projectID = Lst_Projects->item(row)->data(ProjectIDRole).toString();
    for (const QList<TBackupEntry*>& group : FHistoryManager->AllBackupList())
        if (!group.isEmpty() && group.first()->ProjectID() == projectID)
            return group;
    // Reached when the current listing no longer holds the project.
    return {};
}

bool TFrmCleanBackup::CleanRow(int row)
{
    // The result names the files that could not be deleted. Only an empty result removes the row;
    // otherwise it stays ticked and can be tried again.
    const QStringList failed = TBackupCleaner::DeleteBackupFiles(RowBackups(row));
    // Clean loops on the main thread, so events are processed here to let the prompt and the list
    // repaint between rows.
    QCoreApplication::processEvents();
    if (!failed.isEmpty()) {
        TLogger::GetInstance()->Error(QStringLiteral("Backups not deleted: %1").arg(failed.join(QStringLiteral(", "))));
        return false;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete Lst_Projects->takeItem(row);
    return true;
}

void TFrmCleanBackup::Clean()
{
    bool anyChecked = false;
    for (int row = 0; row < Lst_Projects->count(); ++row)
        anyChecked = anyChecked || Lst_Projects->item(row)->checkState() == Qt::Checked;
    // With no row ticked the left side already decides, and the question is not asked.
    if (!anyChecked || TAlert::YesNo(MessageText(TVellMessageID::msgSureWantToDeleteSingle)) != mrYes)
        return;
    // Off until the end, because CleanRow processes events and a click could otherwise start a
    // second clean-up inside this one.
    ButtonOK()->setEnabled(false);
    ShowPrompt(MessageText(TVellMessageID::msgBackupDeletingBackupProjects));
    bool allDeleted = true;
    bool ownProjectTouched = false;
    const QString ownID = FProjectManager ? FProjectManager->ID() : QString();
    // Runs from the last row up because CleanRow removes rows. With rows 0, 1 and 2, removing row
    // 1 turns row 2 into row 1; counting down, that row is already done and row 0 keeps its
    // number.
    for (int row = Lst_Projects->count() - 1; row >= 0; --row) {
        if (Lst_Projects->item(row)->checkState() != Qt::Checked)
            continue;
        // Read before CleanRow, which may delete the item. It counts even when the cleaning fails,
        // as some of the files may be gone by then.
        ownProjectTouched = ownProjectTouched ||
                            (!ownID.isEmpty() && Lst_Projects->item(row)->data(ProjectIDRole).toString() == ownID);
        // CleanRow stands on the left of the && so that it still runs after an earlier row has
        // failed.
        allDeleted = CleanRow(row) && allDeleted;
    }
    // The lists of entries follow the folder again.
    FHistoryManager->SetLoadCompleteCallback({});
    // With the callback dropped, this listing does not run Fill, which would rebuild the rows and
    // reset their ticks by age.
    FHistoryManager->LoadBackups();
    // The project's own backup manager keeps a separate listing, which would still name the
    // deleted files.
    if (ownProjectTouched && FProjectManager && FProjectManager->BackupManager())
        FProjectManager->BackupManager()->LoadBackups();
    Lab_Alert->setVisible(Lst_Projects->count() == 0);
    HidePrompt();
    ButtonOK()->setEnabled(true);
    // One message covers the whole run, however many rows failed, and comes after the button and
    // the prompt are restored.
    if (!allDeleted)
        TAlert::Ok(MessageText(TVellMessageID::msgCleanBackupSomeNotDeleted));
}
