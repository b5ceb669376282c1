/*
 * Edits the program's options in a dialog of four pages, with no separate apply step: a changed
 * control writes its option, passes it to the open canvas where there is one, and saves. The
 * constructor builds the controls, sets their texts, loads the values and only then connects the
 * handlers. FLoading is the shared guard that keeps values set by code from being taken for the
 * user's changes. The page worker, its container and the project manager may each be null, and
 * changes are then only stored.
 */
#include "app/FormAppSetting.h"

#include "ui/controls/QxNumbers.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/UClickLabel.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UBackupManager.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

using UPlotvaneOptionsTypes::TFreezeState;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// Each size lies within the 1 to 100 that OnGridSizeChosen accepts; a size outside that range
// would be turned back as soon as it was picked.
const int KGridSizes[] = {4, 6, 8, 10, 12, 14, 16, 18, 20, 50, 80, 100};
const int KBackupSizes[] = {100, 150, 200, 300, 500};

// Gives a reference to the program's live options, so an assignment through it takes effect at
// once, before Stored saves it.
TWorkerData& AppSettingWorker()
{
    return *AppOption()->Worker();
}

TProjectData& AppSettingProject()
{
    return *AppOption()->Project();
}

QString Msg(TVellMessageID id)
{
    return MessageText(id);
}

void SetCheckedQuietly(QCheckBox* box, bool value)
{
    // This does not block signals: toggled is still emitted when the value changes. The quiet
    // comes from FLoading, which LoadFromOptions holds true and the handlers test first.
    box->setChecked(value);
}

// Selects the item whose text is the number, or nothing when none is.
void SelectNumberItem(QComboBox* box, int value)
{
    // A number missing from the list gives index -1, which clears the box: a stored grid size of 7
    // shows as no choice at all.
    box->setCurrentIndex(box->findText(QString::number(value)));
}

} // namespace

TFrmAppSetting::TFrmAppSetting(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrmAppSetting"));
    // The order matters: SetTexts and LoadFromOptions use controls made here, and ConnectControls
    // comes after loading so that the first fill reaches no handler.
    BuildLayout();
    DoCreateInitia({}, TDialogShortKeyTypes{TDialogShortKeyType::StEscape}, false);
    // The margins are taken off so that the client area and its surrounding frame together measure
    // 900 by 680.
    SetClientSize(900 - BackMarginLeft - BackMarginRight, 680 - BackMarginTop - BackMarginBottom);
    SetTexts();
    LoadFromOptions();
    ConnectControls();
    Lst_Pages->setCurrentRow(0);
    // Row 0 carries StPage, so selecting it has normally switched the page already through the
    // list's signal; this call makes the starting page certain.
    SwitchAppSetting(TSettingType::StPage);
}

TFrmAppSetting::~TFrmAppSetting() = default;

void TFrmAppSetting::SetProjectManager(TProjectManager* manager)
{
    // Null is accepted: the shell frame group is then hidden and the backup controls only store
    // their options.
    FProjectManager = manager;
    UpdateShellGroup();
}

// ---- Building.

void TFrmAppSetting::BuildLayout()
{
    auto* row = new QHBoxLayout(ClientArea());
    row->setContentsMargins(0, 0, 0, 0);
    Lst_Pages = new QListWidget(ClientArea());
    Lst_Pages->setObjectName(QStringLiteral("Lst_Pages"));
    Lst_Pages->setFixedWidth(160);
    // The list's rows carry the page type; the preview page is the desktop's
    // full-screen option, so all four pages are offered here.
    for (TSettingType type : {TSettingType::StPage, TSettingType::StSystem, TSettingType::StSync, TSettingType::StPreview}) {
        // Constructing the item with the list as parent also appends it, so the order of the types
        // above is the order of the rows.
        auto* item = new QListWidgetItem(Lst_Pages);
        // The type travels with the row, so the rows need not follow the enum's numbering.
        // SetTexts and SwitchAppSetting read it back instead of using the row number.
        item->setData(Qt::UserRole, int(type));
    }
    row->addWidget(Lst_Pages);

    auto* right = new QVBoxLayout;
    FStack = new QStackedWidget(ClientArea());
    // The array is indexed by page type, and its slots must be filled before the loop below adds
    // them to the stack. The stack's own order does not matter, as pages are chosen by widget.
    FPages[int(TSettingType::StPage)] = BuildEditPage();
    FPages[int(TSettingType::StPreview)] = BuildPreviewPage();
    FPages[int(TSettingType::StSystem)] = BuildSystemPage();
    FPages[int(TSettingType::StSync)] = BuildSyncPage();
    for (QWidget* page : FPages)
        FStack->addWidget(page);
    right->addWidget(FStack, 1);
    auto* bottom = new QHBoxLayout;
    Lab_RestoreDefault = new TClickLabel(ClientArea());
    Lab_RestoreDefault->setObjectName(QStringLiteral("Lab_RestoreDefault"));
    Lab_RestoreDefault->setStyleSheet(QStringLiteral("color: #41C7D6;"));
    Lab_RestoreDefault->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(Lab_RestoreDefault);
    bottom->addStretch(1);
    Btn_Close = new QPushButton(ClientArea());
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    bottom->addWidget(Btn_Close);
    right->addLayout(bottom);
    row->addLayout(right, 1);
}

