#pragma once
// What the tests of the component kinds share: a page with a root group on
// a platform, kinds made by the factory from their type ids, the round trip
// through a component's XML element, drawing into an image in one of the
// three skins, and the comparison with a reviewed picture.
#include "ComFakeLinks.h"
#include "ComTestKinds.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellTextComponent.h"

#include <QImage>
#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>

namespace KindTest {

// Links and entries that can be titled and removed one by one, as the
// interactions subsystem's are.
class TTitledLinks : public ComTest::TListLinks, public IVellTitledItems {
public:
    using TListLinks::TListLinks;
    QStringList Titles;
    void SetItemTitle(int index, const QString& title) override
    {
        while (Titles.size() <= index)
            Titles << QString();
        Titles[index] = title;
    }
    void DeleteItem(int index) override
    {
        Items.erase(Items.begin() + index);
        if (index < Titles.size())
            Titles.removeAt(index);
    }
};

class TTitledEntries : public ComTest::TListEntries, public IVellTitledItems {
public:
    using TListEntries::TListEntries;
    void SetItemTitle(int index, const QString& title) override { Items[index].Title = title; }
    void DeleteItem(int index) override { Items.erase(Items.begin() + index); }
};

class TTitledInteractions : public IVellInteractionsFactory {
public:
    TTitledInteractions() { SetInteractionsFactory(this); }
    ~TTitledInteractions() override { SetInteractionsFactory(nullptr); }
    std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent&, const QRectF& defaultArea) override
    {
        return std::make_unique<TTitledLinks>(defaultArea);
    }
    std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent&, const QRectF& defaultArea) override
    {
        return std::make_unique<TTitledEntries>(defaultArea);
    }
    static TTitledLinks& LinksOf(TVellComponent& com) { return static_cast<TTitledLinks&>(*com.Links()); }
    static TTitledEntries& EntriesOf(TVellComponent& com) { return static_cast<TTitledEntries&>(*com.InteractiveEntries()); }
};

// A page of one platform with the built-in catalogue in one skin.
class TKindPage {
public:
    explicit TKindPage(TVellPlatform platform = TVellPlatform::MtDesktop,
                       TVellComponentSkinType skin = TVellComponentSkinType::McWireframe);
    ~TKindPage();

    TTitledInteractions Interactions;
    ComTest::TFakePageLayer Layer;
    std::unique_ptr<ComTest::TFakeGroup> Root;

    // A kind made by the factory and placed on the page.
    TVellComponent* New(const QString& typeID);
    template <class T>
    T* New(const QString& typeID)
    {
        return dynamic_cast<T*>(New(typeID));
    }
    // A fresh component of the same kind that reads a copy of com's element.
    TVellComponent* ReadBack(TVellComponent& com);
};

// A click at a local point in run mode: the page and the component switch to
// run mode, then the mouse moves there, goes down and up.
void ClickInRunMode(TKindPage& page, TVellComponent& com, QPointF point);

// The element as text, without formatting.
std::string XmlText(pugi::xml_node node);
// Reads com's element into a fresh component of its kind, under com's id,
// and expects the copy to write the same element; returns the copy.
TVellComponent* ExpectSameElementAfterReadBack(TKindPage& page, TVellComponent& com);
// The element's child element names.
QStringList ChildNames(pugi::xml_node node);
// The text of a child element, "<missing>" without one.
QString Child(pugi::xml_node node, const char* name);

// The component drawn alone at a zoom, on white.
QImage Draw(TVellComponent& com, qreal zoom);

// The components laid out in columns from (10, 10), a column ending above
// pageHeight - 10, each drawn once (lists store their items as drawn), as
// the "controls" element of a page.
QString ControlsInColumns(const QList<TVellComponent*>& coms, qreal pageHeight);

// Pictures of one family: for each of the three skins a page is built, and
// each kind on it is drawn at zoom 1 and zoom 2; skins side by side, kinds
// under each other.
using TFamilyBuilder = std::function<QList<TVellComponent*>(TKindPage& page)>;
QImage FamilySheet(TVellPlatform platform, const TFamilyBuilder& build);

// Compares with the reviewed picture tests/fixtures/components/kinds/<name>.png:
// at most 0.5 % of the pixels may differ by more than 48 in a channel (font
// hinting). A missing picture fails and writes the candidate for review.
void ExpectLooksLike(const QImage& image, const QString& name);

} // namespace KindTest
