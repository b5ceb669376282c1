#include "model/icons/UIconManager.h"

#include "base/core/Logger.h"
#include "base/texts/UAlert.h"
#include "base/options/UAppFolders.h"
#include "model/document/UVellPageUpgrade.h"
#include "base/texts/UVellLanguage.h"

#include <exception>
#include <memory>

namespace {
TIconPanelFactory& PanelFactory()
{
    static TIconPanelFactory factory;
    return factory;
}
std::unique_ptr<TIconManager> GManager;
void LogLoadFailure(const QString& failure)
{
    TLogger::GetInstance()->Error(QStringLiteral("The icon libraries cannot be loaded: %1").arg(failure));
}
} // namespace

const QStringList& TIconManager::PngLoadFiles()
{
    static const QStringList files{QStringLiteral("free")};
    return files;
}

const QStringList& TIconManager::SvgLoadFiles()
{
    // "kxiconfontA" stands twice in the list the packages were made for.
    static const QStringList files{QStringLiteral("kxFreeIcon"),    QStringLiteral("kxiconfontA"),
                                   QStringLiteral("kxFontAwesome"), QStringLiteral("kxFontCustom"),
                                   QStringLiteral("kxIcoFont"),     QStringLiteral("kxIcoMoonFree"),
                                   QStringLiteral("KxIonicons"),    QStringLiteral("kxiconfontA"),
                                   QStringLiteral("kxiconfontB")};
    return files;
}

TIconManager::TIconManager(const QString& iconsFolder, const QString& configFolder)
    : FIconLibrary(std::make_shared<TIconAssetLibGroup<TVellIconAsset>>()),
      FSvgLibrary(std::make_shared<TIconAssetLibGroup<TVellSvgAsset>>())
{
    FIconLibrary->SetRecentFilename(configFolder + QStringLiteral("/png_icon.xml"));
    FIconLibrary->SetWorkerDir(iconsFolder + QStringLiteral("/wireframe"));
    FIconLibrary->SetLoadFiles(PngLoadFiles());
    FSvgLibrary->SetRecentFilename(configFolder + QStringLiteral("/svg_icon.xml"));
    FSvgLibrary->SetWorkerDir(iconsFolder + QStringLiteral("/svg"));
    FSvgLibrary->SetLoadFiles(SvgLoadFiles());
    SetVellIconFinder(this);
    // The upgrade of old pages turns bitmap icons the library has into images.
    TComDataUpdateManager::SetIconAssetProvider([this](const QString& id) {
        TVellIconAsset* asset = FindPngAsset(id);
        return asset ? asset->Bitmap() : QImage();
    });
}

TIconManager::~TIconManager()
{
    if (VellIconFinder() == this) {
        SetVellIconFinder(nullptr);
        TComDataUpdateManager::SetIconAssetProvider(nullptr);
    }
    delete FPanelObject.data();
}

void TIconManager::LoadLibrary()
{
    LoadLibrary(LanguageManager().CurrentLanguageID().LangKey);
}

