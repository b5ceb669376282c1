/*
 * Lets the user choose folder, scope and player options for an HTML package, and writes the
 * choices to the shared export options when the form is accepted. The constructor builds the
 * controls first, because the option frame, the texts and the stored values all need them. Each
 * change of the folder text reaches UpdateOk through a signal. done() is the gate: its questions
 * have to be answered before SaveChoices runs and the base class finishes the form.
 * GetExportHtmlOptions reads the controls themselves, not the saved options.
 */
#include "ui/export/FormExportHtml.h"

#include "base/core/FileUtils.h"
#include "model/htmlexport/UHtmlExporter.h"
#include "ui/htmloptions/FrameHtmlOptions.h"
#include "ui/htmloptions/UVellDescriptor.h"
#include "base/utils/UDialogTypes.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one assignment.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The static is handed out by reference: assigning to the result replaces the chooser for every
// instance of the form.
TFrm_ExportHtml::TFolderChooser& TFrm_ExportHtml::FolderChooser()
{
    static TFolderChooser chooser = [](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start);
    };
    return chooser;
}

TFrm_ExportHtml::TFrm_ExportHtml(QWidget* parent, TProjectManager* projectManager, TVellPlatform platform)
    : TFrm_Dialog(parent), FProjectManager(projectManager)
{
    setObjectName(QStringLiteral("Frm_ExportHtml"));
    BuildControls();
    Frame_HtmlOptions->SetPreviewShellOS(ProjectShellOS(FProjectManager));
    Frame_HtmlOptions->SetProjectPlatform(platform);
    Frame_HtmlOptions->SetIsOnline(false);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(750, 300);
    LoadLanguageTexts();
    LoadFromOptions();
}

