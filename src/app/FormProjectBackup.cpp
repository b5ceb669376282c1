/*
 * Lists project backups, previews the chosen one and ends with mrOk once the user has confirmed a
 * restore or picked an export file; the dialog itself writes no project. SetHistoryManager binds a
 * manager, and Fill runs when the dialog has been shown and the listing is finished, whichever
 * comes last. From there control passes through ChooseProject, if the manager covers all projects,
 * to BuildRecordList and ChooseRecord, which sets the current entry that Confirm acts on. Entries
 * and manager are plain pointers that the dialog does not delete.
 */
#include "app/FormProjectBackup.h"

#include "base/web/UURLHelper.h"
#include "base/utils/UFileDialogService.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UBackupManager.h"
#include "platform/rtl/TUrlOpener.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The month comes before the day, and hh without an AM/PM mark counts 24 hours, so two in the
// afternoon reads 14.
QString BackupTimeText(const QDateTime& time)
{
    return time.toString(QLatin1String(TFrmProjectHistory::DateFormat));
}

QString BackupModeText(TBackupMode mode)
{
    switch (mode) {
    case TBackupMode::bmProjectCovert:
        return MessageText(TVellMessageID::msgBackupProjectConvertMode);
    case TBackupMode::bmAdjustment:
        return MessageText(TVellMessageID::msgBackupProjectAdjustment);
    case TBackupMode::bmSynchronize:
        return MessageText(TVellMessageID::msgBackupProjectSynchronize);
    // Leaves the switch for the shared return below, which also serves a value that has no case
    // here.
    case TBackupMode::bmNormal:
        break;
    }
    return MessageText(TVellMessageID::msgBackupNormalMode);
}

bool IsTeamEntry(const TBackupEntry& entry)
{
    return entry.ProjectType() == TVellProjectType::ptTeamProject;
}

} // namespace

TFrmProjectHistory::TFrmProjectHistory(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrmProjectHistory"));
    BuildLayout();
    // No standard buttons are requested because BuildLayout makes its own row. Return is left out
    // of the shortcuts since keyPressEvent handles it and must first check that Btn_Ok is enabled.
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(760, 480);
    SetTexts();
    // Until Fill runs, the placeholder with the loading text stands in for the lists, and nothing
    // can be confirmed.
    Lay_Content->hide();
    Rct_None->show();
    Btn_Ok->setEnabled(false);
}

TFrmProjectHistory::~TFrmProjectHistory()
{
    // The callback captures this dialog, so it must be removed before the dialog goes. The manager
    // therefore has to outlive the dialog or be unbound first with SetHistoryManager(nullptr).
    if (FHistoryManager)
        FHistoryManager->SetLoadCompleteCallback({});
}

void TFrmProjectHistory::BuildLayout()
{
    auto* column = new QVBoxLayout(ClientArea());
    Layout4 = new QWidget(ClientArea());
    auto* switchRow = new QHBoxLayout(Layout4);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->addWidget(new QLabel(MessageText(TVellMessageID::msgProject), Layout4));
    Cmb_SwitchProject = new QComboBox(Layout4);
    switchRow->addWidget(Cmb_SwitchProject, 1);
    column->addWidget(Layout4);

    Lay_Content = new QWidget(ClientArea());
    auto* content = new QHBoxLayout(Lay_Content);
    content->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    Txt_Name = new QLabel(Lay_Content);
    Txt_Name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Txt_Info = new QLabel(Lay_Content);
    Txt_Info->setWordWrap(true);
    Lst_Records = new QListWidget(Lay_Content);
    Lst_Records->setFixedWidth(220);
    left->addWidget(Txt_Name);
    left->addWidget(Txt_Info);
    left->addWidget(Lst_Records, 1);
    content->addLayout(left);
    auto* right = new QVBoxLayout;
    Lab_BackupProperites = new QLabel(Lay_Content);
    Lst_Thumbs = new QListWidget(Lay_Content);
    Lst_Thumbs->setViewMode(QListView::IconMode);
    Lst_Thumbs->setIconSize(QSize(120, 120));
    Lst_Thumbs->setResizeMode(QListView::Adjust);
    Lst_Thumbs->setSpacing(6);
    right->addWidget(Lab_BackupProperites);
    right->addWidget(Lst_Thumbs, 1);
    content->addLayout(right, 1);
    column->addWidget(Lay_Content, 1);

    Rct_None = new QWidget(ClientArea());
    auto* none = new QVBoxLayout(Rct_None);
    Lab_Alert = new QLabel(Rct_None);
    Lab_Alert->setAlignment(Qt::AlignCenter);
    Lab_Alert->setWordWrap(true);
    none->addWidget(Lab_Alert);
    column->addWidget(Rct_None, 1);

    auto* buttons = new QHBoxLayout;
    Btn_Help = new QPushButton(ClientArea());
    Btn_Ok = new QPushButton(ClientArea());
    Btn_Cancel = new QPushButton(ClientArea());
    buttons->addWidget(Btn_Help);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);
    column->addLayout(buttons);

    // These connections also fire on changes made by code, which is why Fill and BuildRecordList
    // block the signals of the two lists while they refill them.
    connect(Cmb_SwitchProject, &QComboBox::currentIndexChanged, this, [this](int index) { ChooseProject(index); });
    connect(Lst_Records, &QListWidget::currentRowChanged, this, [this](int row) { ChooseRecord(row); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [] { Rtl::UrlOpener().OpenUrl(TURLHelper::BackupHelpURL); });
}

