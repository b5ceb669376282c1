#pragma once
// What a kind with items did to its links and interaction entries while
// they were not made yet. Most such components never get a link that leads
// anywhere, so reading their items and painting them only note here what
// the links would hold (how many, each item's title and area); when the
// links are made this is applied to them, so they come out as they would
// have had they been made with the component.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class IVellComLinks;
class IVellInteractiveEntries;

class TVellUnmadeItemLinks {
public:
    // The links and entries hold one default item each when they are made.
    int Count() const { return FCount; }
    // The links follow the items: one for each item, titled after it; with
    // trim, the surplus goes when the list held items before.
    void Rebuild(const QStringList& items, int oldCount, bool trim);
    // Exactly one link for each item, titled after it, whatever the list
    // held before.
    void Match(const QStringList& items);
    // The last link and entry go.
    void DropLast();
    // Items without a title are added up to that count.
    void GrowTo(int count);
    // A title of the link or of the entry alone; ignored outside the list.
    void SetLinkTitle(int index, const QString& title);
    void SetEntryTitle(int index, const QString& title);
    // The item's area, as painting gives it; ignored outside the list.
    void SetArea(int index, const QRectF& area);
    // Brings freshly made links and entries (one default item each) to what
    // they would hold now.
    void ApplyTo(IVellComLinks* links, IVellInteractiveEntries* entries) const;

private:
    struct TItem {
        std::optional<QString> LinkTitle;
        std::optional<QString> EntryTitle;
        std::optional<QRectF> Area;
    };
    // The item, the list grown to the count first: an untouched default
    // item costs no block.
    TItem& At(int index);
    int FCount = 1;
    QList<TItem> FItems;
    // Whether the default item went: it keeps the area painting gave it
    // before the links were made, an item added later does not.
    bool FDefaultDropped = false;
};
