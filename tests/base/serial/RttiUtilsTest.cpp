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
    EXPECT_EQ(Names(TSvRttiInfo::GetProperties(&TDerivedSmall::staticMetaObject)),
              QStringList({"Id", "IsShowGrid", "Version"}));
    EXPECT_EQ(QString::fromUtf8(TSvRttiInfo::GetPropertyByName("isshowGRID", &TDerivedSmall::staticMetaObject).name()),
              QStringLiteral("IsShowGrid"));
    EXPECT_FALSE(TSvRttiInfo::GetPropertyByName("Missing", &TDerivedSmall::staticMetaObject).isValid());
}

TEST(SvSerializerRttiTest, ReadsAndWritesMembersByName)
{
    TInner inner;
    const QMetaObject* type = &TInner::staticMetaObject;
    EXPECT_TRUE(TSvRttiInfo::SetPropertyValue(type, "Depth", &inner, 11));
    EXPECT_EQ(TSvRttiInfo::GetPropertyValue(type, "Depth", &inner).toInt(), 11);
    EXPECT_FALSE(TSvRttiInfo::SetPropertyValue(type, "Nope", &inner, 1));
    EXPECT_FALSE(TSvRttiInfo::GetPropertyValue(type, "Nope", &inner).isValid());
}

TEST(SvSerializerRttiTest, BasicMethodPrefersTheParameterlessOverload)
{
    const QMetaMethod clear = TSvRttiInfo::GetBasicMethod("clear", &TMethodHolder::staticMetaObject);
    ASSERT_TRUE(clear.isValid());
    EXPECT_EQ(clear.parameterCount(), 0);
    TMethodHolder holder;
    EXPECT_TRUE(clear.invokeOnGadget(&holder));
    EXPECT_EQ(holder.Kept, 0);
    EXPECT_FALSE(TSvRttiInfo::GetBasicMethod("Add", &TMethodHolder::staticMetaObject).isValid());
}

TEST(SvSerializerRttiTest, CreateTypeUsesTheRegisteredFactoryFirst)
{
    const QMetaType type = QMetaType::fromType<TFactoryMade>();
    EXPECT_EQ(static_cast<TFactoryMade*>(TSvRttiInfo::CreateType(type).get())->Origin, 0);
    TSvRttiInfo::RegisterConstructor(type, [] { return new TFactoryMade{42}; });
    EXPECT_EQ(static_cast<TFactoryMade*>(TSvRttiInfo::CreateType(type).get())->Origin, 42);
    TSvRttiInfo::RegisterConstructor(type, nullptr);
    EXPECT_EQ(static_cast<TFactoryMade*>(TSvRttiInfo::CreateType(type).get())->Origin, 0);
    EXPECT_FALSE(TSvRttiInfo::CreateType(QMetaType()));
}

TEST(SvSerializerRttiTest, KnowsListTypesAndTheirElements)
{
    EXPECT_EQ(TSvRttiInfo::GetEnumeratorType(QMetaType::fromType<QList<TFactoryMade>>()),
              QMetaType::fromType<TFactoryMade>());
    EXPECT_EQ(TSvRttiInfo::GetEnumeratorType(QMetaType::fromType<QStringList>()), QMetaType::fromType<QString>());
    EXPECT_FALSE(TSvRttiInfo::ListSequence(QMetaType::fromType<int>()));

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
    EXPECT_EQ(TAttrUtils::GetAttribute(type, "Renamed", TKarvexAttribute::Element)->Name,
              QStringLiteral("renamedNode"));
    EXPECT_TRUE(TAttrUtils::HasAttribute(type, "Secret", TKarvexAttribute::Ignore));
    EXPECT_FALSE(TAttrUtils::HasAttribute(type, "Title", TKarvexAttribute::Ignore));
    EXPECT_TRUE(TAttrUtils::GetAttributes(&TSmall::staticMetaObject).isEmpty());
    EXPECT_TRUE(TAttrUtils::GetAttributes(&TDerivedSmall::staticMetaObject, "Version").isEmpty());
}

TEST(RttiUtilsTest, EnumeratesListsInOrder)
{
    const QList<int> three{4, 5, 6};
    QList<int> seen;
    const auto items = TEnumerableFactory(QVariant::fromValue(three)).GetEnumerator();
    while (items->MoveNext())
        seen.append(items->GetCurrent().toInt());
    EXPECT_EQ(seen, three);
    EXPECT_FALSE(TEnumerableFactory(QVariant::fromValue(QList<int>())).GetEnumerator()->MoveNext());

    // The enumerator outlives both the temporary value and the factory, and
    // the caller's list may change meanwhile.
    QStringList names{"a", "b"};
    const auto copies = TEnumerableFactory(QVariant::fromValue(names)).GetEnumerator();
    names.append("c");
    QStringList seenNames;
    while (copies->MoveNext())
        seenNames.append(copies->GetCurrent().toString());
    EXPECT_EQ(seenNames, QStringList({"a", "b"}));
}

TEST(RttiUtilsTest, EnumeratingWhatIsNoListRaises)
{
    EXPECT_EQ(ErrorOf<EEnumerableFactoryException>([] { TEnumerableFactory(QVariant()).GetEnumerator(); }),
              QStringLiteral("Value Specified is Empty, DoGetEnumerator requires an assigned TValue"));
    EXPECT_EQ(ErrorOf<EEnumerableFactoryException>([] { TEnumerableFactory(QVariant(5)).GetEnumerator(); }),
              QStringLiteral("No Enumerator Adapter avalable for Value Type Specified: int"));
    EXPECT_FALSE(TEnumerableFactory::IsTypeSupported(QMetaType::fromType<QString>()));
}

TEST(RttiUtilsTest, ElementAddAppendsAtTheEnd)
{
    QVariant list = QVariant::fromValue(QList<int>{1, 2});
    const auto adder = TElementAddFactory::CreateElementAdd(list);
    EXPECT_TRUE(adder->Add(3));
    EXPECT_TRUE(adder->Add(QStringLiteral("4"))) << "converted to the element type";
    adder->AddFinalize();
    EXPECT_EQ(list.value<QList<int>>(), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(TElementAddFactory::GetAddType(QMetaType::fromType<QList<int>>()), QMetaType::fromType<int>());
}

TEST(RttiUtilsTest, ElementAddRefusesWhatIsNoList)
{
    QVariant empty;
    EXPECT_EQ(ErrorOf<EElementAddException>([&] { TElementAddFactory::CreateElementAdd(empty); }),
              QStringLiteral("Empty TValue passed to TElementAdd.Create"));
    QVariant number(5);
    EXPECT_EQ(ErrorOf<EElementAddException>([&] { TElementAddFactory::CreateElementAdd(number); }),
              QStringLiteral("Unsupported TValue type: int"));
    EXPECT_FALSE(TElementAddFactory::GetAddType(QMetaType::fromType<int>()).isValid());
}
