/*
 * Gadget types for serializer tests, seen through Qt's property system, and the helpers that fill,
 * compare and catch. TAllKinds is the main subject: FillAllKinds gives it fixed values, a test
 * writes it and reads it into another object, and ExpectSameAsFilled checks that object against a
 * second one filled the same way. The smaller gadgets cover inheritance, attributes and shapes the
 * mapping rejects. ErrorOf turns an expected exception into its message, so that failures can be
 * compared as text.
 */
#pragma once
// Gadgets that the serializer tests write and read.
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "base/core/Error.h"
#include "base/serial/SvSerializerRtti.h"

#include <gtest/gtest.h>

namespace SerialTestEnums {
// Gives the namespace a meta object. Without it Q_ENUM_NS has nowhere to register the enum, and
// its value names could not be looked up at run time.
Q_NAMESPACE
enum class TShellOS { SoIOS, SoAndroid, SoWindows };
Q_ENUM_NS(TShellOS)
} // namespace SerialTestEnums

struct TBean {
    Q_GADGET
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Value MEMBER Value)
public:
    QString Key;
    QString Value;
    // Lets QList<TBean> be compared with EXPECT_EQ, which needs equality of the element type.
    bool operator==(const TBean&) const = default;
};

// TAllKinds holds this type twice, by value and through an owned pointer. FillAllKinds builds it
// with braces, so the order of the fields matters: TInner{9, "deep"} sets Depth first, then Label.
struct TInner {
    Q_GADGET
    Q_PROPERTY(int Depth MEMBER Depth)
    Q_PROPERTY(QString Label MEMBER Label)
public:
    int Depth = 3;
    QString Label = QStringLiteral("inner");
    bool operator==(const TInner&) const = default;
};

// Has no equality operator, so ExpectSameAsFilled compares its two fields one by one. A new field
// needs a line there.
struct TSection {
    Q_GADGET
    Q_PROPERTY(bool IsOn MEMBER IsOn)
    Q_PROPERTY(quint32 Color MEMBER Color)
public:
    bool IsOn = true;
    quint32 Color = 0xFF41C7D6;
};

// Every member kind the serializer carries.
class TAllKinds {
    // The class infos steer the mapping: kxRoot names the document element, kxElement gives the
    // member after the colon another element name, and kxIgnore leaves its member out of writing
    // and reading.
    Q_GADGET
    Q_CLASSINFO("kxRoot", "allKinds")
    Q_CLASSINFO("kxElement:Renamed", "renamedNode")
    Q_CLASSINFO("kxIgnore:Secret", "")
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(quint32 Colour MEMBER Colour)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(float Scale MEMBER Scale)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QChar Letter MEMBER Letter)
    Q_PROPERTY(TMode Mode MEMBER Mode)
    Q_PROPERTY(TAllKinds::TStyles Styles MEMBER Styles)
    Q_PROPERTY(SerialTestEnums::TShellOS Shell MEMBER Shell)
    Q_PROPERTY(QPoint Origin MEMBER Origin)
    Q_PROPERTY(QPointF Anchor MEMBER Anchor)
    Q_PROPERTY(QSize Extent MEMBER Extent)
    Q_PROPERTY(QRect Frame MEMBER Frame)
    Q_PROPERTY(QRectF Bounds MEMBER Bounds)
    Q_PROPERTY(QDateTime Stamp MEMBER Stamp)
    Q_PROPERTY(TInner Inner MEMBER Inner)
    Q_PROPERTY(TSection* Section READ Section)
    Q_PROPERTY(TInner* Optional READ Optional WRITE SetOptional)
    Q_PROPERTY(QList<int> Numbers MEMBER Numbers)
    Q_PROPERTY(QStringList Names MEMBER Names)
    Q_PROPERTY(QList<TBean> Beans MEMBER Beans)
    Q_PROPERTY(QString Renamed MEMBER Renamed)
    Q_PROPERTY(QString Secret MEMBER Secret)
    Q_PROPERTY(int Derived READ Derived)

