// Kinds whose text becomes items, tables (a link per row) and page controls
// (a link per dot) make their links and interaction entries only when
// something asks for them. Links asked for late must hold what links made
// with the component would hold by then: one link and entry per item,
// titled after it, in the area painting gave it, after any mix of reads,
// edits, moves and paints.
#include "KindProjectRoundTrip.h"
#include "KindTestSupport.h"

#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/components/kinds/tabs/UVellComExtsPageControl.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "common/InteractionsRegistration.h"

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
    std::function<void(TVellComponent&)> Apply;
};

void Paint(TVellComponent& com)
{
    com.RefreshLinkArea();
}

// Reads the element another component of the kind writes once `edit` ran.
template <class T>
void ReadOther(TVellComponent& com, const std::function<void(T&)>& edit)
{
    std::unique_ptr<TVellComponent> other = ComFactory().CreateComponent(com.TypeID(), nullptr, nullptr, -1);
    edit(dynamic_cast<T&>(*other));
    pugi::xml_document doc;
    doc.append_copy(other->XmlNode());
    com.SetXmlNode(doc.first_child());
}

template <class T>
std::function<void(TVellComponent&)> As(std::function<void(T&)> apply)
{
    return [apply](TVellComponent& com) { apply(dynamic_cast<T&>(com)); };
}

// What a page does to a list in the editor, in an order that grows,
// shrinks, empties and refills the items between paints.
const std::vector<TStep>& ListSteps()
{
    using T = TVellTextComponent;
    static const std::vector<TStep> steps = {
        {"paint", Paint},
        {"five items", As<T>([](T& com) { com.SetMultiLineText("One\r\nTwo\r\nThree\r\nFour\r\nFive"); })},
        {"paint", Paint},
        {"move and resize", [](TVellComponent& com) { com.SetBounds(40, 30, 260, 220); }},
        {"two items", As<T>([](T& com) { com.SetMultiLineText("Alpha\r\nBeta"); })},
        {"paint", Paint},
        {"emptied", As<T>([](T& com) { com.SetMultiLineText(""); })},
        {"read four items",
         [](TVellComponent& com) {
             ReadOther<T>(com, [](T& other) { other.SetMultiLineText("North\r\nEast\r\nSouth\r\nWest"); });
         }},
        {"paint", Paint},
        {"resize", [](TVellComponent& com) { com.SetBounds(40, 30, 120, 90); }},
        {"paint", Paint},
    };
    return steps;
}

// Rows inserted and deleted in the middle move the links with their rows;
// a new content and a read table start them over.
const std::vector<TStep>& TableSteps()
{
    using T = TVellTable;
    static const std::vector<TStep> steps = {
        {"paint", Paint},
        {"three rows inserted", As<T>([](T& com) { com.InsertRow(1, TTableInsertMode::timBeforeThree); })},
        {"paint", Paint},
        {"move and resize", [](TVellComponent& com) { com.SetBounds(40, 30, 400, 260); }},
        {"second row deleted", As<T>([](T& com) { com.DeleteRow(1); })},
        {"paint", Paint},
        {"content of two rows",
         As<T>([](T& com) {
             std::unique_ptr<TVellComponent> other = ComFactory().CreateComponent("Table", nullptr, nullptr, -1);
             dynamic_cast<T&>(*other).DeleteRow(0);
             com.SetTableContent(dynamic_cast<T&>(*other).TableContent());
         })},
        {"read five rows",
         [](TVellComponent& com) {
             ReadOther<T>(com, [](T& other) { other.InsertRow(2, TTableInsertMode::timAfterOne); });
         }},
        {"paint", Paint},
        {"resize", [](TVellComponent& com) { com.SetBounds(40, 30, 300, 140); }},
        {"paint", Paint},
    };
    return steps;
}

void SetDots(TVellPageControl2& com, float count)
{
    TRange dots{count, 1, 20, 1};
    com.SetColumnCount(&dots);
}

const std::vector<TStep>& DotSteps()
{
    using T = TVellPageControl2;
    static const std::vector<TStep> steps = {
        {"paint", Paint},
        {"eight dots", As<T>([](T& com) { SetDots(com, 8); })},
        {"paint", Paint},
        {"move and resize", [](TVellComponent& com) { com.SetBounds(40, 30, 260, 60); }},
        {"two dots", As<T>([](T& com) { SetDots(com, 2); })},
        {"paint", Paint},
        {"larger dots",
         As<T>([](T& com) {
             TRange size{48, 5, 200, 1};
             com.SetSize(&size);
         })},
        {"read four dots", [](TVellComponent& com) { ReadOther<T>(com, [](T& other) { SetDots(other, 4); }); }},
        {"paint", Paint},
        {"resize", [](TVellComponent& com) { com.SetBounds(40, 30, 120, 90); }},
        {"paint", Paint},
    };
    return steps;
}

// Compares, after each step, components whose links were made at once with
// components asked for their links only after that step.
void ExpectSameAsMadeAtOnce(TKindPage& page, const char* kind, const std::vector<TStep>& steps)
{
    // Made with the component, as before: asked for at once.
    TVellComponent* early = page.New(kind);
    ASSERT_TRUE(early) << kind;
    ASSERT_TRUE(early->Links()) << kind;
    // The others are first asked for after step `cut`.
    std::vector<TVellComponent*> late;
    for (size_t cut = 0; cut <= steps.size(); ++cut)
        late.push_back(page.New(kind));
    for (size_t step = 0; step <= steps.size(); ++step) {
        EXPECT_FALSE(late[step]->HasLinks()) << kind << " made by step " << step;
        EXPECT_EQ(late[step]->LinkCount(), early->LinkCount()) << kind << " after step " << step;
        EXPECT_EQ(LinksState(*late[step]), LinksState(*early))
            << kind << " asked for after " << (step ? steps[step - 1].Name : "making");
        if (step == steps.size())
            break;
        for (TVellComponent* com : late)
            steps[step].Apply(*com);
        steps[step].Apply(*early);
    }
}

} // namespace

TEST(ItemLinksMadeLate, HoldWhatLinksMadeWithTheComponentHold)
{
    static const char* const kinds[] = {"Menu",      "MenuBar",  "Tab",         "VerticalTabBar", "List",
                                        "ComboBox",  "Tree",     "DataGrid",    "Accordion",      "SiteMap",
                                        "BreadCrumbs", "RadioButtonGroup", "CheckBoxGroup", "Alert"};
    TKindPage page;
    const TInteractionsOn interactions;
    for (const char* kind : kinds)
        ExpectSameAsMadeAtOnce(page, kind, ListSteps());
}

// A row per table row, a link per dot: their structure changes the links'
// count and order in ways of their own.
TEST(ItemLinksMadeLate, TablesAndDotsHoldWhatLinksMadeWithThemHold)
{
    TKindPage page;
    const TInteractionsOn interactions;
    ExpectSameAsMadeAtOnce(page, "Table", TableSteps());
    ExpectSameAsMadeAtOnce(page, "PageControlEx", DotSteps());
}

// Writing a component, as a page save does, looks at its links and entries
// and makes none: every kind that had none after it was made and set up has
// none after it was written.
TEST(ItemLinksMadeLate, WritingMakesNoLinks)
{
    for (const KindRoundTrip::TKindFamilyPage& family : KindRoundTrip::KindFamilyPages) {
        TKindPage page;
        const TInteractionsOn interactions;
        for (TVellComponent* com : family.Build(page)) {
            const bool had = com->HasLinks();
            com->XmlNode();
            EXPECT_EQ(com->HasLinks(), had) << family.Title << ": " << qPrintable(com->TypeID());
        }
    }
}
