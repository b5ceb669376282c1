/*
 * Checks listing, reading and writing of properties by name on Q_GADGET classes, mostly through
 * references to a base class, so that the class of the object decides and not that of the
 * reference. The small class trees supply inherited, read-only, enumerated and hidden properties.
 * Tables of cases feed them to the lookup functions, and ReadBack turns the results into text for
 * comparison. Because the classes are declared in this source and not in a header, moc's output
 * for it is included at the end.
 */
#include <gtest/gtest.h>

#include "platform/rtl/TPublished.h"

#include <QMetaEnum>
#include <stdexcept>

using namespace Rtl;

namespace PublishedTest {

using TAlphaColor = quint32;

// A plain root, as the control tree's base is: no published properties.
class TRoot {
public:
    virtual ~TRoot() = default;
    int RootOnly = 0;
};

// The first class in its tree with published properties. Its own macro pair gives it a
// meta-object, and a reference to it is enough to reach the properties of a TShape.
class TBaseShape : public TRoot {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(bool IsShow READ IsShow WRITE SetIsShow)
public:
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    float Width() const { return FWidth; }
    // Virtual so that a write by property name, which calls the setter declared here, still ends
    // in the override of a derived class.
    virtual void SetWidth(float v) { FWidth = v; }
    bool IsShow() const { return FIsShow; }
    void SetIsShow(bool v)
    {
        // Throws before the field changes, so a failed write must leave the old value readable.
        if (FThrowOnShow)
            throw std::runtime_error("setter failed");
        FIsShow = v;
    }
    bool FThrowOnShow = false;

private:
    QString FCaption;
    float FWidth = 0;
    bool FIsShow = true;
};

// Has no Q_GADGET of its own: its subclass still chains to TBaseShape.
class TMiddle : public TBaseShape {};

// Adds properties below a class without a meta-object of its own. Listing them must still give the
// three of TBaseShape first, then the four declared here.
class TShape : public TMiddle {
    Q_GADGET
    PLV_PUBLISHED
public:
    enum class TLinkEvent { AtClick, AtRightClick, AtDoubleClick };
    // Registers the enumerator names with the meta-object. Without this, values could not be
    // turned into names such as "AtRightClick" or back.
    Q_ENUM(TLinkEvent)
    enum TBorderMode { bmLeft = 1, bmTop = 2, bmRight = 4, bmBottom = 8 };
    // The enumerators are single bits, so a set is their sum: bmLeft with bmBottom is 1 + 8 = 9.
    // Q_FLAG registers the set type, which makes conversion to and from several names possible.
    Q_DECLARE_FLAGS(TBorderModes, TBorderMode)
    Q_FLAG(TBorderModes)

private:
    // moc reads these declarations whatever the access section, so they work from a private one;
    // the accessors they name are public. Ratio has no WRITE part and therefore refuses a write.
    Q_PROPERTY(TLinkEvent LinkEvent READ LinkEvent WRITE SetLinkEvent)
    Q_PROPERTY(TBorderModes BorderMode READ BorderMode WRITE SetBorderMode)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(double Ratio READ Ratio)

public:
    TLinkEvent LinkEvent() const { return FLinkEvent; }
    void SetLinkEvent(TLinkEvent v) { FLinkEvent = v; }
    TBorderModes BorderMode() const { return FBorderMode; }
    void SetBorderMode(TBorderModes v) { FBorderMode = v; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor v) { FColor = v; }
    // A constant that has no exact binary form, so its text "0.1" shows that reading does not
    // expose the rounding error.
    double Ratio() const { return 0.1; }
    // Kinds keep their width a whole number.
    void SetWidth(float v) override { TBaseShape::SetWidth(std::round(v)); }

private:
    TLinkEvent FLinkEvent = TLinkEvent::AtClick;
    TBorderModes FBorderMode;
    TAlphaColor FColor = 0;
};

// A base that declares a property once for the kinds below it, and three
// kinds: one shows it, one does not, one inherits it from the one that does.
class TLookBase : public TRoot {
    // Caption is published by the kinds below without further steps. BorderColor is marked
    // DESIGNABLE false and stays out of the lookups, even for this class itself, until a kind is
    // registered as showing it.
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor DESIGNABLE false)
public:
    // Holds nothing: the tests use only the name of this property, as the one that TLookHidden
    // still lists.
    QString Caption() const { return {}; }
    void SetCaption(const QString&) {}
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor v) { FBorderColor = v; }