QWidget* TFrmAppSetting::BuildEditPage()
{
    // Made without a parent; the stacked widget takes ownership when BuildLayout adds the page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Lay_Pages"));
    auto* column = new QVBoxLayout(page);

    auto* align = new QGroupBox(page);
    align->setObjectName(QStringLiteral("Grp_Alignment"));
    auto* alignGrid = new QGridLayout(align);
    Chk_Page_SnapAlign = new QCheckBox(align);
    Ccb_Page_SnapLineColor = new TQxComboColorBox(align);
    Chk_Page_SnapToGrid = new QCheckBox(align);
    Chk_Page_ShowGrid = new QCheckBox(align);
    Ccb_Page_GridLineColor = new TQxComboColorBox(align);
    Cmb_Page_GridSize = new QComboBox(align);
    // The numbers are kept as item texts: loading finds a row by its text, and the change handler
    // converts the text back.
    for (int size : KGridSizes)
        Cmb_Page_GridSize->addItem(QString::number(size));
    alignGrid->addWidget(Chk_Page_SnapAlign, 0, 0);
    // An empty label without a member of its own. SetTexts finds it by its cell, so moving it to
    // another row or column means changing the lookup there as well.
    alignGrid->addWidget(new QLabel(align), 0, 1);
    alignGrid->addWidget(Ccb_Page_SnapLineColor, 0, 2);
    alignGrid->addWidget(Chk_Page_SnapToGrid, 1, 0);
    alignGrid->addWidget(Chk_Page_ShowGrid, 2, 0);
    alignGrid->addWidget(new QLabel(align), 2, 1);
    alignGrid->addWidget(Ccb_Page_GridLineColor, 2, 2);
    alignGrid->addWidget(new QLabel(align), 3, 0);
    alignGrid->addWidget(Cmb_Page_GridSize, 3, 2);
    column->addWidget(align);

    auto* freeze = new QGroupBox(page);
    freeze->setObjectName(QStringLiteral("Grp_Page"));
    auto* freezeRow = new QHBoxLayout(freeze);
    Rb_Page_Transparent = new QRadioButton(freeze);
    Rb_Page_Translucent = new QRadioButton(freeze);
    Rb_Page_Opacity = new QRadioButton(freeze);
    // Must stay the first item of this row, because SetTexts fetches it with itemAt(0).
    freezeRow->addWidget(new QLabel(freeze));
    // The three buttons share one parent, which makes them exclusive without a button group.
    for (QRadioButton* button : {Rb_Page_Transparent, Rb_Page_Translucent, Rb_Page_Opacity})
        freezeRow->addWidget(button);
    freezeRow->addStretch(1);
    column->addWidget(freeze);

    auto* others = new QGroupBox(page);
    others->setObjectName(QStringLiteral("Grp_Others"));
    auto* othersColumn = new QVBoxLayout(others);
    Chk_Page_SelectComIntersect = new QCheckBox(others);
    Chk_UseSinglLetterShortcut = new QCheckBox(others);
    // Really a label; SetTexts casts it back to QLabel to write the shortcut texts, so it cannot
    // become another kind of widget without changing that.
    Lay_LetterShortcut = new QLabel(others);
    Lay_LetterShortcut->setObjectName(QStringLiteral("Lay_LetterShortcut"));
    Chk_Paste = new QCheckBox(others);
    auto* guideRow = new QHBoxLayout;
    GuideLineColorBox1 = new TQxComboColorBox(others);
    // Must remain the last QLabel created directly in this group, as SetTexts picks it by that.
    guideRow->addWidget(new QLabel(others));
    guideRow->addWidget(GuideLineColorBox1);
    guideRow->addStretch(1);
    othersColumn->addWidget(Chk_Page_SelectComIntersect);
    othersColumn->addWidget(Chk_UseSinglLetterShortcut);
    othersColumn->addWidget(Lay_LetterShortcut);
    othersColumn->addWidget(Chk_Paste);
    othersColumn->addLayout(guideRow);
    column->addWidget(others);

    Lay_ShellFrame2 = new QGroupBox(page);
    Lay_ShellFrame2->setObjectName(QStringLiteral("Lay_ShellFrame2"));
    auto* shellGrid = new QGridLayout(Lay_ShellFrame2);
    Chk_WorkShellFrameDefault = new QCheckBox(Lay_ShellFrame2);
    Cmb_WorkShellFrameFillColor = new TQxComboColorBox(Lay_ShellFrame2);
    Cmb_WorkShellFrameStrokeColor = new TQxComboColorBox(Lay_ShellFrame2);
    shellGrid->addWidget(Chk_WorkShellFrameDefault, 0, 0, 1, 4);
    shellGrid->addWidget(new QLabel(Lay_ShellFrame2), 1, 0);
    shellGrid->addWidget(Cmb_WorkShellFrameFillColor, 1, 1);
    shellGrid->addWidget(new QLabel(Lay_ShellFrame2), 1, 2);
    shellGrid->addWidget(Cmb_WorkShellFrameStrokeColor, 1, 3);
    // Hidden until UpdateShellGroup finds an open document whose platform has a frame.
    Lay_ShellFrame2->hide();
    column->addWidget(Lay_ShellFrame2);
    column->addStretch(1);
    return page;
}