void TFrmProjectHistory::SetTexts()
{
    SetTitle(MessageText(TVellMessageID::msgBackupCaption));
    Btn_Ok->setText(MessageText(TVellMessageID::msgBackupRestoreProject));
    Btn_Cancel->setText(MessageText(TVellMessageID::msgCancel));
    Btn_Help->setText(MessageText(TVellMessageID::msgHelp));
    Lab_Alert->setText(MessageText(TVellMessageID::msgBackupLoadingProjects));
}

void TFrmProjectHistory::SetHistoryManager(TBackupManager* manager)
{
    // The previous manager must let go of its callback, or its finished listing would refill a
    // dialog now bound to another one.
    if (FHistoryManager)
        FHistoryManager->SetLoadCompleteCallback({});
    FHistoryManager = manager;
    if (!manager)
        return;
    // A listing that finishes before the dialog is shown is ignored here; showEvent then fills the
    // lists instead.
    manager->SetLoadCompleteCallback([this] {
        if (FIsShow)
            Fill();
    });
    // Loading starts after the callback is in place, so even a listing that completes at once is
    // reported. A manager bound to one project is not started here.
    if (!manager->Manager())
        manager->LoadBackups();
}

void TFrmProjectHistory::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // A dialog can be shown more than once; only the first time fills the lists, as FIsShow is
    // never reset.
    if (FIsShow)
        return;
    // Switching between projects makes sense only for a manager that is not bound to one.
    Layout4->setVisible(FHistoryManager && !FHistoryManager->Manager());
    FIsShow = true;
    // While the manager is still loading, the callback does the filling later, now that FIsShow is
    // set.
    if (FHistoryManager && !FHistoryManager->IsLoading())
        Fill();
}

QString TFrmProjectHistory::GroupName(const TBackupEntry& entry)
{
    // Braces mark a team project: a team project named Shop is listed as { Shop }, a personal one
    // as Shop.
    return IsTeamEntry(entry) ? QStringLiteral("{ ") + entry.ProjectName() + QStringLiteral(" }") : entry.ProjectName();
}

void TFrmProjectHistory::Fill()
{
    if (!FHistoryManager)
        return;
    // The manager's lists may have changed since the last fill, so the old choice is dropped
    // before they are read.
    FCurrentProjectHistoryEntry = nullptr;
    const bool ofProject = FHistoryManager->Manager() != nullptr;
    bool hasContent = false;
    if (ofProject) {
        const QList<TBackupEntry*> list = FHistoryManager->BackupList();
        hasContent = !list.isEmpty();
        BuildRecordList(list);
    } else {
        const auto& groups = FHistoryManager->AllBackupList();
        hasContent = !groups.isEmpty();
        // Without the blocker, clearing the box and adding the first item would each call
        // ChooseProject halfway through the refill. It is called once by hand below instead.
        const QSignalBlocker blocker(Cmb_SwitchProject);
        Cmb_SwitchProject->clear();
        // An empty group still gets a blank item, which keeps the box's index equal to the index
        // in the manager's groups.
        for (const QList<TBackupEntry*>& group : groups)
            Cmb_SwitchProject->addItem(group.isEmpty() ? QString() : GroupName(*group.first()));
        Cmb_SwitchProject->setCurrentIndex(groups.isEmpty() ? -1 : 0);
        ChooseProject(Cmb_SwitchProject->currentIndex());
    }
    Lay_Content->setVisible(hasContent);
    Rct_None->setVisible(!hasContent);
    if (!hasContent)
        Lab_Alert->setText(MessageText(ofProject ? TVellMessageID::msgBackupCurrentProjectNotBackup
                                                 : TVellMessageID::msgBackupNotBackupProject));
}

void TFrmProjectHistory::ChooseProject(int index)
{
    // A manager bound to one project has no groups to switch between; Fill hands its list straight
    // to BuildRecordList.
    if (!FHistoryManager || FHistoryManager->Manager())
        return;
    const auto& groups = FHistoryManager->AllBackupList();
    // An index out of range, such as the -1 of an empty box, gives an empty list and so clears the
    // records.
    BuildRecordList(index >= 0 && index < groups.size() ? groups[index] : QList<TBackupEntry*>());
}

