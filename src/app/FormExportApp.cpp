/*
 * Collects the target folder, scope and display choices for an export and checks them before the
 * dialog may close. The constructor fills the controls from the stored options, and UpdateOK keeps
 * OK disabled while the folder is blank. On OK, done asks its questions and closes only if none is
 * refused. The caller sets PackageName before that, because done uses it to look for an existing
 * package, and afterwards reads the result with GetExportAppOptions, which also stores it for next
 * time.
 */
#include "app/FormExportApp.h"

#include "base/core/FileUtils.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageFormat.h"
#include "base/utils/UDialogTypes.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "ui/export/FormExportHtml.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmExportApp::TFrmExportApp(QWidget* parent) : TFrm_Dialog(parent)
{
    using M = TVellMessageID;
    auto* column = new QVBoxLayout(ClientArea());
    auto* tip = new QLabel(MessageText(M::msgExportAppTip) + QLatin1Char(' ') + MessageText(M::msgExportAppRunsOnLinux),
                           ClientArea());
    tip->setWordWrap(true);
    column->addWidget(tip);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(MessageText(M::msgScope), ClientArea()));
    Rb_ScopeAll = new QRadioButton(MessageText(M::msgWholeProject), ClientArea());
    Rb_ScopeAll->setObjectName(QStringLiteral("Rb_ScopeAll"));
    Rb_ScopeSelected = new QRadioButton(MessageText(M::msgCurrentSelection), ClientArea());
    Rb_ScopeSelected->setObjectName(QStringLiteral("Rb_ScopeSelected"));
    // The group keeps the two scope buttons exclusive, so testing Rb_ScopeSelected alone is enough
    // to know the scope.
    auto* scope = new QButtonGroup(this);
    scope->addButton(Rb_ScopeAll);
    scope->addButton(Rb_ScopeSelected);
    scopeRow->addWidget(Rb_ScopeAll);
    scopeRow->addWidget(Rb_ScopeSelected);
    scopeRow->addStretch(1);
    column->addLayout(scopeRow);
    Chk_ShowControllerPanel = new QCheckBox(MessageText(M::msgExportHtmlShowControlPanel), ClientArea());
    Chk_ShowControllerPanel->setObjectName(QStringLiteral("Chk_ShowControllerPanel"));
    Chk_ShowPreviewTools = new QCheckBox(MessageText(M::msgExportHtmlShowPreviewTools), ClientArea());
    Chk_ShowPreviewTools->setObjectName(QStringLiteral("Chk_ShowPreviewTools"));
    column->addWidget(Chk_ShowControllerPanel);
    column->addWidget(Chk_ShowPreviewTools);
    auto* folderRow = new QHBoxLayout;
    Edt_Folder = new QLineEdit(ClientArea());
    Edt_Folder->setObjectName(QStringLiteral("Edt_Folder"));
    Btn_Browse = new QPushButton(MessageText(M::msgBrowse), ClientArea());
    folderRow->addWidget(Edt_Folder, 1);
    folderRow->addWidget(Btn_Browse);
    column->addLayout(folderRow);
    Chk_OpenFolder = new QCheckBox(MessageText(M::msgExportCompleteOpenFolder), ClientArea());
    Chk_OpenFolder->setObjectName(QStringLiteral("Chk_OpenFolder"));
    column->addWidget(Chk_OpenFolder);
    column->addStretch();
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(640, 350);
    SetTitle(MessageText(M::msgExportAppCation));
    // Both questions are replaceable callbacks, so a caller can answer them without a box.
    // ConfirmReplace must stay set, as done calls it without a test; an empty ConfirmSelectionOnly
    // just skips its question.
    ConfirmReplace = [](const QString& text) { return TAlert::YesNo(text) == mrYes; };
    ConfirmSelectionOnly = [] { return ConfirmExportOfSelectionOnly(); };
    // Runs before textChanged is connected, so filling the folder does not update OK; the UpdateOK
    // call at the end of the constructor does that.
    LoadOptions();
    connect(Edt_Folder, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    // The chosen folder, or nothing when the user cancels, replaces the text.
    connect(Btn_Browse, &QPushButton::clicked, this,
            [this] { Edt_Folder->setText(QFileDialog::getExistingDirectory(this)); });
    UpdateOK();
}