QWidget* TFrmAppSetting::BuildSystemPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Lay_System"));
    auto* column = new QVBoxLayout(page);
    auto* upgrade = new QGroupBox(page);
    upgrade->setObjectName(QStringLiteral("Grp_Upgrade"));
    auto* upgradeColumn = new QVBoxLayout(upgrade);
    Chk_System_AutoUpdate = new QCheckBox(upgrade);
    upgradeColumn->addWidget(Chk_System_AutoUpdate);
    column->addWidget(upgrade);

    auto* others = new QGroupBox(page);
    others->setObjectName(QStringLiteral("Grp_SystemOthers"));
    auto* othersColumn = new QVBoxLayout(others);
    Chk_ShowLinks = new QCheckBox(others);
    Chk_ShowPageThumb = new QCheckBox(others);
    othersColumn->addWidget(Chk_ShowLinks);
    othersColumn->addWidget(Chk_ShowPageThumb);
    column->addWidget(others);

    auto* backups = new QGroupBox(page);
    backups->setObjectName(QStringLiteral("Grp_Backups"));
    auto* backupGrid = new QGridLayout(backups);
    chk_System_AutoBackup = new QCheckBox(backups);
    NumberEdit_BackupInternal = new TNumberEdit(backups);
    NumberEdit_BackupInternal->setObjectName(QStringLiteral("NumberEdit_BackupInternal"));
    NumberEdit_BackupInternal->setFixedWidth(60);
    // OnBackupIntervalChanged tests the same limits of 5 and 60 again, so the two places have to
    // change together.
    NumberEdit_BackupInternal->SetMinValue(5);
    NumberEdit_BackupInternal->SetMaxValue(60);
    NumberEdit_BackupInternal->SetAllowedChars(QStringLiteral("0123456789"));
    Chk_SystemBackupAlertClean = new QCheckBox(backups);
    Cmb_SystemBackupDirectorySize = new QComboBox(backups);
    for (int size : KBackupSizes)
        Cmb_SystemBackupDirectorySize->addItem(QString::number(size));
    Btn_SystemBackupClean = new QPushButton(backups);
    backupGrid->addWidget(chk_System_AutoBackup, 0, 0, 1, 4);
    backupGrid->addWidget(new QLabel(backups), 1, 0);
    backupGrid->addWidget(NumberEdit_BackupInternal, 1, 1);
    backupGrid->addWidget(new QLabel(backups), 1, 2);
    backupGrid->addWidget(Chk_SystemBackupAlertClean, 2, 0);
    backupGrid->addWidget(Cmb_SystemBackupDirectorySize, 2, 1);
    backupGrid->addWidget(new QLabel(backups), 2, 2);
    backupGrid->addWidget(Btn_SystemBackupClean, 3, 0);
    // The otherwise empty fourth column takes the spare width and keeps the controls together at
    // the left.
    backupGrid->setColumnStretch(3, 1);
    column->addWidget(backups);
    column->addStretch(1);
    return page;
}

QWidget* TFrmAppSetting::BuildSyncPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Lay_Sync"));
    auto* column = new QVBoxLayout(page);
    auto* notes = new QGroupBox(page);
    notes->setObjectName(QStringLiteral("Grp_Notifications"));
    auto* notesColumn = new QVBoxLayout(notes);
    Chk_Prompty_with_Open = new QCheckBox(notes);
    Chk_Prompt_with_Close = new QCheckBox(notes);
    notesColumn->addWidget(Chk_Prompty_with_Open);
    notesColumn->addWidget(Chk_Prompt_with_Close);
    column->addWidget(notes);
    column->addStretch(1);
    return page;
}

QWidget* TFrmAppSetting::BuildPreviewPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Lay_Preview"));
    auto* column = new QVBoxLayout(page);
    auto* preview = new QGroupBox(page);
    preview->setObjectName(QStringLiteral("Grp_Preview"));
    auto* previewColumn = new QVBoxLayout(preview);
    Chk_PreviewIsFullScreen = new QCheckBox(preview);
    previewColumn->addWidget(Chk_PreviewIsFullScreen);
    column->addWidget(preview);
    column->addStretch(1);
    return page;
}

