#include "PCommon/Pages/UProjectDesktopManagerFactory.h"

#include "Karvex/Fonts.h"
#include "Karvex/Level.h"
#include "Karvex/Logger.h"
#include "Karvex/SystemUtils.h"
#include "Libs/QxLib/UAlertService.h"
#include "Libs/QxLib/USysUtils.h"
#include "PCommon/Consts/UAppFolders.h"
#include "PCommon/Language/UAlert.h"
#include "PCommon/Pages/UVellDocumentUpgrade.h"
#include "components/UVellTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

std::shared_ptr<IProjectAlert> TProjectDesktopManagerFactory::CreateProjectAlert()
{
    return std::make_shared<TProjectDesktopManagerAlert>();
}

bool TProjectDesktopManagerAlert::IsOpenProjectShowPrompt(const QString& Filename)
{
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
    for (const QString& family : FontManager()->AvailableFamilies()) {
        if (!IsExcludedFontFamily(family))
            result << family;
    }
    return result;
}