public:
    enum class TMode { McWireframe, McSketch, McSolid };
    Q_ENUM(TMode)
    enum TStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
    Q_DECLARE_FLAGS(TStyles, TStyle)
    Q_FLAG(TStyles)

    bool Flag = true;
    int Count = 7;
    qint64 Big = 0;
    quint32 Colour = 0xFF000000;
    double Ratio = 0.5;
    float Scale = 1;
    QString Title = QStringLiteral("title");
    QChar Letter = QLatin1Char('a');
    TMode Mode = TMode::McWireframe;
    TStyles Styles = fsBold;
    SerialTestEnums::TShellOS Shell = SerialTestEnums::TShellOS::SoIOS;
    QPoint Origin;
    QPointF Anchor;
    QSize Extent = QSize(100, 100);
    QRect Frame;
    QRectF Bounds;
    QDateTime Stamp;
    TInner Inner;
    QList<int> Numbers = {1, 2};
    QStringList Names;
    QList<TBean> Beans;
    QString Renamed;
    QString Secret = QStringLiteral("secret");

    // The section is created with the object and the property has no WRITE, so the property system
    // cannot swap it. Values have to be put into the existing section through this pointer.
    TSection* Section() const { return FSection.get(); }
    // Null until SetOptional has stored an object, so check it before use.
    TInner* Optional() const { return FOptional.get(); }
    // Takes ownership and deletes the object held before; null just clears it. The value must come
    // from new and must not be the pointer already held, which reset would delete.
    void SetOptional(TInner* value) { FOptional.reset(value); }
    // Computed on each call and without a setter: the default Count of 7 gives 14, the filled -42
    // gives -84.
    int Derived() const { return Count * 2; }

private:
    // The unique_ptr members make the class movable but not copyable, which is why the helpers
    // take it by reference.
    std::unique_ptr<TSection> FSection = std::make_unique<TSection>();
    std::unique_ptr<TInner> FOptional;
};
// Without these operators fsBold | fsUnderline would be a plain int, which cannot be assigned to
// TStyles.
Q_DECLARE_OPERATORS_FOR_FLAGS(TAllKinds::TStyles)

struct TSmall {
    Q_GADGET
    Q_PROPERTY(bool IsShowGrid MEMBER IsShowGrid)
    Q_PROPERTY(QString Version MEMBER Version)
public:
    bool IsShowGrid = true;
    QString Version = QStringLiteral("1.0");
};

// Own members come before inherited ones.
struct TDerivedSmall : TSmall {
    // The value of kxAttribute is empty, so the attribute goes by the member's own name: Id="A1"
    // on the element of the object.
    Q_GADGET
    Q_CLASSINFO("kxAttribute:Id", "")
    Q_PROPERTY(QString Id MEMBER Id)
public:
    QString Id = QStringLiteral("A1");
};

// Types that cannot be mapped or written.
struct TRootOnMember {
    // In TAllKinds kxRoot stands alone and names the whole class; here it is tied to a single
    // member.
    Q_GADGET
    Q_CLASSINFO("kxRoot:Name", "name")
    Q_PROPERTY(QString Name MEMBER Name)
public:
    QString Name;
};

// An attribute holds one piece of text, while Items is a sequence of values.
struct TAttributeOnList {
    Q_GADGET
    Q_CLASSINFO("kxAttribute:Items", "")
    Q_PROPERTY(QList<int> Items MEMBER Items)
public:
    QList<int> Items;
};

// Before is declared ahead of Any, so a walk in property order meets a supported member first and
// the QVariant after it.
struct TUnsupportedMember {
    Q_GADGET
    Q_PROPERTY(int Before MEMBER Before)
    Q_PROPERTY(QVariant Any MEMBER Any)
public:
    int Before = 1;
    QVariant Any;
};

// The cycle lies in the property types alone. Next returns null, so walking an instance ends at
// once, whereas following the declared types would come back here without end.
struct TRecursive {
    Q_GADGET
    Q_PROPERTY(TRecursive* Next READ Next)
public:
    TRecursive* Next() const { return nullptr; }
};

// Reflection helpers.
// A container that Qt does not know as a sequence.
class TBeanList : public QList<TBean> {
};

struct TFactoryMade {
    Q_GADGET
    Q_PROPERTY(int Origin MEMBER Origin)
public:
    int Origin = 0;
};

// ---- helpers ----

#include "common/QtPrinters.h"