void TFrm_ExportHtml::BuildControls()
{
    auto* grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(20, 10, 20, 10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    // Current grid row. A label goes into column 0 without moving it, and the field beside it
    // takes line++, so the label has to be added first.
    int line = 0;

    FLblFolder = new QLabel(ClientArea());
    grid->addWidget(FLblFolder, line, 0);
    auto* folder = new QHBoxLayout();
    Edt_ExportFolder = Named(new QLineEdit(ClientArea()), "Edt_ExportFolder");
    // The folder is chosen, never typed: the field looks read-only and a
    // click on it opens the folder dialog.
    Edt_ExportFolder->setReadOnly(true);
    QPalette readOnly = Edt_ExportFolder->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    Edt_ExportFolder->setPalette(readOnly);
    Edt_ExportFolder->setCursor(Qt::PointingHandCursor);
    Edt_ExportFolder->installEventFilter(this);
    Btn_OpenFloder = Named(new QPushButton(ClientArea()), "Btn_OpenFloder");
    folder->addWidget(Edt_ExportFolder, 1);
    folder->addWidget(Btn_OpenFloder);
    grid->addLayout(folder, line++, 1);
    connect(Btn_OpenFloder, &QPushButton::clicked, this, [this] { Btn_OpenFloderClick(); });
    connect(Edt_ExportFolder, &QLineEdit::textChanged, this, [this] { UpdateOk(); });

    FLblScope = new QLabel(ClientArea());
    grid->addWidget(FLblScope, line, 0);
    auto* scope = new QHBoxLayout();
    // The button group is exclusive by default, so checking one scope unchecks the other.
    auto* group = new QButtonGroup(this);
    RadioButton_Selected = Named(new QRadioButton(ClientArea()), "RadioButton_Selected");
    RadioButton_AllProject = Named(new QRadioButton(ClientArea()), "RadioButton_AllProject");
    for (QRadioButton* b : {RadioButton_Selected, RadioButton_AllProject}) {
        group->addButton(b);
        scope->addWidget(b);
    }
    scope->addStretch(1);
    grid->addLayout(scope, line++, 1);

    // The package is always one zip file; the choice is kept for the
    // options only.
    Chk_Zip = Named(new QCheckBox(ClientArea()), "Chk_Zip");
    Chk_Zip->hide();
    grid->addWidget(Chk_Zip, line++, 1);
    Chk_OpenFolderAfterExport = Named(new QCheckBox(ClientArea()), "Chk_OpenFolderAfterExport");
    grid->addWidget(Chk_OpenFolderAfterExport, line++, 1);

    FLblSettings = new QLabel(ClientArea());
    grid->addWidget(FLblSettings, line, 0, Qt::AlignTop);
    Lay_HtmlOptions = Named(new QWidget(ClientArea()), "Lay_HtmlOptions");
    auto* holder = new QVBoxLayout(Lay_HtmlOptions);
    holder->setContentsMargins(0, 0, 0, 0);
    Frame_HtmlOptions = new TFrm_HtmlOptions(Lay_HtmlOptions);
    holder->addWidget(Frame_HtmlOptions);
    grid->addWidget(Lay_HtmlOptions, line++, 1);
    // By now line is one past the last row used. Giving this empty row the stretch lets it take
    // the spare height, and the rows above stay together at the top.
    grid->setRowStretch(line, 1);
}

void TFrm_ExportHtml::LoadLanguageTexts()
{
    // The folder field stands for the whole set of controls: while it is null they are not built
    // yet and there is nothing to put a text on.
    if (!Edt_ExportFolder)
        return;
    using M = TVellMessageID;
    SetTitle(MessageText(M::msgExportHtml));
    setWindowTitle(MessageText(M::msgExportHtml));
    FLblSettings->setText(MessageText(M::msgExportHtmlPreviewOptions));
    FLblFolder->setText(MessageText(M::msgExportSelectPathCation));
    Btn_OpenFloder->setText(MessageText(M::msgBrowse));
    Chk_Zip->setText(MessageText(M::msgExportHtmlAfterPackZip));
    Chk_OpenFolderAfterExport->setText(MessageText(M::msgExportCompleteOpenFolder));
    FLblScope->setText(MessageText(M::msgScope));
    RadioButton_Selected->setText(MessageText(M::msgCurrentSelection));
    RadioButton_AllProject->setText(MessageText(M::msgWholeProject));
}

void TFrm_ExportHtml::LoadFromOptions()
{
    const TExportData& e = *AppOption()->ExportData();
    QString folder = e.HtmlTargetDir;
    if (folder.isEmpty())
        folder = DocumentsFolder();
    Edt_ExportFolder->setText(folder);
    (e.IsHtmlScopeAll ? RadioButton_AllProject : RadioButton_Selected)->setChecked(true);
    Chk_Zip->setChecked(e.IsHtmlCompressZip);
    Chk_OpenFolderAfterExport->setChecked(e.IsHtmlAfterOpenFolder);
    // setText signals only when the text really changes, so a folder that stays empty would not
    // reach UpdateOk by itself.
    UpdateOk();
}

void TFrm_ExportHtml::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    Edt_ExportFolder->setFocus();
}

void TFrm_ExportHtml::UpdateOk()
{
    // done() tests for an empty folder again, so the rule does not hang on the button alone.
    if (ButtonOK())
        ButtonOK()->setEnabled(!Edt_ExportFolder->text().isEmpty());
}

// Only a regular file counts; a folder that happens to carry the package's name does not raise the
// replace question. The name is built as in ConfirmReplace, so the file looked for is the one the
// question mentions.
bool TFrm_ExportHtml::PackageExists(const QString& folder) const
{
    const QString name = FProjectManager ? FProjectManager->Name() : QString();
    return QFileInfo(QDir(folder).filePath(THtmlExporter::PackageFileName(name) + QStringLiteral(".zip"))).isFile();
}

bool TFrm_ExportHtml::ConfirmReplace() const
{
    const QString name = FProjectManager ? FProjectManager->Name() : QString();
    TAlert::YesNo(MessageFormat(TVellMessageID::msgExportHtmlFileExistToReplace,
                                {THtmlExporter::PackageFileName(name) + QStringLiteral(".zip")}));
    // The answer is left in a static shared by the alerts, so it has to be read before another
    // alert is shown.
    return TAlert::ModalResult == mrYes;
}