void TIconManager::LoadLibrary(const QString& languageKey)
{
    if (languageKey != FOldLanguageID) {
        FOldLanguageID = languageKey;
        FPngLoaded = FSvgLoaded = false;
    }
    std::exception_ptr failure;
    if (!FPngLoaded) {
        try {
            FIconLibrary->SetLanguageKey(languageKey);
            FIconLibrary->LoadLibs({});
            FPngLoaded = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!FSvgLoaded) {
        try {
            FSvgLibrary->SetLanguageKey(languageKey);
            // The glyphs are drawn from the packages' own drawings, so no
            // installed font has to be checked per library.
            FSvgLibrary->LoadLibs({});
            FSvgLoaded = true;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool TIconManager::LoadLibraryTellingUser()
{
    const QString failure = LoadRenewingPanel().Failure;
    if (!failure.isEmpty()) {
        LogLoadFailure(failure);
        TAlert::Ok(failure);
    }
    return IsLoadComplete();
}

bool TIconManager::LoadLibraryLogging()
{
    const QString failure = LoadRenewingPanel().Failure;
    if (!failure.isEmpty())
        LogLoadFailure(failure);
    return IsLoadComplete();
}

// A group that is loaded again (or only tried) first lets go of the icons it
// had, and the panel's pickers, their tags and their search still point at
// them: the panel is made anew at once, before anything (an alert's event
// loop, a paint, the pointer) can reach them, so that it lists what is
// loaded now.
TIconManager::TLoadOutcome TIconManager::LoadRenewingPanel()
{
    TLoadOutcome outcome;
    const bool reloads = LanguageManager().CurrentLanguageID().LangKey != FOldLanguageID || !IsLoadComplete();
    try {
        LoadLibrary();
    } catch (const std::exception& e) {
        outcome.Failure = QString::fromUtf8(e.what());
    }
    if (reloads && FPanelParent) {
        CreateLibPanel(FPanelParent);
        BuildLibrary();
        outcome.PanelRenewed = true;
    }
    return outcome;
}

TVellIconAsset* TIconManager::FindPngAsset(const QString& key) const
{
    return FIconLibrary->FindAsset(key);
}

TVellSvgAsset* TIconManager::FindSvgAsset(const QString& key) const
{
    return FSvgLibrary->FindAsset(key);
}

void TIconManager::SetIconPanelFactory(TIconPanelFactory factory)
{
    PanelFactory() = std::move(factory);
}

void TIconManager::CreateLibPanel(QObject* parent)
{
    FPanelParent = parent;
    delete FPanelObject.data();
    FPanelObject = nullptr;
    if (parent && PanelFactory())
        FPanelObject = PanelFactory()(parent, FIconLibrary, FSvgLibrary, &FEvent);
}

IIconDisplay* TIconManager::Display() const
{
    return dynamic_cast<IIconDisplay*>(FPanelObject.data());
}

void TIconManager::BuildLibrary()
{
    if (IIconDisplay* display = Display())
        display->BuildLibrary();
}

void TIconManager::SetSearchFocus()
{
    if (IIconDisplay* display = Display())
        display->SetSearchFocus();
}

// After a language switch: the panel shows what is left; a group that
// failed is tried again, and told, when the icons are shown. The panel is
// made anew also when the language stayed.
void TIconManager::DoObserverNotify(Rtl::TMessage&)
{
    const TLoadOutcome outcome = LoadRenewingPanel();
    if (!outcome.Failure.isEmpty())
        LogLoadFailure(outcome.Failure);
    if (outcome.PanelRenewed)
        return;
    if (FPanelParent)
        CreateLibPanel(FPanelParent);
    BuildLibrary();
}

bool TIconManager::FindPngIcon(const QString& id, TFoundPngIcon& found, bool withURL)
{
    TVellIconAsset* asset = FindPngAsset(id);
    if (!asset)
        return false;
    found.ID = asset->ID();
    found.Bitmap = asset->Bitmap();
    found.URL = withURL ? asset->URL() : QString();
    return true;
}

bool TIconManager::FindSvgIcon(const QString& name, TFoundSvgIcon& found, bool withURL)
{
    TVellSvgAsset* asset = FindSvgAsset(name);
    if (!asset)
        return false;
    found.FontName = asset->LibName();
    found.Code = asset->Code();
    found.Svg = asset->SvgBytes();
    found.URL = withURL ? asset->URL() : QString();
    return true;
}

TIconManager* GetIconManager()
{
    if (!GManager) {
        GManager = std::make_unique<TIconManager>(GetIconsFolder(), GetConfigFolder());
        LanguageManager().Observable().RegObserver(GManager.get());
    }
    return GManager.get();
}

void FreeIconManager()
{
    if (!GManager)
        return;
    LanguageManager().Observable().UnRegObserver(GManager.get());
    GManager.reset();
}
