#pragma once
// The containers that pop up over a page when an interaction shows them: an
// alert window, a pop-up menu, a pop-up panel, a hover panel and a sliding
// drawer. Each holds two children: "background", a page-sized panel that
// dims the page behind, and "content", what pops up. While the page is
// edited the container is a small icon; opened (double-click) it covers the
// page so that the user edits its content in place.
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"
#include "model/components/core/UVellTypes.h"

namespace UVellPopupPanels {
Q_NAMESPACE
// Stored by these names. The run time keeps its own copies of the two
// animation kinds beside the interaction commands; these are the stored
// properties of the containers.
enum class TPopupPanelAniType { dnNone, dnFade, dnZoomIn };
Q_ENUM_NS(TPopupPanelAniType)
enum class TPopupPanelAniType_Mobile {
    aniNone,
    aniFade,
    aniZoomIn,
    aniMoveUp,
    aniMoveDown,
    aniMoveLeft,
    aniMoveRight,
    aniExpandDown,
    aniExpandRight
};
Q_ENUM_NS(TPopupPanelAniType_Mobile)
} // namespace UVellPopupPanels

// The alias of the content group every pop-up container holds.
inline const QString PopupContentAlias = QStringLiteral("content");

class TVellPopupPanelBase : public TVellInvisualInteractiveCom, public IVellCmdParamPanel {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellPopupPanels::TPopupPanelAniType AniType READ AniType WRITE SetAniType)
    Q_PROPERTY(bool IsBackgroundFade READ IsBackgroundFade WRITE SetIsBackgroundFade)
    PLV_TRAITS(IsBackgroundFade, "StyleCopy")
    Q_PROPERTY(bool IsShowBackground READ IsShowBackground WRITE SetIsShowBackground)
    PLV_TRAITS(IsShowBackground, "StyleCopy")
    Q_PROPERTY(TRange* DelayBeforePopup READ DelayBeforePopup WRITE SetDelayBeforePopup)
    Q_PROPERTY(UVellTypes::TPopupPanelCloseByClickMode CloseByClickMode READ CloseByClickMode WRITE
                       SetCloseByClickMode)
    Q_PROPERTY(UVellTypes::TPopupPanelPositionPolicy PositionPolicy READ PositionPolicy WRITE SetPositionPolicy)
    Q_PROPERTY(TRange* PositionMargin READ PositionMargin WRITE SetPositionMargin)
    Q_PROPERTY(UVellTypes::TPopupPositoinScreenMode PositionScreenMode READ PositionScreenMode WRITE
                       SetPositionScreenMode)
    Q_PROPERTY(UVellTypes::TPopupPositoinComMode PositionComMode READ PositionComMode WRITE SetPositionComMode)
    Q_PROPERTY(TRange* AniDuration READ AniDuration WRITE SetAniDuration DESIGNABLE false)
    Q_PROPERTY(UVellPopupPanels::TPopupPanelAniType_Mobile AniType_Mobile READ AniType_Mobile WRITE SetAniType_Mobile
               DESIGNABLE false)

