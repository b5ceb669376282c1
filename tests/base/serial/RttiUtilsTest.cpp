/*
 * Covers the reflection helpers below the serializers: listing the properties of a class, making
 * objects from a QMetaType, reading attributes, and walking or extending a list known only by its
 * type and an untyped pointer. Type and pointer have to belong together, since the pointer itself
 * says nothing about what it points to. Unsuitable input to the enumerator and element-add
 * factories raises an exception whose full message is compared.
 */
#include "base/serial/RttiUtils.h"
#include "base/serial/SvSerializerRtti.h"

#include "SerialTestTypes.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const QList<QMetaProperty>& props)
{
    QStringList names;
    for (const QMetaProperty& p : props)
        names.append(QString::fromUtf8(p.name()));
    return names;
}

} // namespace

TEST(SvSerializerRttiTest, PropertiesComeOwnFirstThenInherited)
{
    // Qt numbers the properties of a base class before those of the derived one, so plain index
    // order would put Id last.
    EXPECT_EQ(Names(TSvRttiInfo::GetProperties(&TDerivedSmall::staticMetaObject)),
              QStringList({"Id", "IsShowGrid", "Version"}));
}

TEST(SvSerializerRttiTest, CreateTypeMakesADefaultObject)
{
    const QMetaType type = QMetaType::fromType<TFactoryMade>();
    const TGadgetPtr made = TSvRttiInfo::CreateType(type);
    ASSERT_TRUE(made);
    // The cast holds only because the type passed to CreateType was TFactoryMade.
    EXPECT_EQ(static_cast<TFactoryMade*>(made.get())->Origin, 0);
    // An invalid type gives an empty pointer and no exception, so callers have to test the result.
    EXPECT_FALSE(TSvRttiInfo::CreateType(QMetaType()));
}

TEST(SvSerializerRttiTest, KnowsListTypesAndTheirElements)
{
    EXPECT_EQ(TSvRttiInfo::GetEnumeratorType(QMetaType::fromType<QList<TFactoryMade>>()),
              QMetaType::fromType<TFactoryMade>());
    EXPECT_EQ(TSvRttiInfo::GetEnumeratorType(QMetaType::fromType<QStringList>()), QMetaType::fromType<QString>());
    EXPECT_FALSE(TSvRttiInfo::ListSequence(QMetaType::fromType<int>()));

    // TBeanList goes from unknown to registered and back, since registering an empty QMetaSequence
    // takes the knowledge away again. That last step also keeps the registration from outliving
    // the test, whose first check needs the type to be unknown.
    const QMetaType own = QMetaType::fromType<TBeanList>();
    EXPECT_FALSE(TSvRttiInfo::ListSequence(own));
    TSvRttiInfo::RegisterList<TBeanList>();
    EXPECT_EQ(TSvRttiInfo::GetEnumeratorType(own), QMetaType::fromType<TBean>());
    TSvRttiInfo::RegisterListSequence(own, QMetaSequence());
    EXPECT_FALSE(TSvRttiInfo::ListSequence(own));
}

TEST(RttiUtilsTest, AttributesComeFromTheDeclaringClass)
{
    const QMetaObject* type = &TAllKinds::staticMetaObject;
    TKarvexAttribute root;
    ASSERT_TRUE(TAttrUtils::HasAttribute(type, TKarvexAttribute::Root, &root));
    EXPECT_EQ(root.Name, QStringLiteral("allKinds"));
    const QList<TKarvexAttribute> renamed = TAttrUtils::GetAttributes(type, "Renamed");
    // This has to stop the test on a wrong size, because the next lines index the first entry.
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed[0].Kind, TKarvexAttribute::Element);
    EXPECT_EQ(renamed[0].Name, QStringLiteral("renamedNode"));
    // On an empty list value(0) gives a default attribute, where indexing would assert.
    EXPECT_EQ(TAttrUtils::GetAttributes(type, "Secret").value(0).Kind, TKarvexAttribute::Ignore);
    EXPECT_TRUE(TAttrUtils::GetAttributes(type, "Title").isEmpty());
    EXPECT_TRUE(TAttrUtils::GetAttributes(&TSmall::staticMetaObject).isEmpty());
    EXPECT_TRUE(TAttrUtils::GetAttributes(&TDerivedSmall::staticMetaObject, "Version").isEmpty());
}

TEST(RttiUtilsTest, EnumeratesListsInOrder)
{
    const QMetaType type = QMetaType::fromType<QList<int>>();
    const QList<int> three{4, 5, 6};
    QList<int> seen;
    // The factory is a temporary that is gone after this statement, so the enumerator must work
    // without it.
    const auto items = TEnumerableFactory(type, &three).GetEnumerator();
    // The enumerator starts before the first item, so MoveNext has to succeed before GetCurrent is
    // called.
    while (items->MoveNext())
        seen.append(items->GetCurrent().toInt());
    EXPECT_EQ(seen, three);
    EXPECT_FALSE(items->MoveNext()) << "stays at the end";
    const QList<int> none;
    EXPECT_FALSE(TEnumerableFactory(type, &none).GetEnumerator()->MoveNext());
}

TEST(RttiUtilsTest, EnumeratingWhatIsNoListRaises)
{
    // The type is a proper list here, so only the null pointer can be the reason for the
    // exception.
    EXPECT_EQ(ErrorOf<EEnumerableFactoryException>(
                  [] { TEnumerableFactory(QMetaType::fromType<QList<int>>(), nullptr).GetEnumerator(); }),
              QStringLiteral("Value Specified is Empty, DoGetEnumerator requires an assigned TValue"));
    const int five = 5;
    EXPECT_EQ(ErrorOf<EEnumerableFactoryException>(
                  [&] { TEnumerableFactory(QMetaType::fromType<int>(), &five).GetEnumerator(); }),
              QStringLiteral("No Enumerator Adapter avalable for Value Type Specified: int"));
    EXPECT_FALSE(TEnumerableFactory::IsTypeSupported(QMetaType::fromType<QString>()));
}

TEST(RttiUtilsTest, ElementAddAppendsAtTheEnd)
{
    QList<int> list{1, 2};
    const auto adder = TElementAddFactory::CreateElementAdd(QMetaType::fromType<QList<int>>(), &list);
    EXPECT_TRUE(adder->Add(3));
    EXPECT_TRUE(adder->Add(QStringLiteral("4"))) << "converted to the element type";
    // A refused item must leave no trace: the list ends with four entries and no placeholder for
    // "four".
    EXPECT_FALSE(adder->Add(QStringLiteral("four"))) << "no number";
    // The list is looked at only after AddFinalize, so the test does not promise that added items
    // are visible earlier.
    adder->AddFinalize();
    EXPECT_EQ(list, QList<int>({1, 2, 3, 4}));
}

TEST(RttiUtilsTest, ElementAddRefusesWhatIsNoList)
{
    // The refusal comes when the adder is created, before any Add.
    EXPECT_EQ(ErrorOf<EElementAddException>(
                  [] { TElementAddFactory::CreateElementAdd(QMetaType::fromType<QList<int>>(), nullptr); }),
              QStringLiteral("Empty TValue passed to TElementAdd.Create"));
    int number = 5;
    EXPECT_EQ(ErrorOf<EElementAddException>(
                  [&] { TElementAddFactory::CreateElementAdd(QMetaType::fromType<int>(), &number); }),
              QStringLiteral("Unsupported TValue type: int"));
    EXPECT_FALSE(TElementAddFactory::TypeSupported(QMetaType::fromType<int>()));
}