// The labels without a control of their own are found by their place.
void TFrmAppSetting::SetTexts()
{
    using M = TVellMessageID;
    SetTitle(Msg(M::msgOption));
    // An entry is picked by the row's page type, not by its row number, so this array must follow
    // the numbering of TSettingType. The rows themselves stand in another order: page, system,
    // sync, preview.
    const M pageTexts[] = {M::msgAppSettingPageOption, M::msgPreview, M::msgAppSettingSystem, M::msgCloudSync};
    for (int row = 0; row < Lst_Pages->count(); ++row) {
        QListWidgetItem* item = Lst_Pages->item(row);
        item->setText(QStringLiteral("  ") + Msg(pageTexts[item->data(Qt::UserRole).toInt()]));
    }
    // Looks a group up by object name. The result is used without a null check, so each name here
    // must match one set by the page builders.
    auto group = [this](const char* name) { return findChild<QGroupBox*>(QLatin1String(name)); };
    group("Grp_Alignment")->setTitle(Msg(M::msgAlignment));
    group("Grp_Page")->setTitle(Msg(M::msgPage));
    group("Grp_Others")->setTitle(Msg(M::msgOthers));
    group("Grp_SystemOthers")->setTitle(Msg(M::msgOthers));
    group("Grp_Upgrade")->setTitle(Msg(M::msgAppSettingUpdateTitle));
    group("Grp_Backups")->setTitle(Msg(M::msgBackupCaption));
    group("Grp_Notifications")->setTitle(Msg(M::msgCloudSyncMessageState));
    group("Grp_Preview")->setTitle(Msg(M::msgPreview));
    Lay_ShellFrame2->setTitle(Msg(M::msgAppSettingWorkShell));

    Chk_Page_SnapAlign->setText(Msg(M::msgAppSettingAlignGuides));
    // The cast holds because BuildEditPage gave this group a grid; the cells read below must be
    // ones that hold a plain label there.
    auto* alignGrid = static_cast<QGridLayout*>(group("Grp_Alignment")->layout());
    static_cast<QLabel*>(alignGrid->itemAtPosition(0, 1)->widget())->setText(Msg(M::msgAppSettingSnapLineColor));
    static_cast<QLabel*>(alignGrid->itemAtPosition(2, 1)->widget())->setText(Msg(M::msgAppSettingGridLineColor));
    static_cast<QLabel*>(alignGrid->itemAtPosition(3, 0)->widget())->setText(Msg(M::msgAppSettingGridSize));
    Chk_Page_SnapToGrid->setText(Msg(M::msgAppSettingAlignGrid));
    Chk_Page_ShowGrid->setText(Msg(M::msgAppSettingShowGrid));
    static_cast<QLabel*>(group("Grp_Page")->layout()->itemAt(0)->widget())
        ->setText(Msg(M::msgAppSettingFreezeGroupBackgroundWay));
    Rb_Page_Transparent->setText(Msg(M::msgAppSettingFreezeTransparent));
    Rb_Page_Translucent->setText(Msg(M::msgAppSettingFreezeTranslucent));
    Rb_Page_Opacity->setText(Msg(M::msgAppSettingFreezeOpacity));
    Chk_Page_SelectComIntersect->setText(Msg(M::msgAppSettingSelectComIntersect));
    Chk_UseSinglLetterShortcut->setText(Msg(M::msgAppSettingUseSingleLetterShortcut));
    const M keys[] = {M::msgAppSettingButtonShortcut, M::msgAppSettingSingleTextShortcut,
                      M::msgAppSettingMuliTextShortcut, M::msgAppSettingShapeShortcut, M::msgAppSettingIconShortcut,
                      M::msgAppSettingImageShortcut, M::msgAppSettingInputEditShortcut, M::msgAppSettingLineShortcut};
    QStringList keyTexts;
    for (M key : keys)
        keyTexts << Msg(key);
    static_cast<QLabel*>(Lay_LetterShortcut)->setText(keyTexts.join(QStringLiteral("    ")));
    static_cast<QLabel*>(Lay_LetterShortcut)->setWordWrap(true);
    Chk_Paste->setText(Msg(M::msgAppSettingPasteAtOriginalPlace));
    // The shortcut label is also a direct QLabel child of this group but was created earlier, so
    // the last one found is the label beside the guide line colour.
    GuideLineColorBox1->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)
        .last()->setText(Msg(M::msgMainGuideLines) + QStringLiteral(": ") + Msg(M::msgAppSettingGuideLineColor));
    Chk_WorkShellFrameDefault->setText(Msg(M::msgAppSettingDefaultWorkShell));
    // The labels stand in columns 0 and 2 of the second row, with the colour boxes in columns 1
    // and 3.
    auto* shellGrid = static_cast<QGridLayout*>(Lay_ShellFrame2->layout());
    static_cast<QLabel*>(shellGrid->itemAtPosition(1, 0)->widget())->setText(Msg(M::msgAppSettingWorkshellColor));
    static_cast<QLabel*>(shellGrid->itemAtPosition(1, 2)->widget())->setText(Msg(M::msgAppSettingWorkShellBorderColor));

    Chk_System_AutoUpdate->setText(Msg(M::msgAppSettingAutoUpdate));
    Chk_ShowLinks->setText(Msg(M::msgShowComLinkFlagVisible));
    Chk_ShowPageThumb->setText(Msg(M::msgAppSettingShowPageThumb));
    chk_System_AutoBackup->setText(Msg(M::msgAppSettingAutoBackup));
    auto* backupGrid = static_cast<QGridLayout*>(group("Grp_Backups")->layout());
    static_cast<QLabel*>(backupGrid->itemAtPosition(1, 0)->widget())->setText(Msg(M::msgAppSettingBackupTimeInternal));
    static_cast<QLabel*>(backupGrid->itemAtPosition(1, 2)->widget())->setText(Msg(M::msgAppSettingBackupTime));
    static_cast<QLabel*>(backupGrid->itemAtPosition(2, 2)->widget())->setText(Msg(M::msgAppSettingBackupLabel2));
    Chk_SystemBackupAlertClean->setText(Msg(M::msgAppSettingBackupLabel1));
    Btn_SystemBackupClean->setText(Msg(M::msgAppSettingBackupImmediatelyClean));
    Chk_Prompty_with_Open->setText(Msg(M::msgCloudDownloadDataAlertByOpenProject));
    Chk_Prompt_with_Close->setText(Msg(M::msgCloudCloseProjectAlertPushData));
    Chk_PreviewIsFullScreen->setText(Msg(M::msgAppSettingPreviewIsFullScreen));
    Btn_Close->setText(Msg(M::msgClose));
    Lab_RestoreDefault->setText(Msg(M::msgAppSettingRestoreDefaultConfig));
}

