// Kinds whose text becomes items make their links and interaction entries
// only when something asks for them. Links asked for late must hold what
// links made with the component would hold by then: one link and entry per
// item, titled after it, in the area painting gave it, after any mix of
// reads, edits, moves and paints.
#include "KindTestSupport.h"

#include "components/UVellTextComponent.h"
#include "interactions/UVellInteractionsRegistry.h"
#include "interactions/UVellInteractiveEntries.h"
#include "interactions/UVellLinksData.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

using namespace KindTest;

namespace {

struct TInteractionsOn {
    TInteractionsOn() { RegisterInteractions(); }
    ~TInteractionsOn() { UnregisterInteractions(); }
};

// Everything a link and an entry hold, one line per item.
std::string LinksState(TVellComponent& com)
{
    QStringList state;
    auto* links = dynamic_cast<TVellLinks*>(com.Links());
    auto* entries = dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
    if (!links || !entries)
        return "no links";
    for (int i = 0; i < links->Count(); ++i) {
        const QRectF a = links->AreaRect(i);
        state << QStringLiteral("link %1 '%2' %3,%4 %5x%6 shape %7 to '%8'")
                     .arg(i)
                     .arg(links->Link(i)->Title)
                     .arg(a.x())
                     .arg(a.y())
                     .arg(a.width())
                     .arg(a.height())
                     .arg(int(links->AreaShape(i)))
                     .arg(links->TargetPageID(i));
    }
    for (int i = 0; i < entries->Count(); ++i) {
        const QRectF a = entries->AreaRect(i);
        state << QStringLiteral("entry %1 '%2' %3,%4 %5x%6 shape %7")
                     .arg(i)
                     .arg(entries->Title(i))
                     .arg(a.x())
                     .arg(a.y())
                     .arg(a.width())
                     .arg(a.height())
                     .arg(int(entries->AreaShape(i)));
    }
    pugi::xml_document doc;
    links->ExportToXML(doc.append_child("links"));
    entries->ExportXml(doc.append_child("interactiveData"), com.ID());
    // Each area gets an id of its own when it is made; everything else is
    // compared.
    static const QRegularExpression areaID(QStringLiteral(R"( ID="\{[^}]*\}")"));
    state << QString::fromStdString(XmlText(doc)).remove(areaID);
    return state.join('\n').toStdString();
}

struct TStep {
    const char* Name;
    std::function<void(TVellTextComponent&)> Apply;
};

// What a page does to a list in the editor, in an order that grows,
// shrinks, empties and refills the items between paints.
const std::vector<TStep>& Steps()
{
    static const std::vector<TStep> steps = {
        {"paint", [](TVellTextComponent& com) { com.RefreshLinkArea(); }},
        {"five items", [](TVellTextComponent& com) { com.SetMultiLineText("One\r\nTwo\r\nThree\r\nFour\r\nFive"); }},
        {"paint", [](TVellTextComponent& com) { com.RefreshLinkArea(); }},
        {"move and resize", [](TVellTextComponent& com) { com.SetBounds(40, 30, 260, 220); }},
        {"two items", [](TVellTextComponent& com) { com.SetMultiLineText("Alpha\r\nBeta"); }},
        {"paint", [](TVellTextComponent& com) { com.RefreshLinkArea(); }},
        {"emptied", [](TVellTextComponent& com) { com.SetMultiLineText(""); }},
        {"read four items",
         [](TVellTextComponent& com) {
             // The element as another component of the kind writes it.
             TVellComponent* other = ComFactory().CreateComponent(com.TypeID(), nullptr, nullptr, -1).release();
             std::unique_ptr<TVellComponent> owner(other);
             dynamic_cast<TVellTextComponent&>(*other).SetMultiLineText("North\r\nEast\r\nSouth\r\nWest");
             pugi::xml_document doc;
             doc.append_copy(other->XmlNode());
             com.SetXmlNode(doc.first_child());
         }},
        {"paint", [](TVellTextComponent& com) { com.RefreshLinkArea(); }},
        {"resize", [](TVellTextComponent& com) { com.SetBounds(40, 30, 120, 90); }},
        {"paint", [](TVellTextComponent& com) { com.RefreshLinkArea(); }},
    };
    return steps;
}

} // namespace

TEST(ItemLinksMadeLate, HoldWhatLinksMadeWithTheComponentHold)
{
    static const char* const kinds[] = {"Menu",      "MenuBar",  "Tab",         "VerticalTabBar", "List",
                                        "ComboBox",  "Tree",     "DataGrid",    "Accordion",      "SiteMap",
                                        "BreadCrumbs", "RadioButtonGroup", "CheckBoxGroup", "Alert"};
    TKindPage page;
    const TInteractionsOn interactions;
    for (const char* kind : kinds) {
        // Made with the component, as before: asked for at once.
        auto* early = page.New<TVellTextComponent>(kind);
        ASSERT_TRUE(early) << kind;
        ASSERT_TRUE(early->Links()) << kind;
        // The others are first asked for after step `cut`.
        std::vector<TVellTextComponent*> late;
        for (size_t cut = 0; cut <= Steps().size(); ++cut)
            late.push_back(page.New<TVellTextComponent>(kind));
        for (size_t step = 0; step <= Steps().size(); ++step) {
            EXPECT_FALSE(late[step]->HasLinks()) << kind << " made by step " << step;
            EXPECT_EQ(LinksState(*late[step]), LinksState(*early))
                << kind << " asked for after " << (step ? Steps()[step - 1].Name : "making");
            if (step == Steps().size())
                break;
            for (TVellTextComponent* com : late)
                Steps()[step].Apply(*com);
            Steps()[step].Apply(*early);
        }
    }
}