// E cannot be deduced and must be named by the caller. Exceptions of other types pass through, and
// an action that returns normally yields the marker text, so a missing throw shows up as a failed
// comparison.
template <class E, class F>
inline QString ErrorOf(F&& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Uses fixed values, so two objects filled by it compare equal. ExpectSameAsFilled relies on that.
inline void FillAllKinds(TAllKinds& v)
{
    v.Flag = false;
    v.Count = -42;
    // This is 2^53 + 1, the first positive integer a double cannot hold. A detour through double
    // would bring back 9007199254740992.
    v.Big = 9007199254740993LL;
    v.Colour = 0xFF41C7D6;
    v.Ratio = 1.5;
    // A float only comes close to one tenth, and the comparison is exact, so the written text
    // needs enough digits to yield the same float again.
    v.Scale = 0.1f;
    // The literal is split because a \x escape takes in every hex digit that follows, and the "e"
    // would join \x9F.
    v.Title = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e/\"x\"");
    v.Letter = QLatin1Char('Z');
    v.Mode = TAllKinds::TMode::McSketch;
    // Two separate bits, 1 | 4 = 5, so the value matches no single enumerator.
    v.Styles = TAllKinds::fsBold | TAllKinds::fsUnderline;
    v.Shell = SerialTestEnums::TShellOS::SoAndroid;
    v.Origin = QPoint(-3, 4);
    v.Anchor = QPointF(0.5, 2.25);
    v.Extent = QSize(100, 100);
    v.Frame = QRect(1, 2, 30, 40);
    v.Bounds = QRectF(0.5, 1, 2, 3);
    v.Stamp = QDateTime(QDate(2024, 1, 2), QTime(6, 0), Qt::LocalTime);
    v.Inner = TInner{9, QStringLiteral("deep")};
    v.Section()->IsOn = false;
    v.Section()->Color = 0x80FFFFFF;
    v.SetOptional(new TInner{5, QStringLiteral("opt")});
    v.Numbers = {3, 1, 2};
    v.Names = {QStringLiteral("a"), QStringLiteral("b")};
    v.Beans = {TBean{QStringLiteral("k1"), QStringLiteral("v1")}, TBean{QStringLiteral("k2"), QStringLiteral("v2")}};
    v.Renamed = QStringLiteral("r");
    // Differs from the default on purpose: an object read back must still hold "secret", which
    // shows that this text did not travel.
    v.Secret = QStringLiteral("changed");
}

// Every member of an object filled by FillAllKinds came back.
inline void ExpectSameAsFilled(const TAllKinds& r)
{
    // The expected values come from FillAllKinds and are not repeated here. A new member needs a
    // line in both functions.
    TAllKinds f;
    FillAllKinds(f);
    EXPECT_EQ(r.Flag, f.Flag);
    EXPECT_EQ(r.Count, f.Count);
    EXPECT_EQ(r.Big, f.Big);
    EXPECT_EQ(r.Colour, f.Colour);
    EXPECT_EQ(r.Ratio, f.Ratio);
    EXPECT_EQ(r.Scale, f.Scale);
    EXPECT_EQ(r.Title, f.Title);
    EXPECT_EQ(r.Letter, f.Letter);
    EXPECT_EQ(r.Mode, f.Mode);
    EXPECT_EQ(r.Styles, f.Styles);
    EXPECT_EQ(r.Shell, f.Shell);
    EXPECT_EQ(r.Origin, f.Origin);
    EXPECT_EQ(r.Anchor, f.Anchor);
    EXPECT_EQ(r.Extent, f.Extent);
    EXPECT_EQ(r.Frame, f.Frame);
    EXPECT_EQ(r.Bounds, f.Bounds);
    EXPECT_EQ(r.Stamp, f.Stamp);
    EXPECT_EQ(r.Inner, f.Inner);
    EXPECT_EQ(r.Section()->IsOn, f.Section()->IsOn);
    EXPECT_EQ(r.Section()->Color, f.Section()->Color);
    // Stops before the null pointer would be dereferenced below. ASSERT leaves only this helper;
    // the calling test runs on.
    ASSERT_NE(r.Optional(), nullptr);
    EXPECT_EQ(*r.Optional(), *f.Optional());
    EXPECT_EQ(r.Numbers, f.Numbers);
    EXPECT_EQ(r.Names, f.Names);
    EXPECT_EQ(r.Beans, f.Beans);
    EXPECT_EQ(r.Renamed, f.Renamed);
    EXPECT_EQ(r.Secret, QStringLiteral("secret")) << "an ignored member is never read";
}