// ---- Loading.

void TFrmAppSetting::LoadFromOptions()
{
    // The former value is put back at the end instead of false, so a call made while loading is
    // already under way does not lift the guard too soon.
    const bool wasLoading = FLoading;
    FLoading = true;
    const TWorkerData& worker = AppSettingWorker();
    const TProjectData& project = AppSettingProject();
    SetCheckedQuietly(Chk_Page_SnapAlign, worker.IsSnapAlign);
    Ccb_Page_SnapLineColor->SetColor(worker.SnapLineColor);
    SetCheckedQuietly(Chk_Page_SnapToGrid, worker.IsSnapToGrid);
    SetCheckedQuietly(Chk_Page_ShowGrid, worker.IsShowGrid);
    Ccb_Page_GridLineColor->SetColor(worker.GridLineColor);
    SelectNumberItem(Cmb_Page_GridSize, worker.GridSize);
    // Each button stands for one freeze state, and OnFreezeChanged maps them back the same way. At
    // most one of the three calls passes true, and checking that button unchecks the others.
    Rb_Page_Transparent->setChecked(worker.GroupFreezeBgTransparency == TFreezeState::FsVisible);
    Rb_Page_Translucent->setChecked(worker.GroupFreezeBgTransparency == TFreezeState::FsLightVisible);
    Rb_Page_Opacity->setChecked(worker.GroupFreezeBgTransparency == TFreezeState::FsInvisible);
    SetCheckedQuietly(Chk_Page_SelectComIntersect, worker.IsSelectComIntersect);
    SetCheckedQuietly(Chk_UseSinglLetterShortcut, AppOption()->IsUseSingleLetterShortcut);
    SetCheckedQuietly(Chk_Paste, worker.IsPasteComAtSamePlace);
    GuideLineColorBox1->SetColor(worker.GuideLineColor);
    SetCheckedQuietly(Chk_WorkShellFrameDefault, worker.IsPageWorkShellFrameDefault);
    Cmb_WorkShellFrameFillColor->SetColor(worker.PageWorkerShellFrameFillColor);
    Cmb_WorkShellFrameStrokeColor->SetColor(worker.PageWorkerShellFrameStrokeColor);
    SetCheckedQuietly(Chk_System_AutoUpdate, AppOption()->Update()->IsCheckUpdate);
    SetCheckedQuietly(Chk_ShowLinks, worker.IsShowComLinkFlag);
    SetCheckedQuietly(Chk_ShowPageThumb, project.IsShowPageThumb);
    SetCheckedQuietly(chk_System_AutoBackup, project.IsAutoBackup);
    ShowBackupInterval(project.AutoBackupInternal);
    SetCheckedQuietly(Chk_SystemBackupAlertClean, project.IsCleanBackupMoreThanSettingSize);
    const int sizeIndex = Cmb_SystemBackupDirectorySize->findText(QString::number(project.CleanBackupDirSize));
    // A stored size that is not offered leaves the box on its present row, unlike the grid size,
    // which is shown as no choice.
    if (sizeIndex >= 0)
        Cmb_SystemBackupDirectorySize->setCurrentIndex(sizeIndex);
    SetCheckedQuietly(Chk_Prompty_with_Open, AppOption()->IsPromptySyncWithOpenProject);
    SetCheckedQuietly(Chk_Prompt_with_Close, AppOption()->IsPromptSyncWithClose);
    // Ticked means "keep the taskbar": run mode then does not take the whole screen.
    SetCheckedQuietly(Chk_PreviewIsFullScreen, !AppOption()->Preview()->IsFullScreen);
    // Must follow the check boxes, whose state it reads. Their handlers return early during
    // loading, so nothing else would bring the dependent rows up to date.
    UpdateEnabledRows();
    FLoading = wasLoading;
}

