/*
 * Equips the desktop program's project manager with an alert object that shows its messages in the
 * information panel or a message box. RegisterDesktopClasses sets up logging and registers the
 * factory that makes this object, so it has to run before a project manager is expected to use it.
 * The list of text font families is built here too.
 */
#include "model/document/UProjectDesktopManagerFactory.h"

#include "base/core/Fonts.h"
#include "base/core/Level.h"
#include "base/core/Logger.h"
#include "base/core/SystemUtils.h"
#include "base/utils/UAlertService.h"
#include "base/utils/USysUtils.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UAlert.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/components/core/UVellTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

std::shared_ptr<IProjectAlert> TProjectDesktopManagerFactory::CreateProjectAlert()
{
    return std::make_shared<TProjectDesktopManagerAlert>();
}

bool TProjectDesktopManagerAlert::IsOpenProjectShowPrompt(const QString& Filename)
{
    // A folder fails isFile whatever its size. At the limit, 204800 bytes prompts and 204799 does
    // not.
    const QFileInfo info(Filename);
    return info.isFile() && info.size() >= PromptFileSize;
}

void TProjectDesktopManagerAlert::ShowOpenPropInfo(const QString& Content)
{
    AlertService().ShowPopInfo(Content);
}

void TProjectDesktopManagerAlert::ShowOpenProgressPropInfo(const QString& AContent, int AProgress)
{
    RaiseUnknownError();
}

void TProjectDesktopManagerAlert::HideOpenPropInfo()
{
    AlertService().HidePopInfo();
}

// TDocumentUpdateNotify::PrepareUpdate calls this for a major version, and the desktop shows
// nothing for it; the notice the user sees is the one StartUpdate passes to ShowOpenPropInfo.
void TProjectDesktopManagerAlert::ShowProjectConvertAlert(const QString& AFilename) {}

void TProjectDesktopManagerAlert::Alert(const QString& Content)
{
    TAlert::Ok(Content);
}

void RegisterDesktopClasses()
{
    SetLogFolder(GetDataFolder() + QStringLiteral("/logs"));
    SetDefaultLogLevel(TLevel::Info());
    SetLogProcessId(static_cast<int32_t>(QCoreApplication::applicationPid()));
    // The font list is read on its first use (FontManager), not here: a
    // start that shows no text editor does not wait for every installed face.
    NetworkServiceGroup().RegisterCallback(std::make_shared<TBeforeRequestCallback>());
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    RegisterDocumentUpgrader();
}

QStringList GetTextFontList()
{
    QStringList result;
    // The first use of FontManager reads the installed fonts, so an early call to this function
    // brings that cost forward.
    for (const QString& family : FontManager()->AvailableFamilies()) {
        if (!IsExcludedFontFamily(family))
            result << family;
    }
    return result;
}
