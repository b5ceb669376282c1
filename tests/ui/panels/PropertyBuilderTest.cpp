// Which published properties get an editor, in which order, and what the
// builder does with properties and editors that do not fit.
#include "PropertyPanelFixture.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"
#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/props/UEnumStrManager.h"
#include "ui/props/UPropertyValueBuilder.h"

#include <QLineEdit>

using namespace PropPanelTest;

namespace {

// A kind with one published property the property map does not know; its
// name sorts before every mapped one.
class TUnmappedPropKind : public TVellComponent {
    // Q_GADGET gives the class a meta object without making it a QObject. moc has to generate that
    // object from this source file, which is why the file ends by including its own .moc.
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(float AaUnmapped READ AaUnmapped WRITE SetAaUnmapped)
public:
    TUnmappedPropKind(IVellGroup* g, const QString& id, IPageWorkerLayer* l, int z) : TVellComponent(g, id, l, z) {}
    // Only the name of the property matters to the tests. The getter is therefore constant and the
    // setter drops its argument.
    float AaUnmapped() const { return 0; }
    void SetAaUnmapped(float) {}
};

// The same property on a kind of another class, for mixed selections.
class TOtherUnmappedPropKind : public TUnmappedPropKind {
    // The class adds no property and inherits AaUnmapped. Its own Q_GADGET gives it a separate
    // meta object, so the two kinds count as different classes.
    Q_GADGET
    PLV_PUBLISHED
public:
    using TUnmappedPropKind::TUnmappedPropKind;
};

// Keeps the builder's order and any repeated name, so comparing the result checks order and
// duplicates as well as content.
QStringList Names(const TPropertyValueBuidler& builder)
{
    QStringList names;
    for (const auto& object : builder.PropObjects())
        names << object->PropName();
    return names;
}

bool InMapOrder(const TPropertyValueBuidler& builder)
{
    const auto& objects = builder.PropObjects();
    // Neighbours with an equal Index pass, and so does an empty list. Tests must check separately
    // that something was listed.
    return std::is_sorted(objects.begin(), objects.end(),
                          [](const auto& a, const auto& b) { return a->Entry()->Index < b->Entry()->Index; });
}

// The names the builder should list for components publishing them all.
QStringList ExpectedNames(const TPropertyValueBuidler& builder, const QList<TVellComponent*>& coms)
{
    QStringList names;
    // Walking the map itself gives the names in map order, independent of the order of the
    // selection.
    for (const auto& entry : TPropMap::GetItems()) {
        // all_of is true for an empty list, so with no components every allowed name would be
        // expected. The caller here passes at least one.
        const bool everywhere = std::all_of(coms.begin(), coms.end(), [&](TVellComponent* com) {
            return Rtl::HasPublishedProperty(*com, entry->Name);
        });
        // The filters are read from the same builder, so Build has to set them first. A name with
        // several map rows counts once, at its first row.
        if (everywhere && builder.IsPropNameAllowed(entry->Name) && !names.contains(entry->Name))
            names << entry->Name;
    }
    return names;
}

class PropertyBuilderTest : public PropertyPanelFixture {
protected:
    QStringList Build(const QStringList& ids, const QString& includeOnly = {})
    {
        // One Builder serves several Build calls within a test, so the objects of the previous
        // call go first.
        Builder.ClearPropObjects();
        // The include list is replaced on every call, but ExcludePropsList is left alone and
        // carries over. The emptiness check is needed because splitting an empty string gives a
        // list holding one empty name, not an empty list.
        Builder.IncludeOnlyPropsList() = includeOnly.isEmpty() ? QStringList() : includeOnly.split(',');
        Builder.SetCurrentComList(Coms(ids));
        Builder.BuildComPropjects();
        EXPECT_TRUE(InMapOrder(Builder));
        return Names(Builder);
    }
    TPropertyValueBuidler Builder;
};

} // namespace

TEST_F(PropertyBuilderTest, ListsWhatTheSelectionPublishesInMapOrder)
{
    struct Case {
        QStringList Ids;
        QString IncludeOnly;
    };
    const Case cases[] = {{{"A"}, {}}, {{"A", "B"}, {}}, {{"A", "L"}, {}}, {{"L", "A", "B"}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ids.join(',').toStdString());
        const QStringList names = Build(c.Ids, c.IncludeOnly);
        EXPECT_EQ(names, ExpectedNames(Builder, Coms(c.Ids)));
        // Keeps the case from passing merely because both lists came out empty.
        EXPECT_TRUE(names.contains("X"));
    }
    // A button and a label share fewer properties than two buttons.
    EXPECT_LT(Build({"A", "L"}).size(), Build({"A", "B"}).size());
}