bool TFrm_ExportHtml::eventFilter(QObject* watched, QEvent* event)
{
    // The field is read-only but still gets mouse events. Only the release of the left button
    // opens the chooser, and returning true keeps that event from the field; everything else goes
    // on to the base class.
    if (watched == Edt_ExportFolder && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Btn_OpenFloderClick();
        return true;
    }
    return TFrm_Dialog::eventFilter(watched, event);
}

// Takes a new folder only when every check passes. Cancelling, choosing something that is not a
// folder, or refusing the replacement leaves both the field and FIsAlreadAlert as they were, so
// the flag still belongs to the folder shown.
void TFrm_ExportHtml::Btn_OpenFloderClick()
{
    const QString chosen = FolderChooser()(this, MessageText(TVellMessageID::msgSave), Edt_ExportFolder->text());
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    // With Chk_Zip unchecked nothing is asked here; the flag is then false and done() asks about
    // an existing package instead.
    if (Chk_Zip->isChecked() && PackageExists(chosen)) {
        if (!ConfirmReplace())
            return;
        FIsAlreadAlert = true;
    } else {
        FIsAlreadAlert = false;
    }
    Edt_ExportFolder->setText(chosen);
}

bool TFrm_ExportHtml::ConfirmSelectionOnly() const
{
    // Exporting the whole project needs no question, and the short circuit skips it.
    return !RadioButton_Selected->isChecked() || ConfirmExportOfSelectionOnly();
}

bool ConfirmExportOfSelectionOnly()
{
    TExportData& e = *AppOption()->ExportData();
    if (!e.IsAppScopeSelectedPromptAgain)
        return true;
    bool promptAgain = true;
    TAlert::PromptAgain({TDialogButtonType::BtYes, TDialogButtonType::BtNo},
                        MessageText(TVellMessageID::msgExportAppOnlySelectedAlert), promptAgain, QString(), QString());
    if (TAlert::ModalResult != mrYes)
        return false;
    // Reached only after Yes. A No leaves the stored setting alone even if the box was ticked, so
    // the question comes back next time.
    e.IsAppScopeSelectedPromptAgain = promptAgain;
    return true;
}

void TFrm_ExportHtml::done(int result)
{
    // Any result but OK finishes at once, without questions and without saving.
    if (result != mrOk) {
        TFrm_Dialog::done(result);
        return;
    }
    // Returning without the base call keeps the form open, so the user can change the folder or
    // scope after a No.
    if (Edt_ExportFolder->text().isEmpty() || !ConfirmSelectionOnly())
        return;
    // The flag spares the user a second question about a package already agreed to in
    // Btn_OpenFloderClick. A folder that came from the stored options has not been asked about, so
    // it is checked here.
    if (!FIsAlreadAlert && PackageExists(Edt_ExportFolder->text()) && !ConfirmReplace())
        return;
    // Saved only after the last question, so a refused export changes none of these options.
    SaveChoices();
    TFrm_Dialog::done(result);
}

void TFrm_ExportHtml::SaveChoices() const
{
    TExportData& e = *AppOption()->ExportData();
    e.HtmlTargetDir = Edt_ExportFolder->text();
    e.IsHtmlScopeAll = !RadioButton_Selected->isChecked();
    e.IsHtmlCompressZip = Chk_Zip->isChecked();
    e.IsHtmlAfterOpenFolder = Chk_OpenFolderAfterExport->isChecked();
    Frame_HtmlOptions->SaveOptions();
}

TExportHtmlOptions TFrm_ExportHtml::GetExportHtmlOptions()
{
    TExportHtmlOptions options;
    options.TargetFloder = Edt_ExportFolder->text();
    options.IsOnlyExportSelected = RadioButton_Selected->isChecked();
    options.IsCompressZip = true;
    options.IsOpenFloder = Chk_OpenFolderAfterExport->isChecked();
    options.RunCfg = Frame_HtmlOptions->GetHtmlOptions();
    return options;
}