// The choices of the last export; a first export goes to the documents
// folder.
void TFrmExportApp::LoadOptions()
{
    const TExportData& options = *AppOption()->ExportData();
    // An empty stored folder means that none has been remembered yet.
    Edt_Folder->setText(options.AppTargetDir.isEmpty() ? DocumentsFolder() : options.AppTargetDir);
    Chk_OpenFolder->setChecked(options.IsAppAfterOpenFolder);
    Chk_ShowControllerPanel->setChecked(options.IsAppShowControllerPanel);
    Chk_ShowPreviewTools->setChecked(options.IsAppShowPreviewTools);
    (options.IsAppScopeAll ? Rb_ScopeAll : Rb_ScopeSelected)->setChecked(true);
}

// A folder of spaces only counts as blank. Whether the folder exists is not checked here.
void TFrmExportApp::UpdateOK()
{
    ButtonOK()->setEnabled(!Edt_Folder->text().trimmed().isEmpty());
}

// Although const, this writes the choices into the shared options, so call it only after the
// dialog was accepted; after a cancel it would remember choices the user dropped.
TExportAppOptions TFrmExportApp::GetExportAppOptions() const
{
    TExportAppOptions chosen;
    // Trimmed the same way as in done, so the folder returned is the one that was checked for an
    // existing package.
    chosen.FilePath = Edt_Folder->text().trimmed();
    chosen.IsAfterOpenFloder = Chk_OpenFolder->isChecked();
    chosen.IsShowControllerPanel = Chk_ShowControllerPanel->isChecked();
    chosen.IsShowPreviewTools = Chk_ShowPreviewTools->isChecked();
    chosen.IsOnlyExportSelected = Rb_ScopeSelected->isChecked();
    TExportData& options = *AppOption()->ExportData();
    options.AppTargetDir = chosen.FilePath;
    options.IsAppAfterOpenFolder = chosen.IsAfterOpenFloder;
    options.IsAppShowControllerPanel = chosen.IsShowControllerPanel;
    options.IsAppShowPreviewTools = chosen.IsShowPreviewTools;
    // The stored flag has the opposite sense: exporting only the selection gives
    // IsOnlyExportSelected true and IsAppScopeAll false, from which LoadOptions ticks
    // Rb_ScopeSelected again.
    options.IsAppScopeAll = !chosen.IsOnlyExportSelected;
    return chosen;
}

// Returning without calling the base method keeps the dialog open with its choices intact. Results
// other than mrOk skip the checks, so cancelling never asks anything.
void TFrmExportApp::done(int result)
{
    if (result == mrOk) {
        // done(mrOk) can be called without a click on the button, so its state is tested here too;
        // a blank folder must not get through.
        if (!ButtonOK()->isEnabled())
            return;
        // Asked before the replace question, so a user who declines a partial export is not asked
        // about overwriting as well.
        if (Rb_ScopeSelected->isChecked() && ConfirmSelectionOnly && !ConfirmSelectionOnly())
            return;
        // With folder "/home/me/out" and PackageName "Demo", this gives "/home/me/out/Demo".
        const QString package = QDir(Edt_Folder->text().trimmed()).filePath(PackageName);
        // True for a file or a folder of that name. When nothing is there, ConfirmReplace is not
        // called and the dialog closes at once.
        if (QFileInfo::exists(package) &&
            !ConfirmReplace(FormatPlaceholders(MessageText(TVellMessageID::msgExportHtmlFileExistToReplace) +
                                                    QStringLiteral("\r\n\r\n") +
                                                    MessageText(TVellMessageID::msgExportHtmlFileExistToOverwrite),
                                                {PackageName})))
            return;
    }
    TFrm_Dialog::done(result);
}