private:
    // Starts at 7 rather than 0, so that a value really read differs from a default, and a refused
    // write can be recognised by the 7 that remains.
    TAlphaColor FBorderColor = 7;
};

class TLookShown : public TLookBase {
    Q_GADGET
    PLV_PUBLISHED
};

class TLookHidden : public TLookBase {
    Q_GADGET
    PLV_PUBLISHED
};

class TLookShownBelow : public TLookShown {
    Q_GADGET
    PLV_PUBLISHED
};

} // namespace PublishedTest

Q_DECLARE_OPERATORS_FOR_FLAGS(PublishedTest::TShape::TBorderModes)

using PublishedTest::TBaseShape;
using PublishedTest::TShape;

namespace {

// A property as the tests compare it: enumerations and sets by name,
// Booleans as "True"/"False", nothing for no such property.
template <class T>
QString ReadBack(const T& object, const QString& name)
{
    // An unknown name gives an invalid variant, which is not of type Bool and so becomes an empty
    // string below. Booleans need the extra step because AsNames leaves them as Booleans, whose
    // own text would be "true" in lower case.
    const QVariant value = ReadProperty(object, name, TValueNames::AsNames);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace

TEST(TPublished, NamesListBaseFirstInDeclarationOrderThroughABasePointer)
{
    TShape shape;
    const TBaseShape& base = shape;
    // The order is part of the check: base properties come first, then those of TShape as
    // declared, although the object is passed as a TBaseShape.
    const QStringList expected{"Caption", "Width", "IsShow", "LinkEvent", "BorderMode", "Color", "Ratio"};
    EXPECT_EQ(PublishedPropertyNames(base), expected);
    EXPECT_EQ(PublishedPropertyNames(TBaseShape()), (QStringList{"Caption", "Width", "IsShow"}));
    EXPECT_TRUE(HasPublishedProperty(base, "linkevent"));
    EXPECT_FALSE(HasPublishedProperty(base, "RootOnly"));
}

// Names stored by hand may differ in case; asking a class and then another
// must not answer from the first one's names.
TEST(TPublished, NamesMatchInAnyCaseForTheClassAsked)
{
    const TShape shape;
    const TBaseShape plain;
    struct TCase {
        const TBaseShape& Object;
        QString Name;
        bool Has;
    };
    // The two classes alternate so that names remembered for one cannot answer for the other. The
    // last rows try an accented letter that does not fold to "e", a name of 100 letters, and
    // "Width" followed by a null character, which must count as part of the name instead of ending
    // it.
    const TCase cases[] = {
        {shape, "LinkEvent", true},
        {shape, "LINKEVENT", true},
        {plain, "linkevent", false}, // the base class has no such property
        {plain, "isSHOW", true},
        {shape, QString::fromUtf8("Lin\u212AEvent"), true}, // the Kelvin sign folds to "k"
        {shape, QString::fromUtf8("Link\u00C9vent"), false},
        {shape, QString(100, QLatin1Char('W')), false},
        {shape, QStringLiteral("Width") + QChar(u'\0'), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HasPublishedProperty(c.Object, c.Name), c.Has) << c.Name.toStdString();
    EXPECT_EQ(ReadBack(shape, "ratio"), "0.1");
}

TEST(TPublished, TypeNamesAreTheDeclaredOnes)
{
    TShape shape;
    const TBaseShape& base = shape;
    EXPECT_EQ(PropertyTypeName(base, "Width"), "float");
    EXPECT_EQ(PropertyTypeName(base, "Caption"), "QString");
    EXPECT_EQ(PropertyTypeName(base, "Color"), "TAlphaColor"); // an alias keeps its own name
    EXPECT_EQ(PropertyTypeName(base, "LinkEvent"), "TLinkEvent");
    EXPECT_EQ(PropertyTypeName(base, "BorderMode"), "TBorderModes");
    EXPECT_EQ(PropertyTypeName(base, "Nothing"), "");
}

TEST(TPublished, ReadingGivesValuesOrNames)
{
    TShape shape;
    shape.SetLinkEvent(TShape::TLinkEvent::AtDoubleClick);
    shape.SetBorderMode(TShape::bmLeft | TShape::bmBottom);
    shape.SetWidth(12);
    shape.SetCaption("Hello");
    const TBaseShape& base = shape;

    // Without AsNames the variant holds the enumeration value itself, not its name or a string.
    EXPECT_EQ(ReadProperty(base, "LinkEvent").value<TShape::TLinkEvent>(), TShape::TLinkEvent::AtDoubleClick);
    EXPECT_EQ(ReadProperty(base, "LinkEvent", TValueNames::AsNames), QVariant(QString("AtDoubleClick")));
    EXPECT_EQ(ReadProperty(base, "BorderMode", TValueNames::AsNames), QVariant(QString("[bmLeft,bmBottom]")));
    EXPECT_EQ(ReadProperty(base, "IsShow", TValueNames::AsNames), QVariant(true)); // Booleans stay Booleans
    EXPECT_FALSE(ReadProperty(base, "Missing").isValid());

    struct TCase {
        const char* Name;
        QString Text;
    };
    // Clears the set so that the table covers the empty one, which reads as "[]" and not as an
    // empty string; empty text is what a missing property gives.
    shape.SetBorderMode({});
    for (const TCase& c : {TCase{"Caption", "Hello"}, TCase{"Width", "12"}, TCase{"IsShow", "True"},
                           TCase{"LinkEvent", "AtDoubleClick"}, TCase{"BorderMode", "[]"}, TCase{"Ratio", "0.1"},
                           TCase{"Missing", ""}})
        EXPECT_EQ(ReadBack(base, c.Name), c.Text) << c.Name;
    shape.SetWidth(2.5f); // the override rounds half away from zero
    EXPECT_EQ(ReadBack(base, "Width"), "3");
}

TEST(TPublished, WritingConvertsAndReportsFailureWithoutThrowing)
{
    struct TCase {
        const char* Name;
        QVariant Value;
        bool Ok;
        QString TextAfter; // the property read back as text
    };
    // A failed row expects the value of a fresh object: 0 for Width, AtClick for LinkEvent, "[]"
    // for BorderMode. Text must convert as a whole, so "4,5" fails and one unknown name spoils a
    // set. Numbers must match an enumerator: 2 is AtDoubleClick, 7 is none. The Color text
    // 4294901760 fits an unsigned 32-bit value but not a signed one.
    const TCase cases[] = {
        {"Caption", QString("Abc"), true, "Abc"},
        {"Width", QString("41.6"), true, "42"}, // the derived class's virtual setter runs
        {"Width", 7, true, "7"},
        {"Width", QString("4,5"), false, "0"},
        {"IsShow", QString("false"), true, "False"},
        {"IsShow", QString("maybe"), false, "True"},
        {"LinkEvent", QString("AtRightClick"), true, "AtRightClick"},
        {"LinkEvent", QString("atdoubleclick"), true, "AtDoubleClick"},
        {"LinkEvent", QString("AtNothing"), false, "AtClick"},
        {"LinkEvent", 2, true, "AtDoubleClick"},
        {"LinkEvent", 7, false, "AtClick"},
        {"BorderMode", QString("[bmTop,bmRight]"), true, "[bmTop,bmRight]"},
        {"BorderMode", QString("bmLeft|bmBottom"), true, "[bmLeft,bmBottom]"},
        {"BorderMode", QString("[bmLeft,bmNowhere]"), false, "[]"},
        {"Color", QString("4294901760"), true, "4294901760"},
        {"Ratio", 0.5, false, "0.1"}, // read-only
        {"Missing", 1, false, ""},
        {"Caption", QVariant(), false, ""},
    };
    for (const TCase& c : cases) {
        // A new object for each row keeps an earlier write from hiding a failed one.
        TShape shape;
        TBaseShape& base = shape;
        EXPECT_EQ(WriteProperty(base, c.Name, c.Value), c.Ok) << c.Name << " " << c.Value.toString().toStdString();
        EXPECT_EQ(ReadBack(base, c.Name), c.TextAfter) << c.Name << " " << c.Value.toString().toStdString();
    }

    TShape shape;
    // The setter now raises. The write must turn that into false, and the property keeps its
    // initial true.
    shape.FThrowOnShow = true;
    EXPECT_FALSE(WritePropertyText(shape, "IsShow", "False"));
    EXPECT_TRUE(shape.IsShow());
}

TEST(TPublished, EnumTextHelpersRoundTripSets)
{
    const QMetaEnum modes = QMetaEnum::fromType<TShape::TBorderModes>();
    // Starts at a value no set has, so the check for 3 (bmLeft 1 + bmTop 2) proves that the helper
    // stored a result. Parsing "[]" later has to replace that 3 with 0.
    qint64 value = -1;
    EXPECT_TRUE(EnumValueFromText(modes, " [ bmLeft , bmTop ] ", value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(EnumValueText(modes, 15), "[bmLeft,bmTop,bmRight,bmBottom]");
    EXPECT_TRUE(EnumValueFromText(modes, "[]", value));
    EXPECT_EQ(value, 0);
}

// What a base declares for its kinds is a property only of the kinds that
// show it: every lookup, in any letter case, agrees, and showing it later
// renews what was looked up before.
TEST(TPublished, ABasePropertyIsPublishedOnlyByTheKindsThatShowIt)
{
    using namespace PublishedTest;
    // Both objects exist before the property is shown, and the first lookup is made before it too.
    // An answer remembered from then would fail the checks below.
    TLookHidden hidden;
    TLookShownBelow below;
    const QString name = QStringLiteral("BorderColor");
    EXPECT_FALSE(HasPublishedProperty(below, name)) << "not shown yet";

    // Names a class, not an object: TLookShownBelow inherits the setting from TLookShown, while
    // the sibling TLookHidden is unaffected.
    ShowInheritedProperties(TLookShown::staticMetaObject, {name});
    // Runs the same five lookups on both objects through the common base pointer, so that they
    // cannot disagree about whether the property exists.
    for (const TLookBase* look : {static_cast<const TLookBase*>(&below), static_cast<const TLookBase*>(&hidden)}) {
        const bool shown = look == &below;
        SCOPED_TRACE(look->metaObject()->className());
        EXPECT_EQ(shown, PublishedPropertyNames(*look).contains(name));
        EXPECT_EQ(shown, HasPublishedProperty(*look, "bordercolor"));
        EXPECT_EQ(shown, !PropertyTypeName(*look, name).isEmpty());
        EXPECT_EQ(shown, ReadProperty(*look, name).isValid());
        EXPECT_EQ(shown, PublishedPropertyIndex(*look->metaObject(), name) >= 0);
    }
    EXPECT_EQ(ReadBack(below, name), "7");
    EXPECT_TRUE(WriteProperty(below, name, 9));
    EXPECT_EQ(below.BorderColor(), 9u);
    // A hidden property refuses the write although its setter exists, and the field keeps its 7.
    EXPECT_FALSE(WriteProperty(hidden, name, 9));
    EXPECT_EQ(hidden.BorderColor(), 7u);
    EXPECT_EQ(PublishedPropertyNames(hidden), QStringList{"Caption"});
    EXPECT_FALSE(HasPublishedProperty(TLookBase(), name));
}

#include "TPublishedTest.moc"
