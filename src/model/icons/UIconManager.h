#pragma once
// The one owner of the program's two icon libraries: the bitmap icons
// ("Classic", packages in the folder "wireframe") and the vector icons
// ("Vector", packages in the folder "svg"). It loads them for the current
// language, hands out icons by id, makes the icon side panel and passes the
// panel's user actions on through its event object.
#include "model/icons/UIconDisplayIntf.h"
#include "model/icons/UVellIconEvent.h"

#include "model/components/core/UVellIconFinderIntf.h"
#include "base/core/Types.h"

#include <QPointer>
#include <QStringList>

class TIconManager : public IObserver, public IVellIconFinder {
public:
    // folders: the icons folder and the configuration folder; the program
    // uses GetIconsFolder and GetConfigFolder.
    TIconManager(const QString& iconsFolder, const QString& configFolder);
    ~TIconManager() override;
    TIconManager(const TIconManager&) = delete;
    TIconManager& operator=(const TIconManager&) = delete;

    static const QStringList& PngLoadFiles();
    static const QStringList& SvgLoadFiles();

    // Loads each group not yet loaded for the language key. A group that
    // fails is left empty and tried again by the next call; the other group
    // keeps what it loaded. The first failure propagates once both were tried.
    void LoadLibrary(const QString& languageKey);
    // The same for the language manager's current language.
    void LoadLibrary();
    // LoadLibrary for the current language, telling the user why a group
    // could not be loaded (the program goes on without it); true when both
    // groups are loaded. A panel shown is made anew when a group was read
    // again, so that it lists the icons of this load.
    bool LoadLibraryTellingUser();
    // The same, only logging: for loads nobody is looking at yet (the start,
    // a language switch); the next look tells.
    bool LoadLibraryLogging();
    // Both groups are loaded for the language last asked for.
    bool IsLoadComplete() const { return FPngLoaded && FSvgLoaded; }

    TVellIconAsset* FindPngAsset(const QString& key) const;
    TVellSvgAsset* FindSvgAsset(const QString& key) const;

    // Replaces the panel with a new one inside parent, showing the vector
    // picker. Needs a panel factory (SetIconPanelFactory).
    void CreateLibPanel(QObject* parent);
    void BuildLibrary();
    void SetSearchFocus();
    // The panel shown now, or null.
    QObject* Panel() const { return FPanelObject; }

    TVellIconEvent& Event() { return FEvent; }
    const TPngLibraryPtr& IconLibrary() const { return FIconLibrary; }
    const TSvgLibraryPtr& SvgLibrary() const { return FSvgLibrary; }

    // After a language switch: load again, then a new panel.
    void DoObserverNotify(Rtl::TMessage& message) override;

    bool FindPngIcon(const QString& id, TFoundPngIcon& found, bool withURL) override;
    bool FindSvgIcon(const QString& name, TFoundSvgIcon& found, bool withURL) override;

    static void SetIconPanelFactory(TIconPanelFactory factory);

private:
    struct TLoadOutcome {
        QString Failure;
        bool PanelRenewed = false;
    };
    // LoadLibrary, with the panel made anew when a group was (re)loaded.
    TLoadOutcome LoadRenewingPanel();
    IIconDisplay* Display() const;

    TPngLibraryPtr FIconLibrary;
    TSvgLibraryPtr FSvgLibrary;
    TVellIconEvent FEvent;
    QString FOldLanguageID;
    bool FPngLoaded = false;
    bool FSvgLoaded = false;
    QPointer<QObject> FPanelObject;
    QPointer<QObject> FPanelParent;
};

// The program's icon manager, created on first use with the program's
// folders; FreeIconManager ends it (the main window does when it closes).
TIconManager* GetIconManager();
void FreeIconManager();
