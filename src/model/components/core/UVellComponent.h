#pragma once
// The base of every design component on a page: shapes, texts, images,
// device shells, containers, groups and the page's root group. It holds what
// every kind shares: identity, geometry and z-order, look, editing flags, its
// own "control" element with the property bag, its states, and access to its
// published properties by name.
//
// Every kind is made through the one constructor form
//     T(IVellGroup* AParentGroup, const QString& AComTypeID,
//       IPageWorkerLayer* APageLayer, int AZOrder)
// by TVellComponent::Construct<T> and placed in its parent group by the
// group's creation logic.
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "base/utils/UXmlKey.h"
#include "platform/fmx/TBrush.h"
#include "platform/rtl/THandler.h"
#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComCommandStep.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellComXmlKeeper.h"
#include "model/components/core/UVellComXmlReader.h"
#include "model/components/core/UVellDispatcherControl.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellInteractiveEvents.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <vector>

class IVellGroup;
class IPageWorkerLayer;
class IVellPageWorker;
class IWorkerEditor;
class TVellComModel;

// The fixed ID of every page's root group.
inline const QString RootGroupID = QStringLiteral("621CFE42-60CC-48BB-A615-C257C072AFEF");

// Position and size as ratios of the parent group.
struct TRectRatios {
    float XRatio = 1;
    float YRatio = 1;
    float WRatio = 1;
    float HRatio = 1;
    bool isMostRight = false;
    bool isMostBottom = false;
};

enum class TSelectionMode { None, TextSelection, CursorPosChanging };

// The link and the interaction entry under a point of a component, by their
// indexes (-1 for none).
struct TTriggerRecord {
    int LinkIndex = -1;
    int EntryIndex = -1;
    bool operator==(const TTriggerRecord&) const = default;
};

// Told (component, property name, value) after a property changed.

class TVellComponent : public TVellDispatcherControl {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellInteractionIntf::TPageLinkEventType LinkEvent READ LinkEvent WRITE SetLinkEvent)
    Q_PROPERTY(TRange* LinkAniDuration READ LinkAniDuration WRITE SetLinkAniDuration)
    Q_PROPERTY(float ScaleX READ ScaleX WRITE SetScaleX)
    Q_PROPERTY(float ScaleY READ ScaleY WRITE SetScaleY)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    PLV_TRAITS(Height, "PerState")
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    PLV_TRAITS(Width, "PerState")
    Q_PROPERTY(TRange* Alpha100 READ Alpha100 WRITE SetAlpha100)
    PLV_TRAITS(Alpha100, "PerState StyleCopy")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    PLV_STORED_DEFAULT(caption, "")
    Q_PROPERTY(QString LinkContent READ LinkContent WRITE SetLinkContent)
    Q_PROPERTY(float X READ X WRITE SetX)
    PLV_TRAITS(X, "PerState")
    Q_PROPERTY(float Y READ Y WRITE SetY)
    PLV_TRAITS(Y, "PerState")
    Q_PROPERTY(QString RemarkText READ RemarkText WRITE SetRemarkText)
    PLV_STORED_DEFAULT(remarkText, "")
    Q_PROPERTY(QString ExternalURL READ ExternalURL WRITE SetExternalURL)
    PLV_STORED_DEFAULT(externalURL, "")
    Q_PROPERTY(bool IsCommentCom READ IsCommentCom WRITE SetIsCommentCom)
    PLV_STORED_DEFAULT(isCommentCom, "False")
    Q_PROPERTY(bool IsShow READ IsShow WRITE SetIsShow)
    PLV_TRAITS(IsShow, "PerState")
    PLV_STORED_DEFAULT(isShow, "True")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(float RotateAngle READ RotateAngle WRITE SetRotateAngle)
    Q_PROPERTY(QPointF RotationCenter READ RotationCenter WRITE SetRotationCenter)
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor DESIGNABLE false)
    PLV_TRAITS(BorderColor, "PerState StyleCopy")
    PLV_STORED_DEFAULT(borderColor, "0xFF666666")
    Q_PROPERTY(Fmx::TAlphaColor Color READ Color WRITE SetColor DESIGNABLE false)
    PLV_TRAITS(Color, "PerState StyleCopy")
    PLV_STORED_DEFAULT(color, "0xFFFFFFFF")
    Q_PROPERTY(UVellTypes::TVellComStatus2 Status READ Status WRITE SetStatus DESIGNABLE false)
    PLV_TRAITS(Status, "PerState StyleCopy")
    PLV_STORED_DEFAULT(status, "MsEnabled")
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible DESIGNABLE false)
    PLV_TRAITS(BorderVisible, "PerState StyleCopy")
    PLV_STORED_DEFAULT(borderVisible, "True")
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize DESIGNABLE false)
    PLV_STORED_DEFAULT(isAutoSize, "False")
    Q_PROPERTY(bool ShowHorizontalScrollBar READ ShowHorizontalScrollBar WRITE SetShowHorizontalScrollBar
               DESIGNABLE false)
    PLV_TRAITS(ShowHorizontalScrollBar, "StyleCopy")
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar DESIGNABLE false)
    PLV_TRAITS(ShowVerticalScrollBar, "StyleCopy")
    Q_PROPERTY(TRange* HScrollProgress READ HScrollProgressRange WRITE SetHScrollProgressRange DESIGNABLE false)
    PLV_TRAITS(HScrollProgress, "PerState StyleCopy")
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgressRange WRITE SetVScrollProgressRange DESIGNABLE false)
    PLV_TRAITS(VScrollProgress, "PerState StyleCopy")
    // Kinds on separate branches round their corners; each keeps its radius
    // its own way and overrides the accessors below.
    Q_PROPERTY(TRange* Radius READ Radius WRITE SetRadius DESIGNABLE false)
    PLV_TRAITS(Radius, "PerState StyleCopy")
    Q_PROPERTY(bool RadiusIsPercent READ RadiusIsPercent WRITE SetRadiusIsPercent DESIGNABLE false)
    PLV_TRAITS(RadiusIsPercent, "StyleCopy")
    // Borders and lines of kinds on separate branches; each keeps its
    // thickness (and its range) its own way and overrides the accessors below.
    Q_PROPERTY(TRange* Thickness READ ThicknessRange WRITE SetThicknessRange DESIGNABLE false)
    PLV_TRAITS(Thickness, "PerState StyleCopy")
    // The drop shadow; kinds that offer it in the panel name these.
    Q_PROPERTY(bool UseShadowEffect READ UseShadowEffect WRITE SetUseShadowEffect DESIGNABLE false)
    PLV_TRAITS(UseShadowEffect, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor ShadowColor READ ShadowColor WRITE SetShadowColor DESIGNABLE false)
    PLV_TRAITS(ShadowColor, "StyleCopy")
    Q_PROPERTY(TRange* ShadowOffset READ ShadowOffset WRITE SetShadowOffset DESIGNABLE false)
    PLV_TRAITS(ShadowOffset, "StyleCopy")
    Q_PROPERTY(TRange* ShadowBlur READ ShadowBlur WRITE SetShadowBlur DESIGNABLE false)
    PLV_TRAITS(ShadowBlur, "StyleCopy")
    Q_PROPERTY(TRange* ShadowAngle READ ShadowAngle WRITE SetShadowAngle DESIGNABLE false)
    PLV_TRAITS(ShadowAngle, "StyleCopy")
    // Stored values that are no published property of that name.
    PLV_STORED_DEFAULT(opacity, "1")
    PLV_STORED_DEFAULT(locked, "False")
    PLV_STORED_DEFAULT(sizeLocked, "False")
    PLV_STORED_DEFAULT(canMove, "True")
    PLV_STORED_DEFAULT(alias, "")
    PLV_STORED_DEFAULT(verticalScrollbarShow, "False")
    PLV_STORED_DEFAULT(verticalScrollbarProgress, "0")
    PLV_STORED_DEFAULT(horizontalScrollbarShow, "False")
    PLV_STORED_DEFAULT(horizontalScrollbarProgress, "0")
    PLV_STORED_DEFAULT(rotation, "0")
    PLV_STORED_DEFAULT(UseShadowEffect, "False")
    PLV_STORED_DEFAULT(ShadowOffset, "3")
    PLV_STORED_DEFAULT(ShadowBlur, "0.5")
    PLV_STORED_DEFAULT(ShadowColor, "0xFF000000")
    PLV_STORED_DEFAULT(ShadowAngle, "45")