public:
    TVellPopupPanelBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    TVellComponent* Content() const { return FContent; }
    TVellComponent* Background() const { return FBackground; }

    void SetColor(Fmx::TAlphaColor value) override;
    UVellPopupPanels::TPopupPanelAniType AniType() const { return FAniType; }
    void SetAniType(UVellPopupPanels::TPopupPanelAniType value) { FAniType = value; }
    UVellPopupPanels::TPopupPanelAniType_Mobile AniType_Mobile() const { return FAniType_Mobile; }
    void SetAniType_Mobile(UVellPopupPanels::TPopupPanelAniType_Mobile value) { FAniType_Mobile = value; }
    bool IsBackgroundFade() const { return FIsBackgroundFade; }
    void SetIsBackgroundFade(bool value) { FIsBackgroundFade = value; }
    bool IsShowBackground() const { return FIsShowBackground; }
    // Hiding the background keeps its alpha, showing it gives it back.
    void SetIsShowBackground(bool value);
    TRange* DelayBeforePopup() const { return &FDelayBeforePopup; }
    void SetDelayBeforePopup(TRange* value);
    TRange* AniDuration() const { return &FAniDuration; }
    void SetAniDuration(TRange* value);
    TPopupPanelCloseByClickMode CloseByClickMode() const { return FCloseByClickMode; }
    void SetCloseByClickMode(TPopupPanelCloseByClickMode value) { FCloseByClickMode = value; }
    TPopupPanelPositionPolicy PositionPolicy() const { return FPositionPolicy; }
    // A blank page has no screen to fix the content to: that choice is
    // refused, and every other refusal in a row tells the user why.
    void SetPositionPolicy(TPopupPanelPositionPolicy value);
    TRange* PositionMargin() const { return &FPositionMargin; }
    void SetPositionMargin(TRange* value);
    TPopupPositoinScreenMode PositionScreenMode() const { return FPositionScreenMode; }
    void SetPositionScreenMode(TPopupPositoinScreenMode value) { FPositionScreenMode = value; }
    TPopupPositoinComMode PositionComMode() const { return FPositionComMode; }
    void SetPositionComMode(TPopupPositoinComMode value) { FPositionComMode = value; }
    float KeptBackgroundAlpha() const { return FOldBackgroundAlpha; }

    // Run mode: the state a command hands over (0 show, 1 hide, 2 toggle
    // between them); the pop-up's first entry gets the commands that do it.
    int CurrentCmdParamValue() const { return FCurrentCmdParamValue; }
    void SetCurrentCmdParamValue(int value, TVellComponent* source) override;
    // Shown: value 0, or a toggle that last showed the container.
    bool IsPopupShown() const;
    // Run mode: placed by the position policy on opening, put back on closing.
    void Open() override;
    void Close() override;
    void doAfterInteractionFinish(bool isByTerminate) override;
    // Run mode: shown and waiting for the click that closes it by its
    // close mode; closing or a close by click ends the wait.
    bool IsWatchingClicks() const { return FWatchingClicks; }
    // A click closes the pop-up: it runs its hiding commands.
    void CloseByClick();

    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    void RefreshInspectorPropStates() override;
    // Makes the kind's content as a child aliased "content" and answers it.
    virtual TVellComponent* CreateContent() = 0;

protected:
    // A pop-up is shown and hidden by its own command, never by the commands
    // that show, move or turn a component: its content is not the component.
    void InitSupportedCommands() override;
    // The one command of the kind, with what it hands the run time.
    void InitPopupCommand(const QString& cmdName);
    void doSetIsEditing(bool value) override;
    // Leaving run mode gives the content back its bounds.
    void DoPreviewChanged(bool value) override;
    TVellComponent* InteractionSource() const;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    // The page's size, its centre and whether it lies on its side.
    QSizeF RootSize() const;
    bool IsLandscapeRoot() const;
    // A child of the kind at the page's origin; null when refused.
    TVellComponent* CreateChild(const QString& typeID, const QString& alias);
    // A "PopupPanelContent" of the given size centred on the page.
    TVellComponent* CreateCentredContent(const QSizeF& size);
    // The content's first child, kept out of interactions.
    void FixContentFirstChild();

private:
    void PrepareBackground();
    bool IsBlankProject() const;
    void ApplyPositionPolicy(TPopupPanelPositionPolicy value, bool tellUser);

    TVellComponent* FBackground = nullptr;
    TVellComponent* FContent = nullptr;
    UVellPopupPanels::TPopupPanelAniType_Mobile FAniType_Mobile = UVellPopupPanels::TPopupPanelAniType_Mobile::aniFade;
    UVellPopupPanels::TPopupPanelAniType FAniType = UVellPopupPanels::TPopupPanelAniType::dnNone;
    bool FIsBackgroundFade = false;
    bool FIsShowBackground = false;
    float FOldBackgroundAlpha = 112;
    TPopupPanelCloseByClickMode FCloseByClickMode = TPopupPanelCloseByClickMode::cmClickOutSizeArea;
    mutable TRange FDelayBeforePopup{0, 0, 1000000, 100};
    mutable TRange FAniDuration{200, 0, 1000000, 100};
    mutable TRange FPositionMargin{0, 0, 10000, 1};
    TPopupPositoinComMode FPositionComMode = TPopupPositoinComMode::pcBottom;
    TPopupPanelPositionPolicy FPositionPolicy = TPopupPanelPositionPolicy::ppFree;
    TPopupPositoinScreenMode FPositionScreenMode = TPopupPositoinScreenMode::psCenter;
    int FPopupTipsCount = 0;
    int FCurrentCmdParamValue = 1;
    QPointF FOldContentPosition;
    bool FContentPosChanged = false;
    QRectF FContentOldRect;
    TVellComponent* FSource = nullptr;
    std::weak_ptr<const void> FSourceLife;
    // The first entry as the page has it; the run rebuilds it.
    pugi::xml_document FEntriesBeforeRun;
    bool FEntriesRebuilt = false;
    bool FWatchingClicks = false;
    // Shown in run mode, the pop-up is painted above every component of the
    // page; its place among them comes back when it closes (-1: in place).
    int FPaintIndexBeforeOpen = -1;
    void RestorePaintIndex();
};
