/*
 * Carries out the library commands as static steps that ask the user, call the manager's group of
 * libraries and report the result. A cancelled dialog ends a command silently, while a failure is
 * told in an alert. Commands that alter what the side panel lists set IsNeedBuildLibrary, and
 * nothing here does the rebuild itself.
 */
#include "ui/userlibs/UUserLibCommands.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UFileDialogService.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "platform/rtl/TSafeFile.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormAddLibDlg.h"
#include "ui/userlibs/UUserLibDialogRunner.h"

#include <QRegularExpression>

namespace {

// A file name from a library name: the characters a file name cannot hold
// become "_", and the name is bounded.
QString FileNameOf(const QString& name)
{
    // For example, "A/B: v1..2" becomes "A_B_ v1_2", and an empty name becomes "library".
    QString file = name.left(80);
    file.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]")), QStringLiteral("_"));
    file.replace(QLatin1String(".."), QLatin1String("_"));
    return file.isEmpty() ? QStringLiteral("library") : file;
}

} // namespace

QString TUserLibCommands::FileFilter()
{
    return MessageText(TVellMessageID::msgUserLibFileFilter) + QStringLiteral(" (*.vkl *.VKL)");
}

// Older versions' packages are read too, never written.
QString TUserLibCommands::OpenFileFilter()
{
    return MessageText(TVellMessageID::msgUserLibFileFilter) + QStringLiteral(" (*.vkl *.VKL *.vkb *.VKB)");
}

// Returns null both when the user cancels and when the group cannot make the library; only the
// second case shows an alert. The thumbnail is written after creation because its path comes from
// the new library.
TVellUserLib* TUserLibCommands::CreateLibrary(TVellUserLibManager& manager, QWidget* parent)
{
    TFrm_AddLibDlg dialog(parent);
    if (TUserLibDialogRunner::Run(dialog) != mrOk)
        return nullptr;
    TVellUserLib* lib = manager.Group().CreateLib(dialog.LibName(), dialog.LibDescription());
    if (!lib) {
        TAlert::Ok(MessageText(TVellMessageID::msgAssetAddFavError));
        return nullptr;
    }
    Rtl::WriteFileSafely(lib->GetThumbFile(), TUserLibFormat::PngBytes(dialog.Thumb()));
    manager.IsNeedBuildLibrary = true;
    return lib;
}

TVellUserLib* TUserLibCommands::ImportLibrary(TVellUserLibManager& manager)
{
    const QString file = FileDialogService().GetOpenFileName(OpenFileFilter());
    if (file.isEmpty())
        return nullptr;
    QString error;
    // A file of neither package kind is not handed to ImportLib, so error stays empty and the
    // general message below is shown.
    const bool known = TUserLibPackage::IsPackageName(file) || TUserLibPackage::IsOldPackageName(file);
    TVellUserLib* lib = known ? manager.Group().ImportLib(file, error) : nullptr;
    if (!lib) {
        TAlert::Ok(error.isEmpty() ? MessageText(TVellMessageID::msgUserLibImportLibFailedHint) : error);
        return nullptr;
    }
    manager.IsNeedBuildLibrary = true;
    TToast::ShowToast(MessageText(TVellMessageID::msgImportCompleted));
    return lib;
}

bool TUserLibCommands::EditLibrary(TVellUserLibManager& manager, TVellUserLib& lib, QWidget* parent)
{
    TFrm_AddLibDlg dialog(parent);
    dialog.SetUserLib(lib);
    if (TUserLibDialogRunner::Run(dialog) != mrOk)
        return false;
    // The picture file is rewritten only when the user changed it, and a failed write stops the
    // edit before the name and description are stored.
    if (dialog.IsThumbMotified() &&
        !Rtl::WriteFileSafely(lib.GetThumbFile(), TUserLibFormat::PngBytes(dialog.Thumb()))) {
        TAlert::Ok(MessageText(TVellMessageID::msgAssetAddFavError));
        return false;
    }
    if (!manager.Group().EditLibInfo(lib.Info.ID, dialog.LibName(), dialog.LibDescription(), dialog.IsThumbMotified())) {
        TAlert::Ok(MessageText(TVellMessageID::msgAssetAddFavError));
        return false;
    }
    // The old value is kept in the condition so that editing a hidden library cannot cancel a
    // rebuild that is already due.
    manager.IsNeedBuildLibrary = manager.IsNeedBuildLibrary || lib.Info.IsShow;
    return true;
}

bool TUserLibCommands::ExportLibrary(TVellUserLibManager& manager, TVellUserLib& lib)
{
    QString file = FileDialogService().GetSaveFileName(FileNameOf(lib.Info.Name) + QStringLiteral(".vkl"), FileFilter());
    if (file.isEmpty())
        return false;
    // The ending is appended, not swapped, when the chosen name is not that of a package.
    if (!TUserLibPackage::IsPackageName(file))
        file += QStringLiteral(".vkl");
    const bool done = manager.Group().ExportLib(lib.Info.ID, file);
    TToast::ShowToast(MessageText(done ? TVellMessageID::msgExportCompleted : TVellMessageID::msgExportFail));
    return done;
}

bool TUserLibCommands::DeleteLibrary(TVellUserLibManager& manager, TVellUserLib& lib)
{
    const int answer = TAlert::YesNo(MessageText(TVellMessageID::msgUserLibDeleteConfirm));
    // Both affirmative results count as consent; any other answer keeps the library.
    if (answer != mrYes && answer != mrOk)
        return false;
    // Read before the removal, so that nothing has to touch lib once RemoveLib has succeeded.
    const bool shown = lib.Info.IsShow;
    if (!manager.Group().RemoveLib(&lib)) {
        TAlert::Ok(MessageText(TVellMessageID::msgUserLibRemoveFailedHint));
        return false;
    }
    manager.IsNeedBuildLibrary = manager.IsNeedBuildLibrary || shown;
    TToast::ShowToast(MessageText(TVellMessageID::msgUserLibDeleteSucceed));
    return true;
}
