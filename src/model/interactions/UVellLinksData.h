#pragma once
// Page links of a component: hot-spot areas that in run mode open another
// page (or go back) with a page transition, or mark a page shown included in
// the component. The set's event type, transition, duration and delay are
// those of all its links.
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveTypes.h"

#include <functional>

// TVellLinkType (page link or include page) is the component model's.
namespace UVellLinksData {
Q_NAMESPACE
// What a link-drag button drags.
enum class TVellLinkDragType { soPageLink, soIncludePage, soInteraction, soComBrush };
Q_ENUM_NS(TVellLinkDragType)
} // namespace UVellLinksData

using UVellLinksData::TVellLinkDragType;

// The target page ID that goes back to the previous page.
inline const QString BackCommandPageID = QStringLiteral("command:back");

class TVellLink;
using TVellLinkChangeEvent = std::function<void(TVellLink* sender)>;

class TVellLink : public Rtl::TFreeNotifier {
public:
    // Titled with the current language's "Link".
    TVellLink();

    QString Title;
    bool Enabled = true;
    TPageLinkEventType EventType = TPageLinkEventType::AtClick;
    TVellLinkAnimateType Animate = TVellLinkAnimateType::AmNone;
    qint32 AnimateDuration = 500;
    TVellLinkArea Area;
    // Told when the target page is set.
    TVellLinkChangeEvent OnLinkChange;
    qint32 AnimateAutoDelay = 0;
    TVellLinkType LinkType = TVellLinkType::ltPageLink;
    bool IsApplyIncludePage = false;

    const QString& TargetPageID() const { return FTargetPageID; }
    void ChangeTargetPageID(const QString& value);

    // A page link needs a target and an area; an include-page link a target
    // and its include flag.
    bool IsValidLink() const;
    // No target and an all-zero area.
    void Clear();
    // Everything but the link type and the include flag.
    void Assign(const TVellLink& source);

private:
    QString FTargetPageID;
};

class TVellLinks : public IVellComLinks, public IVellTitledItems {
public:
    TOwningList<TVellLink> Items;

    bool HasLinks() const { return !Items.IsEmpty(); }
    bool OnlyOneLink() const { return Items.Count() == 1; }
    TVellLink* Link(int index) const;
    TVellLink& AddNewLink(const QString& targetPageID, const QRectF& area);

    TPageLinkEventType EventType() const override { return FEventType; }
    TVellLinkAnimateType Animate() const override { return FAnimate; }
    int AnimateDuration() const override { return FAnimateDuration; }
    qint32 AnimateAutoDelay() const { return FAnimateAutoDelay; }
    // Each stores the value and copies it into every link.
    void ApplyEventType(TPageLinkEventType value) override;
    void ApplyAnimate(TVellLinkAnimateType value) override;
    void ApplyAnimateDuration(int ms) override;

    bool HasAvailablePageLink() const override;

    // The "links" element: every link, valid or not.
    void ExportToXML(pugi::xml_node node) const override;
    // Replaces the links by those of the element; nothing without one.
    void ImportFromXML(pugi::xml_node node) override;
    QString ToXmlStr() const override;
    // Raises EKarvexError for a text that is no XML.
    void ImportFromXMLStr(const QString& xml) override;

    // ---- IVellComLinks, link by link.
    int Count() const override { return Items.Count(); }
    QRectF AreaRect(int index) const override;
    void SetAreaRect(int index, const QRectF& rect) override;
    TVellLinkAreaShape AreaShape(int index) const override;
    void SetAreaShape(int index, TVellLinkAreaShape shape) override;
    QString AreaAlt(int index) const override;
    void SetAreaAlt(int index, const QString& alt) override;
    QString TargetPageID(int index) const override;
    QString LinkTitle(int index) const override;
    void SetTarget(int index, const QString& targetPageID, const QString& title) override;
    bool IsValidPageLink(int index) const override;
    bool IsValid(int index) const override;
    int AddLink(const QString& targetPageID, const QRectF& area) override;
    TVellLinkType LinkType(int index) const override;
    void SetLinkType(int index, TVellLinkType type) override;
    void EmptyLink(const QString& targetPageID) override;

    // ---- IVellTitledItems.
    void SetItemTitle(int index, const QString& title) override;
    void DeleteItem(int index) override;

    // Told for every link this set makes, as the link's change handler.
    TVellLinkChangeEvent OnLinkChange;

private:
    TVellLink& AppendLink();

    TPageLinkEventType FEventType = TPageLinkEventType::AtClick;
    TVellLinkAnimateType FAnimate = TVellLinkAnimateType::AmNone;
    qint32 FAnimateDuration = 500;
    qint32 FAnimateAutoDelay = 0;
};