TEST_F(PropertyBuilderTest, ListsOnlyTheIncludedNamesAndNeverTheExcludedOnes)
{
    // The names are given as Y,X and come back as X,Y: the include list filters, the map sets the
    // order.
    EXPECT_EQ(Build({"A", "L"}, "Y,X"), QStringList({"X", "Y"}));
    // The lower-case x must remove X, so exclusion ignores case. It is still in force in both
    // Build calls below.
    Builder.ExcludePropsList() = {"x"};
    EXPECT_FALSE(Build({"A"}).contains("X"));
    for (const QString& name : Build({"A"}))
        EXPECT_FALSE(name.startsWith('_') || Builder.ExcludeDefaultPropsList().contains(name, Qt::CaseInsensitive))
            << name.toStdString();
}

TEST_F(PropertyBuilderTest, APropertyMissingFromTheMapIsSkippedAndTheRestListed)
{
    auto* odd = TestSupport::CreateCom<TUnmappedPropKind>(H.W.RootGroup(), "OddKind", &H.W, -1);
    // The component is passed directly, without Build. Each test has a fresh Builder, so there is
    // nothing to clear.
    Builder.SetCurrentComList({odd});
    Builder.BuildComPropjects();
    const QStringList names = Names(Builder);
    EXPECT_FALSE(names.contains("AaUnmapped"));
    EXPECT_TRUE(names.contains("X"));
    EXPECT_TRUE(names.contains("Width"));
    // Building skips an unmapped name quietly, but asking for it directly throws.
    EXPECT_THROW(Builder.AddPropObject(odd, "AaUnmapped"), EPlainError);
}

TEST_F(PropertyBuilderTest, IncludedNamesWithoutAMapRowAreSkippedForMixedKinds)
{
    auto* odd = TestSupport::CreateCom<TUnmappedPropKind>(H.W.RootGroup(), "OddKind", &H.W, -1);
    auto* other = TestSupport::CreateCom<TOtherUnmappedPropKind>(H.W.RootGroup(), "OtherOddKind", &H.W, -1);
    // The unmapped name stands between two mapped ones, so skipping it must not end the handling
    // of the list.
    Builder.IncludeOnlyPropsList() = {"Y", "AaUnmapped", "X"};
    Builder.SetCurrentComList({odd, other});
    Builder.BuildComPropjects();
    EXPECT_EQ(Names(Builder), QStringList({"X", "Y"}));
}

TEST_F(PropertyBuilderTest, AnEmptySelectionIsAnError)
{
    // EXPECT_THROW would not compare the message, hence the try block. No selection was set
    // beforehand.
    try {
        Builder.BuildComPropjects();
        FAIL() << "no error";
    } catch (const EPlainError& error) {
        EXPECT_STREQ(error.what(), "Com list count is zero.");
    }
}

TEST_F(PropertyBuilderTest, AFailedFillLeavesTheEditorsFreeToReport)
{
    Build({"A"}, "X");
    // A bare line edit does not fit the row for X, which makes the fill throw halfway.
    QLineEdit wrongEditor;
    EXPECT_THROW(Builder.AssignValueToPropControl(&wrongEditor, Builder.FindPropObject("X")), EPlainError);
    // The mark of a running fill must be down again even when the fill ends by an exception.
    EXPECT_FALSE(Builder.IsAssignValueDoing());
}

TEST_F(PropertyBuilderTest, EnumerationTextsFollowTheLanguageAndFallBackToTheName)
{
    TEnumStrManager& texts = TEnumStrManager::Instance();
    EXPECT_EQ(texts.GetEnumNameStr("TVellStrokeDash", "SdDash"), "Dashed");
    // Two types share one text.
    EXPECT_EQ(texts.GetEnumNameStr("THoriAlign", "HaCenter"), texts.GetEnumNameStr("TVertAlign", "VaMiddle"));
    // Keys come from the value names, whatever the order of registration.
    EXPECT_EQ(texts.GetEnumNameStr("TVellPlatform", "MtWeb"), "Web");
    EXPECT_EQ(texts.GetEnumNameStr("TVellPlatform", "MtDesktop"), "Desktop");
    // An unknown type neither throws nor gives an empty text: the value name returns unchanged,
    // prefix included.
    EXPECT_EQ(texts.GetEnumNameStr("TNoSuchType", "NsValue"), "NsValue");
    EXPECT_EQ(texts.GetEnumNameStr("TVellAvatarStyle", "Doctor"), "Doctor");
}

#include "PropertyBuilderTest.moc"