void TFrmAppSetting::UpdateEnabledRows()
{
    Lay_LetterShortcut->setVisible(Chk_UseSinglLetterShortcut->isChecked());
    Cmb_SystemBackupDirectorySize->setEnabled(Chk_SystemBackupAlertClean->isChecked());
    // The two frame colours can be chosen only while the default frame is switched off.
    const bool custom = !Chk_WorkShellFrameDefault->isChecked();
    Cmb_WorkShellFrameFillColor->setEnabled(custom);
    Cmb_WorkShellFrameStrokeColor->setEnabled(custom);
}

void TFrmAppSetting::UpdateShellGroup()
{
    // A missing manager and a manager without an open document end the same way, with the group
    // hidden.
    TVellDocument* document = FProjectManager ? FProjectManager->VellDocument() : nullptr;
    if (!document) {
        Lay_ShellFrame2->hide();
        return;
    }
    // Phones and tablets have a device frame and desktop projects a window border, so the title
    // follows the platform. For other platforms the group is hidden and its title left as it was.
    const TVellPlatform platform = document->ProjectParam().Params.VellPlatform;
    if (platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad)
        Lay_ShellFrame2->setTitle(Msg(TVellMessageID::msgExportPictureDeviceFrame));
    else if (platform == TVellPlatform::MtDesktop)
        Lay_ShellFrame2->setTitle(Msg(TVellMessageID::msgExportPictureFormBorder));
    Lay_ShellFrame2->setVisible(platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad ||
                                platform == TVellPlatform::MtDesktop);
}

void TFrmAppSetting::SwitchAppSetting(TSettingType type)
{
    FStack->setCurrentWidget(FPages[int(type)]);
    // Keeps the list in step when the page is switched from code. Asked for StSync while row 0 is
    // current, this selects row 2; the list's signal then calls back in here, finds row 2 current
    // already and stops. Without the currentRow test the same row would be selected once more.
    for (int row = 0; row < Lst_Pages->count(); ++row) {
        if (Lst_Pages->item(row)->data(Qt::UserRole).toInt() == int(type) && Lst_Pages->currentRow() != row)
            Lst_Pages->setCurrentRow(row);
    }
}

// ---- Changes.

void TFrmAppSetting::Stored()
{
    // Runs after an option has changed, so the change is saved right away and closing the dialog
    // has nothing left to store or undo.
    AppOption()->Save();
}

void TFrmAppSetting::ConnectControls()
{
    connect(Lst_Pages, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports row -1 when no row is current, and there is no item to ask then.
        if (row >= 0)
            SwitchAppSetting(TSettingType(Lst_Pages->item(row)->data(Qt::UserRole).toInt()));
    });
    // Ending with mrCancel discards nothing, because the changes were stored as they were made.
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Lab_RestoreDefault->OnClick = [this] {
        // Without a confirmation procedure the click does nothing: the defaults are never restored
        // unasked.
        if (ConfirmRestoreDefault && ConfirmRestoreDefault())
            RestoreDefaults();
    };
    ConnectEditControls();
    ConnectSystemControls();
}

// A check box that stores its option; then applies it to the canvas.
#define PLV_SETTING_CHECK(box, option, apply)                                                                          \
    connect(box, &QCheckBox::toggled, this, [this](bool on) {                                                          \
        if (FLoading)                                                                                                  \
            return;                                                                                                    \
        option = on;                                                                                                   \
        apply;                                                                                                         \
        Stored();                                                                                                      \
    })

