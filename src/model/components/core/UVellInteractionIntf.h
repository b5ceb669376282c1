#pragma once
// What a component keeps of the interactions subsystem: its page links and
// its interaction entries, both written into and read from the component's
// element. The interactions subsystem registers the factory that makes them;
// without it a component keeps those elements untouched.
#include "model/components/core/UVellTypes.h"
#include "base/utils/UGlobalTypes.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <pugixml.hpp>

#include <memory>

class TVellComponent;
class TInteractiveEvent;
class TInteractiveBehaviour;
class TInteractiveTarget;
class TInteractiveCommand;
class TInteractiveCommandParam;

namespace UVellInteractionIntf {
Q_NAMESPACE
enum class TPageLinkEventType { AtClick, AtRightClick, AtDoubleClick };
Q_ENUM_NS(TPageLinkEventType)
// The hot-spot shape of a link or entry area.
enum class TVellLinkAreaShape { StRectangle, StPath };
Q_ENUM_NS(TVellLinkAreaShape)
} // namespace UVellInteractionIntf

using UVellInteractionIntf::TPageLinkEventType;
using UVellInteractionIntf::TVellLinkAreaShape;

// A reference into an interaction tree that turns null once its node is
// freed, so that a remembered position never dangles. The nodes are
// Rtl::TFreeNotifier objects; only code that sees their classes makes one.
template <class T>
class TInteractiveRef {
public:
    TInteractiveRef() = default;
    TInteractiveRef(std::nullptr_t) {}
    TInteractiveRef(T* node) : FNode(node)
    {
        if (node)
            FLife = node->LifeToken();
    }
    T* get() const { return FLife.expired() ? nullptr : FNode; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const TInteractiveRef& other) const { return get() == other.get(); }
    bool operator==(const T* node) const { return get() == node; }

private:
    T* FNode = nullptr;
    std::weak_ptr<const void> FLife;
};

// A position in a component's interaction tree, by which the editors pass a
// selection around.
struct TInteractiveRecord {
    int EntryIndex = 0;
    TInteractiveRef<TInteractiveEvent> Event;
    TInteractiveRef<TInteractiveBehaviour> Behaviour;
    TInteractiveRef<TInteractiveTarget> Target;
    TInteractiveRef<TInteractiveCommand> Command;
    TInteractiveRef<TInteractiveCommandParam> Param;

    void Clear() { *this = TInteractiveRecord(); }
};

// The interaction commands a component accepts as a target, each with its
// default parameters. Kinds fill it once in InitSupportedCommands.
class IVellInteractiveCommandList {
public:
    virtual ~IVellInteractiveCommandList() = default;
    virtual int CommandCount() const = 0;
    virtual QString CommandName(int index) const = 0;
    virtual bool HasCommand(const QString& cmdName) const = 0;
    virtual void ClearCommands() = 0;
    // True when one was removed.
    virtual bool RemoveCmd(const QString& cmdName) = 0;
    // Finds or adds the command, then finds or adds the parameter (the
    // command's own name when paramName is empty) and stores the value.
    virtual void AssignParam(const QString& cmdName, const QString& paramName, const QString& cmdDescription,
                             const QVariant& value) = 0;
    // The command with the six parameters every command has.
    virtual void doCreateCommandInit(const QString& cmdName) = 0;
    virtual void InitVisibilityCmd() = 0;
    virtual void InitMoveCmd() = 0;
    virtual void InitResizeCmd() = 0;
    virtual void InitRotateCmd() = 0;
    virtual void InitScaleCmd() = 0;
    virtual void InitSetColorCmd(quint32 color) = 0;
    virtual void InitSetTextColorCmd(quint32 color) = 0;
    virtual void InitSetTextCmd(const QString& text) = 0;
};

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
    virtual QString LinkTitle(int index) const { return {}; }
    // Aims the link at that page under that title.
    virtual void SetTarget(int index, const QString& targetPageID, const QString& title) {}
    // A valid link that changes the page (not one that includes a page).
    virtual bool IsValidPageLink(int index) const { return false; }
    virtual bool IsValid(int index) const { return false; }
    virtual TVellLinkAnimateType Animate() const { return TVellLinkAnimateType::AmNone; }
    virtual int AnimateDuration() const { return 0; }
    // Appends a page link with that target and area; its index, or -1 when
    // the links cannot grow.
    virtual int AddLink(const QString& targetPageID, const QRectF& area) { return -1; }
    virtual TVellLinkType LinkType(int index) const { return TVellLinkType::ltPageLink; }
    virtual void SetLinkType(int index, TVellLinkType type) {}
    // Every link leading to that page loses its target and its area.
    virtual void EmptyLink(const QString& targetPageID) {}
    virtual TVellLinkAreaShape AreaShape(int index) const { return TVellLinkAreaShape::StRectangle; }
    virtual void SetAreaShape(int index, TVellLinkAreaShape shape) {}
    // The alternative text of the area.
    virtual QString AreaAlt(int index) const { return {}; }
    virtual void SetAreaAlt(int index, const QString& alt) {}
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
    // Binds the targets of the behaviour that StartInteraction would run to
    // their components; false when there is no such behaviour or one of its
    // targets is not on the page, in which case nothing may start.
    virtual bool PrepareInteraction(int index, const QString& eventType, TVellComponent& source,
                                    TVellComponent* rootSource)
    {
        return true;
    }
    // Starts the behaviour of the entry's first checked event of that type
    // with the component as source; false when nothing was started.
    virtual bool StartInteraction(int index, const QString& eventType, TVellComponent& source,
                                  TVellComponent* rootSource)
    {
        return false;
    }
    virtual TVellLinkAreaShape AreaShape(int index) const { return TVellLinkAreaShape::StRectangle; }
    virtual void SetAreaShape(int index, TVellLinkAreaShape shape) {}
    virtual QString AreaAlt(int index) const { return {}; }
    virtual void SetAreaAlt(int index, const QString& alt) {}
    // The target ID of the record's target; empty without one.
    virtual QString RecordTargetID(const TInteractiveRecord& record) const { return {}; }
    // Some target resolved to that component holds a "Terminate" command.
    virtual bool HasTerminateCmd(const TVellComponent& targetCom) const { return false; }
    // Adds under the entry's event a target for targetCom (found or new)
    // with a copy of targetCom's supported command of that name; see
    // TVellComponent::AddInteractiveCmd.
    virtual TInteractiveRecord AddInteractiveCmd(int index, const QString& eventType, TVellComponent& targetCom,
                                                 const QString& cmdName, bool isChecked)
    {
        return {};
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
    // their one default entry, both over defaultArea (local coordinates).
    virtual std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent& com, const QRectF& defaultArea) = 0;
    virtual std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent& com,
                                                                   const QRectF& defaultArea) = 0;
    // An empty list of supported commands; null leaves the component
    // without one.
    virtual std::unique_ptr<IVellInteractiveCommandList> CreateCommandList(TVellComponent& com) { return nullptr; }
};

// The factory components use from now on; null (the start) makes components
// without links and entries. Not owned.
void SetInteractionsFactory(IVellInteractionsFactory* factory);
IVellInteractionsFactory* InteractionsFactory();
