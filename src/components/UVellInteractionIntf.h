#pragma once
// What a component keeps of the interactions subsystem: its page links and
// its interaction entries, both written into and read from the component's
// element. The interactions subsystem registers the factory that makes them;
// without it a component keeps those elements untouched.
#include "components/UVellTypes.h"
#include "Libs/QxLib/UGlobalTypes.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <pugixml.hpp>

#include <memory>

class TVellComponent;

namespace UVellInteractionIntf {
Q_NAMESPACE
enum class TPageLinkEventType { AtClick, AtRightClick, AtDoubleClick };
Q_ENUM_NS(TPageLinkEventType)
} // namespace UVellInteractionIntf

using UVellInteractionIntf::TPageLinkEventType;

class IVellComLinks {
public:
    virtual ~IVellComLinks() = default;
    // At least one link that leads somewhere.
    virtual bool HasAvailablePageLink() const = 0;
    // The "links" element; reading clears the list first.
    virtual void ExportToXML(pugi::xml_node node) const = 0;
    virtual void ImportFromXML(pugi::xml_node node) = 0;
    virtual QString ToXmlStr() const = 0;
    virtual void ImportFromXMLStr(const QString& xml) = 0;
    virtual TPageLinkEventType EventType() const = 0;
    // These set the default and copy it to every link.
    virtual void ApplyEventType(TPageLinkEventType value) = 0;
    virtual void ApplyAnimate(TVellLinkAnimateType value) = 0;
    virtual void ApplyAnimateDuration(int ms) = 0;

    // The links one by one, for drawing and pointer input. The link and the
    // entry of the same index share one area of the component.
    virtual int Count() const { return 0; }
    // In the component's local coordinates.
    virtual QRectF AreaRect(int index) const { return {}; }
    virtual void SetAreaRect(int index, const QRectF& rect) {}
    virtual QString TargetPageID(int index) const { return {}; }
    // A valid link that changes the page (not one that includes a page).
    virtual bool IsValidPageLink(int index) const { return false; }
    virtual bool IsValid(int index) const { return false; }
    virtual TVellLinkAnimateType Animate() const { return TVellLinkAnimateType::AmNone; }
    virtual int AnimateDuration() const { return 0; }
    // Appends a page link with that target and area; its index, or -1 when
    // the links cannot grow.
    virtual int AddLink(const QString& targetPageID, const QRectF& area) { return -1; }
    // Every link leading to that page loses its target and its area.
    virtual void EmptyLink(const QString& targetPageID) {}
    // The first link whose area contains the point, or -1.
    int IndexAtPoint(const QPointF& point) const
    {
        for (int i = 0; i < Count(); ++i)
            if (AreaRect(i).contains(point))
                return i;
        return -1;
    }
};

class IVellInteractiveEntries {
public:
    virtual ~IVellInteractiveEntries() = default;
    virtual bool HasAvailableEntry() const = 0;
    // The "interactiveData" element; reading clears the list first.
    virtual void ExportXml(pugi::xml_node node, const QString& comID) const = 0;
    virtual void ImportXml(pugi::xml_node node, const QString& comID) = 0;

    // The entries one by one, for drawing and pointer input.
    virtual int Count() const { return 0; }
    virtual QRectF AreaRect(int index) const { return {}; }
    virtual void SetAreaRect(int index, const QRectF& rect) {}
    // Appends an entry with that area; its index, or -1.
    virtual int AddEntry(const QRectF& area) { return -1; }
    // Removes every entry.
    virtual void Clear() {}
    // Every entry forgets its targets of that component.
    virtual void RemoveTargetsByID(const QString& targetComID) {}
    virtual QString Title(int index) const { return {}; }
    // The entry's event of that type already targets the component.
    virtual bool HasTarget(int index, const QString& eventType, const QString& targetComID) const { return false; }
    // The entry holds at least one event.
    virtual bool HasEvents(int index) const { return false; }
    virtual bool IsValid(int index) const { return false; }
    // Starts the behaviour of the entry's first checked event of that type
    // with the component as source; false when nothing was started.
    virtual bool StartInteraction(int index, const QString& eventType, TVellComponent& source,
                                  TVellComponent* rootSource)
    {
        return false;
    }
    int IndexAtPoint(const QPointF& point) const
    {
        for (int i = 0; i < Count(); ++i)
            if (AreaRect(i).contains(point))
                return i;
        return -1;
    }
};

class IVellInteractionsFactory {
public:
    virtual ~IVellInteractionsFactory() = default;
    // A component's links with their one default link, and its entries with
    // their one default entry.
    virtual std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent& com) = 0;
    virtual std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent& com) = 0;
};

// The factory components use from now on; null (the start) makes components
// without links and entries. Not owned.
void SetInteractionsFactory(IVellInteractionsFactory* factory);
IVellInteractionsFactory* InteractionsFactory();