void TFrmAppSetting::ConnectEditControls()
{
    // The macro's handler sets the option, applies it and then saves. The option and apply
    // arguments are pasted into the lambda, so they are evaluated at each toggle, see the new
    // value as "on" and meet whichever page worker is set at that moment.
    PLV_SETTING_CHECK(Chk_Page_SnapAlign, AppSettingWorker().IsSnapAlign,
                      if (FPageWorker) FPageWorker->WorkerParams().SetIsSnapAlign(on));
    PLV_SETTING_CHECK(Chk_Page_SnapToGrid, AppSettingWorker().IsSnapToGrid,
                      if (FPageWorker) FPageWorker->WorkerParams().SetIsSnapToGrid(on));
    PLV_SETTING_CHECK(Chk_Page_ShowGrid, AppSettingWorker().IsShowGrid,
                      if (FPageWorker) FPageWorker->WorkerParams().SetIsShowGrid(on));
    // The (void)0 fills the apply argument where a change needs only to be stored.
    PLV_SETTING_CHECK(Chk_Page_SelectComIntersect, AppSettingWorker().IsSelectComIntersect, (void)0);
    PLV_SETTING_CHECK(Chk_UseSinglLetterShortcut, AppOption()->IsUseSingleLetterShortcut, UpdateEnabledRows());
    PLV_SETTING_CHECK(Chk_Paste, AppSettingWorker().IsPasteComAtSamePlace, (void)0);
    // Braces do not shield commas from the preprocessor: a comma outside parentheses in this block
    // would be taken as the start of another macro argument.
    PLV_SETTING_CHECK(Chk_WorkShellFrameDefault, AppSettingWorker().IsPageWorkShellFrameDefault, {
        UpdateEnabledRows();
        if (FPageWorker)
            FPageWorker->WorkerParams().SetIsShellFrameDrawDefault(on);
    });
    connect(Cmb_Page_GridSize, &QComboBox::currentIndexChanged, this, [this] { OnGridSizeChosen(); });
    // One choice toggles two buttons, the old one off and the new one on, so the handler runs
    // twice; its comparison with the stored state lets only a real change through.
    for (QRadioButton* button : {Rb_Page_Transparent, Rb_Page_Translucent, Rb_Page_Opacity})
        connect(button, &QRadioButton::toggled, this, [this] { OnFreezeChanged(); });
    // Five boxes share one handler, which tells them apart by pointer.
    for (TQxComboColorBox* box : {Ccb_Page_SnapLineColor, Ccb_Page_GridLineColor, GuideLineColorBox1,
                                  Cmb_WorkShellFrameFillColor, Cmb_WorkShellFrameStrokeColor})
        box->OnChanged = [this, box](QObject*) { OnColorChosen(box); };
}

void TFrmAppSetting::ConnectSystemControls()
{
    PLV_SETTING_CHECK(Chk_System_AutoUpdate, AppOption()->Update()->IsCheckUpdate, (void)0);
    // Either the open canvas is repainted or, when there is none, the owner is told through the
    // callback; never both.
    PLV_SETTING_CHECK(Chk_ShowLinks, AppSettingWorker().IsShowComLinkFlag, {
        if (FPageWorker)
            FPageWorker->Repaint();
        else if (OnComLinkFlagVisibleChanged)
            OnComLinkFlagVisibleChanged(on);
    });
    PLV_SETTING_CHECK(Chk_ShowPageThumb, AppSettingProject().IsShowPageThumb, (void)0);
    // The running backup manager is switched along with the option. The cast gives null for a
    // manager of another kind, and then only the option is stored.
    PLV_SETTING_CHECK(chk_System_AutoBackup, AppSettingProject().IsAutoBackup, {
        if (auto* backups = FProjectManager ? dynamic_cast<TBackupManager*>(FProjectManager->BackupManager()) : nullptr)
            backups->SetBackupEnable(on);
    });
    PLV_SETTING_CHECK(Chk_SystemBackupAlertClean, AppSettingProject().IsCleanBackupMoreThanSettingSize,
                      UpdateEnabledRows());
    PLV_SETTING_CHECK(Chk_Prompty_with_Open, AppOption()->IsPromptySyncWithOpenProject, (void)0);
    PLV_SETTING_CHECK(Chk_Prompt_with_Close, AppOption()->IsPromptSyncWithClose, (void)0);
    PLV_SETTING_CHECK(Chk_PreviewIsFullScreen, AppOption()->Preview()->IsFullScreen, {
        // The macro has just stored the tick itself, and this replaces it with the opposite before
        // saving: ticked ends as IsFullScreen false, which matches how LoadFromOptions shows it.
        AppOption()->Preview()->IsFullScreen = !on;
    });
    // Committed by Return or by leaving the box, as typed digits are no value yet.
    NumberEdit_BackupInternal->SetOnChange([this](QObject*) { OnBackupIntervalChanged(); });
    connect(Cmb_SystemBackupDirectorySize, &QComboBox::currentIndexChanged, this, [this] { OnBackupSizeChosen(); });
    connect(Btn_SystemBackupClean, &QPushButton::clicked, this, [this] {
        if (OnCleanBackup)
            OnCleanBackup();
    });
}

#undef PLV_SETTING_CHECK

void TFrmAppSetting::OnGridSizeChosen()
{
    if (FLoading)
        return;
    bool ok = false;
    const int value = Cmb_Page_GridSize->currentText().toInt(&ok);
    TWorkerData& worker = AppSettingWorker();
    // An empty box gives no number, so the stored size is selected again and nothing is saved.
    // FLoading is raised meanwhile, or the selection would call this handler anew.
    if (!ok || value < 1 || value > 100) {
        const bool wasLoading = std::exchange(FLoading, true);
        SelectNumberItem(Cmb_Page_GridSize, worker.GridSize);
        FLoading = wasLoading;
        return;
    }
    // Choosing the size already in force would otherwise cause a needless save.
    if (value == worker.GridSize)
        return;
    worker.GridSize = value;
    if (FPageWorker)
        FPageWorker->WorkerParams().SetSnapGridSize(value);
    Stored();
}

