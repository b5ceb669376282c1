/*
 * Turns the open project into a player package when Act_ExportApp is triggered. ExportApp saves
 * the project, asks for options, stores the two panel choices in the preview settings and saves
 * again, then hands a TPlayerPackageSource to TPlayerPackageWriter. When only the selected pages
 * are wanted, a fragment file takes the place of the project file as input. Dialog, messages and
 * file display go through replaceable function members, and the paths are read at each export, so
 * all of them can be changed after construction.
 */
#include "app/UMainSharingCommands.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/core/ShellUtils.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPreviewParam.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainCommandHost.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

TMainSharingCommands::TMainSharingCommands(QWidget& window, IMainDocumentHost& document, IMainCommandHost& commands)
    : ExecutablePath(QCoreApplication::applicationFilePath()), IconsFolder(GetIconsFolder()),
      TempFolder(GetTempFolder()), FWindow(window), FDocument(document), FCommands(commands)
{
    AskOptions = [this](const QString& packageName) -> std::optional<TExportAppOptions> {
        TFrmExportApp dialog(&FWindow);
        dialog.PackageName = packageName;
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.GetExportAppOptions();
    };
    Alert = [](const QString& text) { TAlert::Ok(text); };
    ShowFile = [](const QString& path) { ShowInExplorer(path); };
    if (QAction* action = FCommands.Action(QStringLiteral("Act_ExportApp")))
        connect(action, &QAction::triggered, this, [this] { ExportApp(); });
}

// Answers whether the export may go on. A project for which CanSaveAs holds is refused without an
// attempt to save; an unmodified one, or one with no document, passes without a write. The project
// manager must exist, which ExportApp checks before calling.
bool TMainSharingCommands::SaveProject()
{
    TProjectManager* project = FDocument.ProjectManager();
    if (project->CanSaveAs())
        return false;
    const TVellAbstractDocument* document = project->Document();
    return !document || !document->IsModified() || project->Save();
}

void TMainSharingCommands::ExportApp()
{
    TProjectManager* project = FDocument.ProjectManager();
    if (!project || !project->Document())
        return;
    if (!SaveProject()) {
        Alert(MessageText(TVellMessageID::msgExportAppBeforeSave));
        return;
    }
    TPlayerPackageSource source;
    source.ExecutablePath = ExecutablePath;
    source.IconsFolder = IconsFolder;
    source.TempFolder = TempFolder;
    source.ProjectFile = project->FileName();
    source.ProjectName = project->Name();
    source.IsTeamProject = project->IsTeamProject();
    // SavePath is not set yet, so the name offered in the dialog is worked out from the fields
    // filled above.
    const std::optional<TExportAppOptions> options =
        AskOptions(QFileInfo(TPlayerPackageWriter::PackagePath(source)).fileName());
    if (!options)
        return;
    // The player shows what the user chose: the choices travel in the
    // project's preview settings, saved into the file that is packed.
    TVellPreviewParam& preview = project->Document()->PreviewParam();
    preview.SetIsShowControllerPanel(options->IsShowControllerPanel);
    preview.SetIsShowPreviewTools(options->IsShowPreviewTools);
    if (!SaveProject()) {
        Alert(MessageText(TVellMessageID::msgExportAppBeforeSave));
        return;
    }
    source.SavePath = options->FilePath;
    try {
        // Qt stacks override cursors, so this call needs exactly one restore on each way out. The
        // handlers restore before Alert, so that the message does not come up under the wait
        // cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Only the pages selected in the page tree: they go out as a
        // fragment of the project, written beside the other temporary files.
        if (options->IsOnlyExportSelected) {
            QDir().mkpath(TempFolder);
            source.ProjectFile = QDir(TempFolder).filePath(project->Name() + QStringLiteral(".vd"));
            // A project named Shop gives Shop.vd in TempFolder every time, so the file of an
            // earlier export is removed first. ProjectName keeps the project's own name.
            QFile::remove(source.ProjectFile);
            project->Fragment().ExportFragmentThrowError(source.ProjectFile);
        }
        // Assigned only when Write returns: after a failed export LastPackage() still gives the
        // path of the last success, or an empty string if there was none.
        FLastPackage = TPlayerPackageWriter::Write(source);
        QApplication::restoreOverrideCursor();
    } catch (const EPlainError& e) {
        QApplication::restoreOverrideCursor();
        TLogger::GetInstance()->Error(QStringLiteral("The player export failed: %1").arg(e.Message()));
        Alert(MessageText(TVellMessageID::msgExportAppError) + QStringLiteral("\r\n\r\n") + e.Message());
        return;
    } catch (const std::exception& e) {
        // The fragment of the selection could not be written.
        QApplication::restoreOverrideCursor();
        const QString reason = QString::fromUtf8(e.what());
        TLogger::GetInstance()->Error(QStringLiteral("The player export failed: %1").arg(reason));
        Alert(MessageText(TVellMessageID::msgExportAppError) + QStringLiteral("\r\n\r\n") + reason);
        return;
    }
    if (options->IsAfterOpenFloder)
        ShowFile(FLastPackage);
    else
        Alert(MessageText(TVellMessageID::msgExportAppSuccess));
}
