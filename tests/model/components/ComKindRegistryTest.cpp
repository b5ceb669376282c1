#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComDefaultData.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellStaticComs.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

std::unique_ptr<TVellComponent> StandIn(IVellGroup* group, const QString& typeID, IPageWorkerLayer* layer, int zOrder)
{
    return TVellComponent::Construct<TVellComponent>(group, typeID, layer, zOrder);
}

QList<TVellComKindEntry> SmallTable()
{
    return {{"Border", "TVellBorder", &StandIn}, {"Gif", "TVellGif", &StandIn}};
}

QString RaisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EPlainError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(ComKindRegistry, AKindReplacesItsStandInOrIsAppended)
{
    QList<TVellComKindEntry> table = SmallTable();
    TVellComKindRegistry registry(table);
    PLV_COM_KIND(registry, "Border", TVellBorder);
    PLV_COM_KIND(registry, "Frame", TVellBorder);

    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0].TypeID, "Border");
    EXPECT_EQ(table[1].TypeID, "Gif") << "the order of the rows stays";
    EXPECT_EQ(table[2].TypeID, "Frame");
    EXPECT_EQ(table[2].ClassName, "TVellBorder");
    for (int row : {0, 2}) {
        const std::unique_ptr<TVellComponent> com = table[row].Create(nullptr, table[row].TypeID, nullptr, -1);
        EXPECT_TRUE(typeid(*com) == typeid(TVellBorder)) << row;
        EXPECT_EQ(com->TypeID(), table[row].TypeID);
    }
    EXPECT_TRUE(typeid(*table[1].Create(nullptr, "Gif", nullptr, -1)) == typeid(TVellComponent));
}

TEST(ComKindRegistry, ClaimingAnIdTwiceOrAnotherClassesRowIsRefused)
{
    QList<TVellComKindEntry> table = SmallTable();
    TVellComKindRegistry registry(table);
    PLV_COM_KIND(registry, "Border", TVellBorder);
    EXPECT_EQ(RaisedBy([&] { PLV_COM_KIND(registry, "Border", TVellBorder); }), "Border is registered twice.");
    EXPECT_EQ(RaisedBy([&] { PLV_COM_KIND(registry, "Gif", TVellBorder); }), "Gif is made of TVellGif, not TVellBorder.");
    EXPECT_EQ(table.size(), 2);
}

// A kind shows only what its bases declare for their kinds: a typo, or a
// property every kind publishes anyway, is refused before the row is made.
TEST(ComKindRegistry, ShowingWhatNoBaseDeclaresForItsKindsIsRefused)
{
    QList<TVellComKindEntry> table = SmallTable();
    TVellComKindRegistry registry(table);
    for (const char* name : {"BorderColour", "Caption"}) {
        EXPECT_EQ(RaisedBy([&] { PLV_COM_KIND(registry, "Frame", TVellBorder, name); }),
                  QStringLiteral("Frame shows %1, which no base of TVellBorder declares for its kinds.").arg(name));
        EXPECT_EQ(table.size(), 2) << name;
    }
    // As the real border kind shows it: what is shown holds for the process.
    PLV_COM_KIND(registry, "Frame", TVellBorder, "BorderColor");
    EXPECT_EQ(table.size(), 3);
    EXPECT_EQ(table[2].Meta, &TVellBorder::staticMetaObject);
}

TEST(ComKindRegistry, EveryUnitRegistersAgainstTheRealTable)
{
    // The real table was built through the same units: building it again
    // from its rows must succeed, so no two units claim one id.
    QList<TVellComKindEntry> table;
    for (const TVellComKindEntry& entry : TVellFactory::KindTable())
        table.append({entry.TypeID, entry.ClassName, &StandIn});
    TVellComKindRegistry registry(table);
    TVellComKindRegistry::RegisterAllUnits(registry);
    EXPECT_EQ(table.size(), TVellFactory::KindTable().size()) << "every registered id has its row";
}

TEST(ComKindRegistry, WebAndDesktopWidgetKindsAreRegistered)
{
    // None of these is left to the stand-in any more.
    const char* ids[] = {"HotSpot", "Link", "ModalScreen", "ProgressBar", "CircleProgressBar", "ColorPicker",
                         "NumericStepper", "DateTimePicker", "List", "BreadCrumbs", "LinkBar", "ButtonBar", "Menu",
                         "MenuBar", "SiteMap", "ToolTip", "Search", "Alert", "Timer"};
    for (const char* id : ids) {
        const std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent(id, nullptr, nullptr, -1);
        EXPECT_FALSE(typeid(*com) == typeid(TVellComponent)) << id;
        EXPECT_FALSE(typeid(*com) == typeid(TVellInvisualInteractiveCom)) << id;
    }
}

// A kind's defaults start from what its classes declare and the values its
// registration says replace them; defaults of a kind with no class yet, or
// said twice, are refused, since a file would be written against the wrong
// ones.
TEST(ComKindRegistry, DefaultsLayTheRegistrationsValuesOverTheClasses)
{
    QList<TVellComKindEntry> table = SmallTable();
    TVellComKindRegistry registry(table);
    EXPECT_EQ(RaisedBy([&] { PLV_COM_DEFAULTS(registry, "Border"); }),
              "Defaults of Border: no class is registered for it.");
    PLV_COM_KIND(registry, "Border", TVellBorder);
    PLV_COM_DEFAULTS(registry, "Border", {"color", "0xFF00FF00"}, {"thickness", "2"});
    EXPECT_EQ(RaisedBy([&] { PLV_COM_DEFAULTS(registry, "Border"); }), "The defaults of Border are declared twice.");

    ASSERT_EQ(registry.DeclaredDefaults().size(), 1);
    const TVellComDeclaredDefaults& declared = registry.DeclaredDefaults().first();
    QList<TVellComDefaultDataMaps::TEntry> entries{
        {declared.ID, PropertyTraits::StoredDefaults(*declared.Meta) + declared.Values}};
    const TVellComDefaultDataMaps maps(entries);
    const TVellComDefaultData& border = maps.GetComDefaultData("Border");
    EXPECT_EQ(border.GetDefault("color"), "4278255360") << "the kind's colour, in the stored decimal form";
    EXPECT_EQ(border.GetDefault("thickness"), "2");
    EXPECT_EQ(border.GetDefault("borderColor"), "4284900966") << "the component base's";
    EXPECT_EQ(border.GetDefault("textAlign"), "") << "no text base above the border";
}