public:
    TVellComponent(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellComponent() override;

    // ---- Construction.
    // Builds a kind with the shared constructor form and finishes it
    // (AfterConstruction). The result is not yet in its parent group.
    template <class T>
    static std::unique_ptr<T> Construct(IVellGroup* parentGroup, const QString& comTypeID, IPageWorkerLayer* pageLayer,
                                        int zOrder)
    {
        auto com = std::make_unique<T>(parentGroup, comTypeID, pageLayer, zOrder);
        static_cast<TVellComponent*>(com.get())->AfterConstruction();
        return com;
    }

    bool IsCreateRuning() const { return FIsCreateRunning; }

    // ---- Identity.
    const QString& ID() const { return FID; }
    void _ResetID_(const QString& id) { FID = id; }
    const QString& TypeID() const { return FTypeID; }
    const QString& RepeatID() const { return FRepeatID; }
    void SetRepeatID(const QString& value) { FRepeatID = value; }
    const QString& Alias() const { return FAlias; }
    void SetAlias(const QString& value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString DisplayName() const { return GetDisplayName(); }

    IVellGroup* ParentGroup() const { return FParentGroup; }
    // Grouping and ungrouping move a component, whole, into another group
    // of the same page; the group that takes it over calls this.
    void SetParentGroup(IVellGroup* group) { FParentGroup = group; }
    IPageWorkerLayer* PageLayer() const { return FPageLayer; }
    // The layer as a page worker, or null.
    IVellPageWorker* PageWorker() const;
    TVellComModel* Model() const { return FModel; }
    TVellComStateList& States() { return FStates; }
    const TVellComStateList& States() const { return FStates; }
    // The states a component may take, with their display names.
    std::vector<TVellComStateReco> StatesSupported() const;
    // Whether the element read last held states whose value could not be
    // read; they are written back unchanged.
    bool HasUnreadStates() const { return !FUnreadStates.Positions.empty(); }
    // Null while the interactions subsystem has registered no factory. Most
    // components never get a link or an entry, so both are made together on
    // the first call, as they would have been when the component was made.
    IVellComLinks* Links() const;
    IVellInteractiveEntries* InteractiveEntries() const;
    // Whether the links and entries were made: until then they hold only
    // their default link and entry, which have no target and no events, so
    // painting and writing need not make them.
    bool HasLinks() const { return FLinks != nullptr; }
    // How many links and entries the component holds, without making them.
    int LinkCount() const;
    int EntryCount() const;
    // The commands this component accepts as an interaction target. The
    // list is built on the first call from the steps the kind took when the
    // component was made; null while no interactions factory makes lists.
    IVellInteractiveCommandList* InteractiveCmdsSupported() const;
    // The position in the interaction tree the editors used last.
    TInteractiveRecord LastInteractiveRec;

    // The root group above the component; raises "Root group can not be
    // found." when there is none.
    IVellGroup& GetGroupGroup();
    // The IDs of the parent groups below the root group, outermost first,
    // joined by ",".
    QString GetGroupPathToRootGroup() const;
    // Whether this component, as a group, may hold a child of that kind.
    bool AcceptsChildType(const QString& typeID) const;
    bool IsOnMobilePage() const;
    bool IsOnWebPage() const;
    bool IsOnLandscapePage() const;

    // ---- XML.
    // Writes the current properties into the component's own element and
    // returns it.
    pugi::xml_node XmlNode();
    // The component's own node as last read or written, without refreshing it.
    pugi::xml_node StoredXmlNode() const { return FXmlNode; }
    // Applies an element of the same kind; the component keeps its identity.
    // Raises EKarvexError for an element of another kind, leaving the
    // component untouched.
    void SetXmlNode(pugi::xml_node value);
    // The entry points for whoever stores components: they add back what the
    // component did not understand of the element it was read from.
    void ComPropertyToXML(pugi::xml_node comNode);
    void ComXMLToProperty(pugi::xml_node comNode);

    // The bag of the bound element; a kind reads dozens of values, most of
    // them left out, so the common answer is reached here in the caller.
    bool ReadXmlPropBool(const TXmlKey& name) { return FXmlReader.ReadXmlBoolean(name); }
    float ReadXmlPropFloat(const TXmlKey& name) { return FXmlReader.ReadXmlFloat(name); }
    qint64 ReadXmlPropInt64(const TXmlKey& name) { return FXmlReader.ReadXmlInteger(name); }
    QString ReadXmlPropString(const TXmlKey& name) { return FXmlReader.ReadXmlString(name); }
    void WriteXmlPropBool(const TXmlKey& name, bool value) { FXmlReader.WriteXmlBoolean(name, value); }
    void WriteXmlPropFloat(const TXmlKey& name, float value) { FXmlReader.WriteXmlFloat(name, value); }
    void WriteXmlPropInt(const TXmlKey& name, qint64 value) { FXmlReader.WriteXmlInteger(name, value); }
    void WriteXmlPropString(const TXmlKey& name, const QString& value) { FXmlReader.WriteXmlString(name, value); }
    // Marks a child element or attribute name as understood by the kind, for
    // kinds that read parts of their element without the bag.
    void MarkXmlNameUsed(const QString& name);

    // ---- States (composite kinds ignore these four).
    void ApplyState(const QString& stateType);
    void RestoreState(const QString& stateType);
    void RestoreAllStates();
    void SaveStateOldValues();
    bool AllStatesChecked() const;
    bool IsInState() const { return FIsInState; }

    // ---- Properties by name. Only published properties take part.
    // Enumerations and sets come as their names, value objects as their
    // plain values; empty for a name that is no published property.
    QVariant GetComponentPropValue(const QString& propName);
    // Never raises; does nothing for a name that is no published property.
    void SetComponentPropValue(const QString& propName, const QVariant& value);
    // The same, telling whether the value was taken: false for a name that is
    // no published property, a value that does not convert, or a setter that
    // refused it.
    bool TrySetComponentPropValue(const QString& propName, const QVariant& value);
    // Values interactions saved before changing them.
    QList<TPropNameValue>& InteractivePropDictionary() { return FInteractivePropDictionary; }

    // ---- Geometry.
    float X() const { return float(Position().x()); }
    float Y() const { return float(Position().y()); }
    void SetX(float value);
    void SetY(float value);
    void SetPoisition(float x, float y);
    float Width() const { return float(Fmx::TControl::Width()); }
    float Height() const { return float(Fmx::TControl::Height()); }
    // Values below the minimum are dropped while neither minimum dimension
    // is 0.
    void SetWidth(qreal value) override;
    void SetHeight(qreal value) override;
    QSizeF ComMinSize() const { return GetMinSize(); }
    void SetComMinSize(const QSizeF& value) { FMinSize = value; }
    bool PointInObjectLocal(qreal x, qreal y) const override;
    virtual QRectF GetValidBound() const;
    // The valid bound widened by the shadows the component and its
    // children cast: what a picture of the component must cover.
    QRectF GetBoundWithShadow() const;
    virtual bool IntersectsWith(const QRectF& rect) const;
    bool ContainSelectionPoints(const QPointF& point) const { return DoContainSelectionPoint(point); }
    virtual QRectF CalcContentRect() const;
    QRectF SnapAlignInnerRect() const { return GetSnapAlignInnerRect(); }
    bool IsSnapAlignInnerRect() const { return FIsSnapAlignInnerRect; }
    QRectF GetPaddedRect() const;
    float ScrollBarSpace() const;
    float ScaleX() const { return float(Scale().x()); }
    float ScaleY() const { return float(Scale().y()); }
    void SetScaleX(float value) { SetScale(QPointF(value, Scale().y())); }
    void SetScaleY(float value) { SetScale(QPointF(Scale().x(), value)); }
    const TRectRatios& RectRatiosInGroup() const { return FRectRatiosInGroup; }
    void SetRectRatiosInGroup(const TRectRatios& value) { FRectRatiosInGroup = value; }

    // Default sizes of the page's platform.
    float DefaultBarHeight() const { return 48; }
    float DefaultIconbarHeight() const { return 56; }
    float DefaultButtonHeight() const;
    float DefaultCheckBoxHeight() const;
    float DefaultRadioButtonHeight() const;
    float DefaultInputHeight() const;
    float DefaultItemHeight() const;
    float DefaultIconSize() const { return 24; }
    int DefaultTextSize() const;

    // ---- Z-order.
    int ZOrder() const { return FZOrder; }
    // Only stores: the group renumbers its children.
    void SetZOrder(int value) { FZOrder = value; }
    void DoChangeZOrder(int newIndex, bool isAddUndo);
    void BringtoFrontSelf();
    void SendToBackSelf();
    void BringForwardBy(int delta);
    void SendBackwardBy(int delta);

    // ---- Look.
    virtual Fmx::TAlphaColor Color() const { return FColor; }
    virtual void SetColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(Fmx::TAlphaColor value);
    bool BorderVisible() const { return FBorderVisible; }
    virtual void SetBorderVisible(bool value);
    Fmx::TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    const TRange& Alpha() const { return FAlpha; }
    virtual void SetAlpha(const TRange* value);
    TRange* Alpha100() const;
    void SetAlpha100(TRange* value);
    float RotateAngle() const { return float(RotationAngle()); }
    void SetRotateAngle(float value) { SetRotationAngle(value); }
    const TRange& Rotation() const { return FRotation; }
    bool UseShadowEffect() const { return FIsUseShadowEffect; }
    void SetUseShadowEffect(bool value);
    // Direction in degrees, opacity (0 to 1) and distance of the shadow.
    TRange* ShadowAngle() const { return &FShadowAngle; }
    void SetShadowAngle(TRange* value);
    TRange* ShadowBlur() const { return &FShadowBlur; }
    void SetShadowBlur(TRange* value);
    TRange* ShadowOffset() const { return &FShadowOffset; }
    void SetShadowOffset(TRange* value);
    Fmx::TAlphaColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(Fmx::TAlphaColor value);

    // ---- Flags.
    TVellComStatus2 Status() const { return FStatus; }
    virtual void SetStatus(TVellComStatus2 value);
    bool CanMove() const { return FCanMove; }
    void SetCanMove(bool value);
    TComSizeModes SizeModes() const { return FSizeModes; }
    void SetSizeModes(TComSizeModes value);
    bool IsCommentCom() const { return FIsCommentCom; }
    virtual void SetIsCommentCom(bool value);
    bool IsAutoSize() const { return FIsAutoSize; }
    void SetIsAutoSize(bool value);
    bool SizeLocked() const { return FSizeLocked; }
    void SetSizeLocked(bool value);
    bool Locked() const { return FIsLocked; }
    void SetIsLocked(bool value, bool isUpdateSel);
    bool IsShow() const { return FIsShow; }
    void SetIsShow(bool value);
    bool IsShowInParent() const { return FIsShowInParent; }
    bool IsEditing() const { return FIsEditing; }
    void SetIsEditing(bool value);
    // The page layer's run mode (false without a parent); the component's
    // own flag, set by SetIsPreview, serves its press handling.
    bool IsPreview() const { return IsLayerPreview(); }
    // In run mode, while the component holds the keyboard focus to take
    // typed text: its keys come before run mode's own shortcut letters.
    virtual bool IsTypingInPreview() const { return false; }
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool value) { FIsSelected = value; }
    bool CanEdited() const { return FCanEdited; }
    void SetCanEdited(bool value) { FCanEdited = value; }
    bool IsSupportSetAsSource() const { return FIsSupportSetAsSource; }
    void SetIsSupportSetAsSource(bool value) { FIsSupportSetAsSource = value; }
    bool IsSupportSetAsTarget() const { return FIsSupportSetAsTarget; }
    void SetIsSupportSetAsTarget(bool value) { FIsSupportSetAsTarget = value; }
    bool IsIgnorenalHitTestCheckInPreview() const { return FIsIgnorenalHitTestCheckInPreview; }
    void SetIsIgnorenalHitTestCheckInPreview(bool value) { FIsIgnorenalHitTestCheckInPreview = value; }
    bool IsCanTransToOtherCom() const { return FIsCanTransToOtherCom; }
    void SetIsCanTransToOtherCom(bool value) { FIsCanTransToOtherCom = value; }
    // Resized in one dimension, the kind keeps width and height equal.
    bool IsProportionAlways() const { return FIsProportionAlways; }
    bool IsSizingProportionAllowed() const { return FIsSizingProportionAllowed; }
    bool ShowHorizontalScrollBar() const { return FIsShowHorizontalBar; }
    void SetShowHorizontalScrollBar(bool value);
    bool ShowVerticalScrollBar() const { return FIsShowVerticalbar; }
    void SetShowVerticalScrollBar(bool value);
    const TRange& HScrollProgress() const { return FHorizontalProgress; }
    const TRange& VScrollProgress() const { return FVerticalProgress; }
    void SetHScrollProgress(const TRange* value);
    void SetVScrollProgress(const TRange* value);
    // The scroll positions as their published properties read and write them.
    TRange* HScrollProgressRange() const { return const_cast<TRange*>(&FHorizontalProgress); }
    void SetHScrollProgressRange(TRange* value) { SetHScrollProgress(value); }
    TRange* VScrollProgressRange() const { return const_cast<TRange*>(&FVerticalProgress); }
    void SetVScrollProgressRange(TRange* value) { SetVScrollProgress(value); }
    // A kind without rounded corners never publishes these, so nothing reads
    // or writes them through the property lookups.
    virtual TRange* Radius() const { return nullptr; }
    virtual void SetRadius(TRange* value) {}
    virtual bool RadiusIsPercent() const { return false; }
    virtual void SetRadiusIsPercent(bool value) {}
    virtual TRange* ThicknessRange() const { return nullptr; }
    virtual void SetThicknessRange(TRange* value) {}

    QString RemarkText() const { return FRemarkText; }
    void SetRemarkText(const QString& value);
    QString ExternalURL() const { return FExternalURL; }
    void SetExternalURL(const QString& value);
    TPageLinkEventType LinkEvent() const;
    void SetLinkEvent(TPageLinkEventType value);
    // The range, holding the duration the links play (its own value where the
    // kind has no links).
    TRange* LinkAniDuration() const;
    void SetLinkAniDuration(TRange* value);
    QString LinkContent() const;
    void SetLinkContent(const QString& value);

    // ---- Property panel.
    void ShowPropInInspector(const QString& propName, bool visible, bool flag);
    void EnablePropInInspector(const QString& propName, bool enabled);
    virtual void RefreshInspectorPropStates();
    void SetPropInitiaToInspector() { RefreshInspectorPropStates(); }

    // ---- Drawing suspension: repaints wait while above 0.
    void SuspendDrawing() { ++FSuspendDrawingCounter; }
    void ResumeDrawing();
    bool IsDrawingSuspended() const { return FSuspendDrawingCounter > 0; }
    bool CanDraw() const { return FSuspendDrawingCounter == 0; }

    // ---- Editor marks and run-mode areas.
    bool IsHovered() const { return FIsHovered; }
    void SetIsHovered(bool value);
    // Drawing for a snapshot: no selection frame.
    bool IsMakingSnapShot() const { return FIsMakingSnapShot; }
    void SetIsMakingSnapShot(bool value);
    // Inside a rubber-band selection only hover frames show.
    bool IsInMultiSelectScope() const { return FIsInMultiSelectScope; }
    void SetIsInMultiSelectScope(bool value) { FIsInMultiSelectScope = value; }
    // Text kinds select text in place; the editor hover follows the
    // selection shape then.
    TSelectionMode SelectionMode() const { return FSelectionMode; }
    void SetSelectionMode(TSelectionMode value) { FSelectionMode = value; }
    bool LinkFlagVisible() const { return FLinkFlagVisible; }
    void SetLinkFlagVisible(bool value);
    bool InteractiveFlagVisible() const { return FInteractiveFlagVisible; }
    void SetInteractiveFlagVisible(bool value);
    float LinkAreaOpacity() const { return FLinkAreaOpacity; }
    void SetLinkAreaOpacity(float value);
    bool IsShowLinkAreaWhenHover() const { return FIsShowLinkAreaWhenHover; }
    void SetIsShowLinkAreaWhenHover(bool value) { FIsShowLinkAreaWhenHover = value; }
    int LinkAreaHoverIndex() const { return FLinkAreaHoverIndex; }
    // The 16 x 16 corner of a link area that carries its flag.
    static QRectF GetLinkFlagRect(const QRectF& area);
    // The own scroll bars' rectangles (empty when not shown).
    QRectF OwnVScrollBarRect() const;
    QRectF OwnHScrollBarRect() const;
    void SetOwnScrollBarRects(const QRectF& vertical, const QRectF& horizontal);

    // ---- Remark marker.
    bool RemarkTextFlagVisible() const { return FRemarkTextFlagVisible; }
    void SetRemarkTextFlagVisible(bool value);
    Fmx::TControl* RemarkFlag() const { return FRemarkTextFlag; }
    bool RemarkTextShowed() const { return FRemarkTextShowed; }
    void SetRemarkTextShowed(bool value) { FRemarkTextShowed = value; }
    void RemarkFlagMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    Rtl::THandler<void(TVellComponent* sender, Fmx::TMouseButton button)> OnRemarkMouseDownDispatch;

    // ---- Links and entries under a point.
    TTriggerRecord FillTrigger(const QPointF& localPoint) const;
    bool HasValidPageLink(const TTriggerRecord& trigger) const;
    bool HasValidEntry(const TTriggerRecord& trigger) const;
    bool HasPageLinkOrComInteraction(const TTriggerRecord& trigger) const;
    bool HasSkipPageLink() const;
    bool HasAvailableEntry() const;
    int GetLinkIndexAtPoint(const QPointF& point) const;
    void EmptyLink(const QString& linkTargetPageID);
    // A new entry over the area, or over the whole component without one;
    // its index, or -1 without entries.
    int AddEntry(const QRectF* area = nullptr);
    int AddDefaultEntry() { return AddEntry(nullptr); }
    // Leaves exactly the one default entry.
    void ClearInteractiveDatas();
    // Forgets the last record when it has no target or targets that ID.
    void RemoveInteractiveTargetByID(const QString& targetID);
    // Adds to the entry's event a checked or unchecked copy of targetCom's
    // supported command of that name, under a target for targetCom (found
    // or new). Raises EKarvexError "A entry parameter must be assigned."
    // without an entry or a target, and leaves the tree as it was when
    // targetCom does not support the command.
    TInteractiveRecord AddInteractiveCmd(int entryIndex, const QString& eventType, TVellComponent* targetCom,
                                         const QString& cmdName, bool isChecked);
    // Brings the link and entry areas up to date the way a paint does,
    // without a paint.
    void RefreshLinkArea();
    // The entry of an index takes the area of the link of the same index.
    void SyncEntryLinkArea(int index);

    // ---- Interaction events.
    // The events this component offers as a source.
    virtual void FillSupportedEvents(TInteractiveEventList& list) const { AddDefaultEvents(list); }
    // The events a source may use when this component is its target.
    virtual void FillEventsAsTarget(TInteractiveEventList& list) const { FillSupportedEvents(list); }
    // This component's events, less those the target does not offer (unless
    // they are a must), and the target's must-events.
    void QueryInteractiveEventsSupported(TInteractiveEventList& events, const TVellComponent* targetCom) const;

    // Empty when targetCom may become a target of the entry's event, else
    // the reason to show.
    QString QueryCanSetAsInteractiveTarget(int entryIndex, const QString& eventType, const TVellComponent* targetCom,
                                           const QString& cmdName) const;

    // ---- Run mode and pointer input.
    void SetIsPreview(bool value);
    // Whether a press-release pair at these times makes a double click.
    static bool IsDoubleClickSpan(qint64 ms) { return ms > 150 && ms < 400; }
    // True when a page link was scheduled.
    bool TriggerInteraction(const QString& eventType, const TTriggerRecord& trigger,
                            bool isForceExecInteraction = false);
    virtual void StartInteraction(const QString& eventType, int entryIndex, TVellComponent* rootSource);
    void RestorePropsForInteraction();
    QString IgnoreRestorePropName;
    bool IsStopTriggerInteractionByMouseUp = false;
    bool IsIgnoreLongPress = false;
    bool IsForceHitTestInPreview = false;
    // A drag in run mode (a slider's thumb) holds the scrolling content
    // around the component still until it ends.
    void HoldPageScroll(bool hold);
    bool InteractionHasExecuted = false;
    bool IsToggled = false;
    // Told with the link index 10 ms after a click followed a page link;
    // without a handler the page the component is on is told instead.
    Rtl::THandler<void(TVellComponent* sender, int linkIndex)> OnTriggerLinkEvent;
    // Hands a fired page link on as OnTriggerLinkEvent says. Following the
    // link may free this component with its page: nothing of it is touched
    // afterwards.
    void FollowPageLink(int linkIndex);
    // Told on a click of a component that has an external address. A
    // handler opens it through OpenExternalURL.
    Rtl::THandler<void(TVellComponent* sender)> OnTriggerExternalLinkEvent;
    // Opens the external address when it is a web or mail address; local
    // files and folders from a project are never opened.
    bool OpenExternalURL() const;
    // How an external address is stored: local files and folders as "file:"
    // URLs, other texts as normalised URLs.
    static QString NormalizeExternalURL(const QString& value);
    Rtl::THandler<void(TVellComponent* sender, const TTriggerRecord& trigger)> OnComLinkEnter;
    Rtl::THandler<void(TVellComponent* sender, const TTriggerRecord& trigger)> OnComLinkLeave;
    // An editor press without Shift or Ctrl, at a local point: selects this
    // component alone and hands the press to the selection frame, or passes
    // it to the topmost other component under the point, or starts a rubber
    // band. Needs the worker's IVellComEditorWorker; without it nothing.
    void ForwardEditorMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    // Told by the group that is about to free the component while it empties
    // itself; the handler may free the component.
    Rtl::THandler<void(TVellComponent* sender)> OnBeforeDestroy;

    // ---- Hooks the kinds override.
    // The outline the hover and selection frames follow for kinds that are
    // no rectangle (lines); empty for the rectangle.
    virtual QPainterPath GetSelectionPath() const { return {}; }
    // The width of that outline in screen pixels.
    virtual float GetSelectionStrokeThickness() const { return 1; }
    // The Return key while the component is selected alone: false when the
    // kind handled it, true to let the editor open the text editor or enter
    // the group.
    virtual bool DoExecuteReturnKey() { return true; }
    // A double click on the component while it is selected alone, at a
    // local point: kinds open their in-place editors or pickers.
    virtual void DoDoubleClickAfterSelected(float mouseX, float mouseY) {}
    // The run time has finished a behaviour this component started.
    virtual void doAfterInteractionFinish(bool isByTerminate)
    {
        if (OnInteractionFinish)
            OnInteractionFinish(this);
    }
    // Whether the page may be left now.
    virtual bool doBeforeSkipPage() { return true; }
    // Told once an interaction of this component has been started.
    Rtl::THandler<void(TVellComponent* sender)> OnInteractionStart;
    Rtl::THandler<void(TVellComponent* sender)> OnInteractionFinish;
    // A kind changed a parameter of one of its interaction commands.
    Rtl::THandler<void(TVellComponent* sender, const QString& commandName, const QString& paramName,
                       const QVariant& value)>
        OnInteractiveParamChanged;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void SetHitTest(bool value) override;

protected:
    // Runs once the whole object stands: the kind's own display name and
    // interfaces are known here.
    virtual void AfterConstruction();
    virtual void DoAfterCreate() {}
    virtual QString GetDisplayName() const;
    virtual void ApplyModelDefaults();

    virtual void PropertyToXML(pugi::xml_node comNode);
    virtual void XMLToProperty(pugi::xml_node comNode);
    // Whether reading leaves the element as it is, so that it is read where
    // it lies. A kind whose reading changes the element answers false and
    // reads a copy; the caller's element stays as given either way.
    virtual bool ReadsElementInPlace() const { return true; }
    // Links and entries made late: a kind brings them to what it gave them
    // while they were not made, and says how many that is.
    virtual void DoLinksMade() {}
    virtual int UnmadeLinkCount() const { return 1; }

    QSizeF GetMinSize() const override { return FMinSize; }
    QRectF GetAbsoluteRect() const override;
    virtual QRectF GetSnapAlignInnerRect() const { return CalcContentRect(); }
    virtual bool DoContainSelectionPoint(const QPointF& localPoint) const;

    virtual void DoSetIsShowInParent(bool value);
    virtual void DoSetIsShow(bool value) {}
    virtual void doSetIsEditing(bool value) {}
    virtual void DoSetSizeLocked(bool value);
    virtual void DoAutoSizeChanged(bool value) {}
    virtual void DoBorderVisibleChanged(bool value) {}
    virtual void DoDrawingResumed() {}
    // Applies the shadow settings to the drawing: a component whose shadow
    // was never on carries no shadow at all.
    virtual void ApplyShadow();
    virtual void RefreshRemarkFlag();
    void RepaintCom();
    // The kind's own picture, in local coordinates; the base draws nothing.
    virtual void DrawContent(Fmx::TCanvas& canvas) {}
    void Paint(Fmx::TCanvas& canvas) override;
    void AfterPaint(Fmx::TCanvas& canvas) override;
    virtual void DrawComSkin(Fmx::TCanvas& canvas);
    virtual void DrawModelSkin(Fmx::TCanvas& canvas);
    virtual void DrawPlainSkin(Fmx::TCanvas& canvas) {}
    virtual void BeforeDrawContent(Fmx::TCanvas& canvas) {}
    void FillBackground(Fmx::TCanvas& canvas);
    virtual void DrawOwnScrollBars(Fmx::TCanvas& canvas);
    virtual void SyncDefaultLinkArea(Fmx::TCanvas& canvas);
    virtual void DrawSelectionState(Fmx::TCanvas& canvas);
    virtual void DrawHoverFrame(Fmx::TCanvas& canvas);
    virtual void DrawSelectedFrame(Fmx::TCanvas& canvas);
    // The one-pixel frame of hover and selection: red when the size is
    // locked, blue when the size follows the content, else plainColour.
    void DrawFrame(Fmx::TCanvas& canvas, Fmx::TAlphaColor plainColour, Fmx::TStrokeDash dash);
    void DrawHiddenMarker(Fmx::TCanvas& canvas);
    virtual void DrawLinkFlag(Fmx::TCanvas& canvas, int index);
    virtual void DrawLinkAreasInPreview(Fmx::TCanvas& canvas);
    virtual void DoLinkAreaOpacityChanged() {}
    // Kinds that take part in interactions without being seen.
    virtual bool IsInvisibleInteractiveKind() const { return false; }

    virtual void DoPreviewChanged(bool value);
    void ApplyPreviewHitTest();
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    virtual void DoPreviewMouseDown() {}
    virtual void DoAfterPreviewMouseDown() {}
    virtual void DoPreviewLinkMouseDown(int linkIndex) {}
    virtual void DoBeforeStartInteraction() {}
    // Fills the supported commands once, when the component stands: every
    // component accepts visibility, move, scale, resize, rotate and its
    // colour. Kinds add to or replace the list.
    virtual void InitSupportedCommands();
    void AddDefaultEvents(TInteractiveEventList& list) const;

    // Fields the kinds set in their constructors.
    QString FID;
    QString FTypeID;
    QString FRepeatID;
    QString FCaption;
    QString FAlias;
    QString FRemarkText;
    QString FExternalURL;
    bool FIsRepeaterChild = false;
    bool FIsHovered = false;
    bool FIsShow = true;
    bool FHitTestChangedByIsShow = true;
    bool FSizeLocked = false;
    bool FIsLocked = false;
    bool FIsCommentCom = false;
    bool FBorderVisible = true;
    bool FIsAutoSize = false;
    int FZOrder = 0;
    bool FCanMove = true;
    bool FIsShowHorizontalBar = false;
    bool FIsShowVerticalbar = false;
    TVellComStatus2 FStatus = TVellComStatus2::MsEnabled;
    int FMeasuredW = 0;
    int FMeasuredH = 0;
    bool FCanDrawModelSkin = true;
    Fmx::TBounds FCanvasPadding;
    bool FIsSnapAlignInnerRect = false;
    TVellComAssistActionKinds FAssistActionKinds;
    bool FIsSizingProportionAllowed = true;
    bool FIsProportionAlways = false;
    bool FIsPreview = false;
    TComSizeModes FNormalSizeMode;
    bool FIsShowInParent = true;
    bool FIsSupportSetAsSource = true;
    bool FIsSupportSetAsTarget = true;
    bool FIsIgnorenalHitTestCheckInPreview = false;
    bool FIsCanTransToOtherCom = true;
    bool FCanEdited = true;
    int FSuspendDrawingCounter = 0;
    bool FIsAutoDrawlSkin = true;
    bool FIsActualBorderVisible = true;
    bool FIsFillSelectedBackground = true;
    bool FLinkFlagVisible = false;
    bool FInteractiveFlagVisible = false;
    bool FRemarkTextFlagVisible = false;
    bool FIsShowLinkAreaWhenHover = false;
    float FLinkAreaOpacity = 0;
    int FLinkAreaHoverIndex = -1;

private:
    void ApplyLinkOptions();
    void MakeLinks() const;
    void HandlePreviewClick(Fmx::TMouseButton button);
    void PreviewClick(bool isDoubleClick);
    bool TestDoubleClick();
    void LongPressTimerFired();
    void StartLongPressTimer();
    void StopLongPressTimer();
    void PreviewMouseDown();
    void EditorMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    void AddToParentSelection(const QPointF& point);
    void EditorMouseMove(const TTriggerRecord& trigger);
    void EditorHover();
    void OpenCurveAdjusterMenu(const QPointF& point);
    void PreviewMouseMove(const TTriggerRecord& trigger);
    bool IsLayerPreview() const;
    void DrawFlagPicture(Fmx::TCanvas& canvas, const QString& name, const QRectF& area, bool atRight, bool atBottom);

    bool FIsMakingSnapShot = false;
    bool FIsInMultiSelectScope = false;
    Fmx::TControl* FRemarkTextFlag = nullptr;
    bool FRemarkTextShowed = false;
    QRectF FOwnVScrollBarRect;
    QRectF FOwnHScrollBarRect;
    // Run mode.
    bool FIsLeftMouseDown = false;
    // From a press in run mode to its release.
    bool FIsPreviewPressed = false;
    QPointF FMouseDownPoint;
    QPointF FMousePos;
    qint64 FMouseDownTime = 0;
    quint64 FLongPressCall = 0;
    int FMouseUpCount = 0;
    qint64 FLastMouseUpTime = 0;
    TTriggerRecord FCurHoverTrigger;
    TTriggerRecord FLastHoverTrigger;
    QRectF FLastHoverArea;
    bool FSavedHitTest = true;
    bool FSavedIsShow = true;
    bool FAskedHitTest = true;
    void InitRanges();
    void DispatchPropertyChange(const QString& propName, const QVariant& value);
    bool SkipsStates() const;
    void SetStatesProperty(const TVellComState& state, const QVariant& value);
    void WriteXmlAttributes(pugi::xml_node comNode);
    void WriteXmlStates(pugi::xml_node comNode);
    void WriteXmlBagValues();
    void WriteXmlInteractions(pugi::xml_node comNode);
    void BindReadElement(pugi::xml_node comNode, bool onlyComAttributes);
    void ReadXmlBagValues();
    void ReadXmlFlags();
    void ReadXmlLook();
    void ReadXmlTexts();
    void ReadXmlShadow();
    void ReadXmlStates(pugi::xml_node comNode);
    void ReadXmlInteractions(pugi::xml_node comNode);
    void ApplyXmlGeometry(qint64 x, qint64 y, qint64 w, qint64 h);
    void KeepUnknownXml(pugi::xml_node comNode);
    void ReadElement(pugi::xml_node element);
    void ReadCopyOf(pugi::xml_node value);
    void ReleaseReadElement();
    void UpdateShowInParent();
    void RecordSupportedCommands();

    bool FIsCreateRunning = true;
    bool FCaptionAssigned = false;
    bool FCommentAssigned = false;
    TVellComXmlReader FXmlReader;
    IPageWorkerLayer* FPageLayer;
    std::unique_ptr<pugi::xml_document> FXmlDocument;
    pugi::xml_node FXmlNode;
    TVellComXmlKeeper FKeptXml;
    // Names the kind read by other ways than the bag, a few per element: a
    // text component marks its font and line spacing, and room for them in
    // place spares every such component a block of its own.
    QVarLengthArray<QString, 3> FXmlNamesUsed;
    IVellGroup* FParentGroup;
    QSizeF FMinSize{4, 4};
    TVellComModel* FModel = nullptr;
    TComSizeModes FSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert};
    TRectRatios FRectRatiosInGroup;
    bool FIsEditing = false;
    bool FIsSelected = false;
    float FBoundGap = 1;
    TSelectionMode FSelectionMode = TSelectionMode::None;
    QList<TPropNameValue> FInteractivePropDictionary;
    // Made by MakeLinks on first use; see Links().
    mutable std::unique_ptr<IVellComLinks> FLinks;
    mutable std::unique_ptr<IVellInteractiveEntries> FInteractiveEntries;
    // The area painting gave the default link and entry while they were not
    // made yet; null while it gave none.
    QRectF FUnmadeDefaultArea;
    // What the links take when they are made: whether a factory was
    // registered when the component was made, and the transition the
    // editor's options gave a new component then.
    mutable bool FLinksPending = false;
    bool FAppliesNewLinkAnimate = false;
    TVellLinkAnimateType FNewLinkAnimate = TVellLinkAnimateType::AmNone;
    mutable std::unique_ptr<IVellInteractiveCommandList> FInteractiveCmdsSupported;
    // The steps that fill the list above, until it is built.
    mutable std::shared_ptr<const TVellComCommandSteps> FCommandSteps;
    // Takes the steps while the kind fills its list.
    IVellInteractiveCommandList* FCommandRecorder = nullptr;
    Fmx::TAlphaColor FBackgroundColor = 0xFFFFFFFF;
    // Held in place: every component has one, and most never hold a state.
    TVellComStateList FStates{this};
    // State elements whose value could not be read, as stored, with their
    // places among the states.
    struct TUnreadStates {
        std::unique_ptr<pugi::xml_document> Elements;
        std::vector<int> Positions;
    } FUnreadStates;
    bool FIsInState = false;
    mutable TRange FLinkAniDuration;
    TRange FLinkAniAutoDelay;
    bool FIsUseShadowEffect = false;
    // Read as pointers by the property panel, which hands them back through
    // the setters.
    mutable TRange FShadowOffset;
    mutable TRange FShadowAngle;
    mutable TRange FShadowBlur;
    Fmx::TAlphaColor FShadowColor = 0xFF000000;
    Fmx::TAlphaColor FColor = 0xFFFFFFFF;
    Fmx::TAlphaColor FBorderColor = 0xFF666666;
    TRange FRotation;
    TRange FVerticalProgress;
    TRange FHorizontalProgress;
    TRange FAlpha;
    mutable TRange FAlpha100;
};