void TFrmAppSetting::OnFreezeChanged()
{
    if (FLoading)
        return;
    // Stands when no button is checked, so that case counts as the opaque choice.
    TFreezeState state = TFreezeState::FsInvisible;
    if (Rb_Page_Transparent->isChecked())
        state = TFreezeState::FsVisible;
    else if (Rb_Page_Opacity->isChecked())
        state = TFreezeState::FsInvisible;
    else if (Rb_Page_Translucent->isChecked())
        state = TFreezeState::FsLightVisible;
    // Also ends the second of the two calls that a single choice causes.
    if (AppSettingWorker().GroupFreezeBgTransparency == state)
        return;
    AppSettingWorker().GroupFreezeBgTransparency = state;
    if (FPageWorker)
        FPageWorker->WorkerParams().SetFreezeState(state);
    Stored();
}

void TFrmAppSetting::OnBackupIntervalChanged()
{
    if (FLoading)
        return;
    const int minutes = NumberEdit_BackupInternal->Value();
    TProjectData& project = AppSettingProject();
    // A value outside the limits is replaced on screen by the stored one and not saved: 3 is
    // turned back, while 5 and 60 are accepted.
    if (minutes < 5 || minutes > 60) {
        ShowBackupInterval(project.AutoBackupInternal);
        return;
    }
    project.AutoBackupInternal = minutes;
    // The fallback for an emptied box moves to the newly accepted value; otherwise clearing the
    // box would bring back the previous interval.
    NumberEdit_BackupInternal->SetDefaultValue(minutes);
    if (auto* backups = FProjectManager ? dynamic_cast<TBackupManager*>(FProjectManager->BackupManager()) : nullptr)
        backups->SetBackupInterval(minutes);
    Stored();
}

void TFrmAppSetting::ShowBackupInterval(int minutes)
{
    // An emptied box falls back to the stored value.
    NumberEdit_BackupInternal->SetDefaultValue(minutes);
    NumberEdit_BackupInternal->SetText(QString::number(minutes));
}

void TFrmAppSetting::OnBackupSizeChosen()
{
    bool ok = false;
    const int size = Cmb_SystemBackupDirectorySize->currentText().toInt(&ok);
    // With no row chosen the text is empty and the conversion fails, so the stored size stays as
    // it is.
    if (FLoading || !ok)
        return;
    AppSettingProject().CleanBackupDirSize = size;
    Stored();
}

void TFrmAppSetting::OnColorChosen(TQxComboColorBox* box)
{
    if (FLoading)
        return;
    const Fmx::TAlphaColor color = box->Color();
    TWorkerData& worker = AppSettingWorker();
    // Null when no canvas is open; the colour then goes into the options alone.
    TVellWorkerParams* params = FPageWorker ? &FPageWorker->WorkerParams() : nullptr;
    if (box == Ccb_Page_SnapLineColor) {
        worker.SnapLineColor = color;
        if (params)
            params->SetSnapAlignLineColor(color);
    } else if (box == Ccb_Page_GridLineColor) {
        worker.GridLineColor = color;
        if (params)
            params->SetGridLineColor(color);
    } else if (box == GuideLineColorBox1) {
        worker.GuideLineColor = color;
        // Guide lines belong to the container and not to the worker's parameters, so their colour
        // goes there and a repaint is asked for here.
        if (FPageWorkerContainer) {
            FPageWorkerContainer->SetGuideLineColor(color);
            FPageWorkerContainer->update();
        }
    } else {
        // Only the two shell frame boxes should reach this branch. Another colour box wired to
        // this handler needs a branch of its own above, or its colour would be stored as the
        // frame's stroke.
        const bool fill = box == Cmb_WorkShellFrameFillColor;
        (fill ? worker.PageWorkerShellFrameFillColor : worker.PageWorkerShellFrameStrokeColor) = color;
        if (params) {
            fill ? params->SetShellFrameFillColor(color) : params->SetShellFrameStrokeColor(color);
            // Page pictures were painted in the old frame colours.
            GetCacheManager().Clear();
        }
    }
    Stored();
}

void TFrmAppSetting::RestoreDefaults()
{
    // The options are reset first, since the controls and the guide line colour are read back from
    // them below.
    AppOption()->RestoreDefaultOption(UPlotvaneOptionsTypes::TOptions::opRestoreDefault);
    // Reloading fires the change handlers, which apply what changed to the
    // canvas; they store values equal to the defaults just set.
    LoadFromOptions();
    if (FPageWorker)
        FPageWorker->WorkerParams().LoadFromOptions();
    if (FPageWorkerContainer)
        FPageWorkerContainer->SetGuideLineColor(AppSettingWorker().GuideLineColor);
    Stored();
}