void TFrmProjectHistory::BuildRecordList(const QList<TBackupEntry*>& group)
{
    // Rows of Lst_Records match positions in FShownGroup, and ChooseRecord relies on that. Both
    // must be replaced together and in the same order.
    FShownGroup = group;
    FCurrentProjectHistoryEntry = nullptr;
    Lst_Thumbs->clear();
    // Stays in force to the end of the method, so setCurrentRow(0) does not trigger ChooseRecord
    // and the explicit call loads the first backup just once.
    const QSignalBlocker blocker(Lst_Records);
    Lst_Records->clear();
    if (!group.isEmpty()) {
        const TBackupEntry& first = *group.first();
        Txt_Name->setText(GroupName(first));
        Btn_Ok->setText(MessageText(IsTeamEntry(first) ? TVellMessageID::msgEnterpriseProjectHistoryRevert
                                                       : TVellMessageID::msgBackupRestoreProject));
        const TVellMessageID info =
            group.size() == 1 ? TVellMessageID::msgBackupSingleProjectInfo : TVellMessageID::msgBackupMultiProjectInfo;
        // With three backups this uses the multi-project text with the number 3 and the time of
        // the third entry, the last in the list.
        Txt_Info->setText(MessageFormat(info, {QString::number(group.size()), BackupTimeText(group.last()->BackupTime())}));
    }
    for (const TBackupEntry* entry : group)
        new QListWidgetItem(BackupTimeText(entry->BackupTime()), Lst_Records);
    // Only ChooseRecord enables the button again, after a backup has loaded; with an empty group
    // or an unreadable first backup it stays disabled.
    Btn_Ok->setEnabled(false);
    if (!group.isEmpty()) {
        Lst_Records->setCurrentRow(0);
        ChooseRecord(0);
    }
}

void TFrmProjectHistory::ChooseRecord(int row)
{
    // Clearing the list reports row -1, which is ignored here. So is a call that arrives while
    // another record is loading or its alert is open.
    if (row < 0 || row >= FShownGroup.size() || FIsLoading)
        return;
    FIsLoading = true;
    TBackupEntry* entry = FShownGroup[row];
    Lst_Thumbs->clear();
    if (entry->LoadProject()) {
        Lab_BackupProperites->setText(MessageText(TVellMessageID::msgBackupModeType) + QLatin1Char(' ') +
                                      BackupModeText(entry->BackupMode()));
        for (int i = 0; i < entry->ThumbList().size(); ++i) {
            // There may be fewer names than thumbnails: with three images and two names, the third
            // image gets an empty caption.
            const QString name = i < entry->NameList().size() ? entry->NameList()[i] : QString();
            new QListWidgetItem(QIcon(QPixmap::fromImage(entry->ThumbList()[i])), name, Lst_Thumbs);
        }
        FCurrentProjectHistoryEntry = entry;
        Btn_Ok->setEnabled(Lst_Records->count() > 0);
    } else {
        TAlert::Ok(MessageText(TVellMessageID::msgBackupFileHasBeenDamaged));
    }
    FIsLoading = false;
}

bool TFrmProjectHistory::ConfirmRestore(const TBackupEntry& entry) const
{
    const QString text = MessageFormat(TVellMessageID::msgBackupRestoreProjectAlert,
                                       {entry.ProjectName(), BackupTimeText(entry.BackupTime())});
    const QString answer = TAlert::InputText(text, QString(), QStringLiteral("ok"), Title());
    // Case and surrounding blanks do not matter, so " OK " confirms; an empty or different answer
    // does not.
    return answer.trimmed().toLower() == QLatin1String("ok");
}

bool TFrmProjectHistory::ChooseExportFile(TBackupEntry& entry)
{
    QString file = FileDialogService().GetSaveFileName(entry.ProjectName(), MessageText(TVellMessageID::msgFileFilterProject) +
                                                                             QStringLiteral(" (*.vd)"));
    if (file.isEmpty())
        return false;
    // The suffix test ignores case: Shop.VD is kept, Shop becomes Shop.vd and Shop.bak becomes
    // Shop.bak.vd.
    if (!file.toLower().endsWith(QLatin1String(".vd")))
        file += QStringLiteral(".vd");
    // Only the path is recorded on the entry; no file is written at this point.
    entry.SetProjectPath(file);
    return true;
}

void TFrmProjectHistory::Confirm()
{
    TBackupEntry* entry = FCurrentProjectHistoryEntry;
    // keyPressEvent and other callers can get here without a click, so the button's state is
    // checked again.
    if (!entry || !Btn_Ok->isEnabled())
        return;
    // A team backup is always exported, even with a project open, and needs no typed confirmation.
    // Cancelling the file choice leaves the dialog open.
    if (IsTeamEntry(*entry)) {
        if (ChooseExportFile(*entry))
            done(mrOk);
        return;
    }
    // Declining keeps the dialog open with the same backup chosen, so the user can try again or
    // pick another.
    if (!ConfirmRestore(*entry))
        return;
    // Without a project open, a backup is written out as a project file.
    if (FHistoryManager->Manager() || ChooseExportFile(*entry))
        done(mrOk);
}

void TFrmProjectHistory::keyPressEvent(QKeyEvent* event)
{
    // Covers both the main and the keypad Enter key. While Btn_Ok is disabled they go to the base
    // class like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Btn_Ok->isEnabled()) {
        Confirm();
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}
