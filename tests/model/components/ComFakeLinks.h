/*
 * Lets tests run components against in-memory links and entries whose state can be set and read
 * directly. While a TListInteractions object exists it is the registered factory, and it hands out
 * a fresh list object for each request. A test then reaches those objects through LinksOf and
 * EntriesOf, edits their public Items, and checks the results, including the log of started
 * interactions. Methods taking an index use it unchecked, so it must lie between 0 and Count() -
 * 1.
 */
#pragma once
// Links and interaction entries held in plain lists, standing in for the
// interactions subsystem, and a scope that makes new components use them.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <QStringList>

#include <vector>

namespace ComTest {

// An empty TargetPageID marks a link that has an area but leads nowhere yet; IsValid rests on this
// alone.
struct TFakeLink {
    QString TargetPageID;
    QRectF Area;
    bool IncludePage = false;
};

class TListLinks : public IVellComLinks {
public:
    // The list starts with one untargeted link over the default area, so Count() is 1 while
    // HasAvailablePageLink() is still false.
    explicit TListLinks(const QRectF& defaultArea) { Items.push_back({{}, defaultArea}); }

    std::vector<TFakeLink> Items;
    TPageLinkEventType Event = TPageLinkEventType::AtClick;
    // A new set of links plays its transition for 500 ms.
    int Duration = 500;

    bool HasAvailablePageLink() const override
    {
        for (int i = 0; i < Count(); ++i)
            if (IsValidPageLink(i))
                return true;
        return false;
    }
    // XML calls do nothing: exporting writes no nodes and importing leaves Items as they were, so
    // links don't survive a round trip.
    void ExportToXML(pugi::xml_node) const override {}
    void ImportFromXML(pugi::xml_node) override {}
    QString ToXmlStr() const override { return {}; }
    void ImportFromXMLStr(const QString&) override {}
    TPageLinkEventType EventType() const override { return Event; }
    void ApplyEventType(TPageLinkEventType value) override { Event = value; }
    void ApplyAnimate(TVellLinkAnimateType) override {}
    void ApplyAnimateDuration(int ms) override { Duration = ms; }
    int AnimateDuration() const override { return Duration; }

    int Count() const override { return int(Items.size()); }
    QRectF AreaRect(int index) const override { return Items[index].Area; }
    void SetAreaRect(int index, const QRectF& rect) override { Items[index].Area = rect; }
    QString TargetPageID(int index) const override { return Items[index].TargetPageID; }
    bool IsValid(int index) const override { return !Items[index].TargetPageID.isEmpty(); }
    // A link that includes a page can be valid yet not count here, which also keeps it out of
    // HasAvailablePageLink.
    bool IsValidPageLink(int index) const override { return IsValid(index) && !Items[index].IncludePage; }
    int AddLink(const QString& targetPageID, const QRectF& area) override
    {
        // IncludePage keeps its default, so a new link is a page link until SetLinkType changes
        // it.
        Items.push_back({targetPageID, area});
        return Count() - 1;
    }
    TVellLinkType LinkType(int index) const override
    {
        return Items[index].IncludePage ? TVellLinkType::ltIncludePage : TVellLinkType::ltPageLink;
    }
    void SetLinkType(int index, TVellLinkType type) override
    {
        // Every type other than ltIncludePage is stored as a page link, and LinkType reports it as
        // such.
        Items[index].IncludePage = type == TVellLinkType::ltIncludePage;
    }
    void EmptyLink(const QString& targetPageID) override
    {
        for (TFakeLink& link : Items)
            if (link.TargetPageID == targetPageID)
                link = {};
    }
};

struct TFakeEntry {
    QRectF Area;
    QStringList Events;  // checked event types
    QStringList Targets; // "event/targetID"
    QString Title;
};

class TListEntries : public IVellInteractiveEntries {
public:
    // Begins with one entry that has no events, so HasAvailableEntry() is false until a test adds
    // some to Items.
    explicit TListEntries(const QRectF& defaultArea) { Items.push_back({defaultArea, {}, {}, {}}); }

    std::vector<TFakeEntry> Items;
    // "event@index" for every started interaction, in order.
    QStringList Started;

    bool HasAvailableEntry() const override
    {
        for (const TFakeEntry& entry : Items)
            if (!entry.Events.isEmpty())
                return true;
        return false;
    }
    void ExportXml(pugi::xml_node, const QString&) const override {}
    void ImportXml(pugi::xml_node, const QString&) override {}

    int Count() const override { return int(Items.size()); }
    QRectF AreaRect(int index) const override { return Items[index].Area; }
    void SetAreaRect(int index, const QRectF& rect) override { Items[index].Area = rect; }
    bool HasEvents(int index) const override { return !Items[index].Events.isEmpty(); }
    QString Title(int index) const override { return Items[index].Title; }
    int AddEntry(const QRectF& area) override
    {
        Items.push_back({area, {}, {}, {}});
        return Count() - 1;
    }
    // Drops the initial entry too, leaving Count() at 0; Started keeps its log.
    void Clear() override { Items.clear(); }
    bool HasTarget(int index, const QString& eventType, const QString& targetID) const override
    {
        // Looks only at Targets, not at whether the event is checked: "click" and "p2" match the
        // string "click/p2".
        return Items[index].Targets.contains(eventType + "/" + targetID);
    }
    bool IsValid(int index) const override { return HasEvents(index); }
    bool StartInteraction(int index, const QString& eventType, TVellComponent&, TVellComponent*) override
    {
        // An unchecked event is refused and leaves no trace in Started. A checked "click" on entry
        // 0 logs "click@0" and returns true; nothing else is run.
        if (!Items[index].Events.contains(eventType))
            return false;
        Started << eventType + "@" + QString::number(index);
        return true;
    }
};

class TListInteractions : public IVellInteractionsFactory {
public:
    TListInteractions() { SetInteractionsFactory(this); }
    // Sets the factory to null instead of restoring an earlier one, so keep one instance alive at
    // a time.
    ~TListInteractions() override { SetInteractionsFactory(nullptr); }

    std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent&, const QRectF& defaultArea) override
    {
        return std::make_unique<TListLinks>(defaultArea);
    }
    std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent&, const QRectF& defaultArea) override
    {
        return std::make_unique<TListEntries>(defaultArea);
    }

    // The casts here and in EntriesOf are unchecked: the component must hold objects made by this
    // factory, and the pointer must not be null.
    static TListLinks& LinksOf(TVellComponent& com) { return static_cast<TListLinks&>(*com.Links()); }
    static TListEntries& EntriesOf(TVellComponent& com)
    {
        return static_cast<TListEntries&>(*com.InteractiveEntries());
    }
};

} // namespace ComTest
