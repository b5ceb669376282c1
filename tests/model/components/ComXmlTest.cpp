/*
 * Checks how a component's properties, states and leftover XML travel between the component and
 * its pugixml element. The upper layer calls XmlNode, ComXMLToProperty and SetXmlNode on a test
 * component, often reading the result into a second one. The lower layer drives TVellComXmlReader,
 * the bag that answers single values from an element or, where the element leaves one out, from
 * the kind's default text. Tests that need their own defaults install a TVellComDefaultDataMaps
 * through a scope object. Parsed elements live in one document of the fixture, so parsing again
 * discards the nodes handed out before.
 */
#include "ComTestKinds.h"
#include "KindTestSupport.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "base/core/NumberText.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellComDefaultData.h"
#include "model/components/core/UVellComStateXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace ComTest;
using KindTest::Child;
using KindTest::ChildNames;

namespace {

using TEntry = TVellComDefaultDataMaps::TEntry;

// Marks an absent attribute with "<missing>", because a null pugixml attribute has an empty value
// and would look the same as one stored as "".
QString Attr(pugi::xml_node node, const char* name)
{
    const pugi::xml_attribute attr = node.attribute(name);
    return attr ? QString::fromUtf8(attr.value()) : QStringLiteral("<missing>");
}

// Prints the element raw, without indentation or added line breaks, so that whole elements can be
// compared as one string. A null node prints nothing, which means two missing elements compare
// equal.
std::string Text(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Keeps the message of each event it is given, in order of arrival, so that a test can count the
// lines a read produced and look for names in them.
class TXmlLogAppender : public TAppender {
public:
    QStringList Lines;

protected:
    void DoAppend(const TLoggingEvent& event) override { Lines << event.Msg(); }
};

class ComXmlTest : public ::testing::Test {
protected:
    // A fresh component of the same kind that reads the element.
    TTestKind* ReadBack(pugi::xml_node element)
    {
        // The copy starts with its own ID and its kind's defaults, so any other value a test finds
        // in it must have come from the element.
        auto* copy = NewCom<TTestKind>(*root, &layer);
        copy->ComXMLToProperty(element);
        return copy;
    }
    // Nodes returned by an earlier call die here with the old document; a test that needs two
    // elements at once loads the second into a document of its own. A failed parse is reported but
    // does not stop the test.
    pugi::xml_node Parse(const char* xml)
    {
        source.reset();
        EXPECT_TRUE(source.load_string(xml));
        return source.document_element();
    }

    // The order of these members matters: they are initialised from top to bottom, the root takes
    // the address of the layer, and the component needs both. Destruction runs the other way, so
    // the layer outlives the root.
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
    pugi::xml_document source;
};

TEST_F(ComXmlTest, ADefaultComponentWritesOnlyItsAttributes)
{
    // Halves show the rounding of the written geometry, which goes to the even neighbour: 10.5
    // becomes 10 and 11.5 becomes 12, just as 60.5 becomes 60 and 41.5 becomes 42.
    com->SetPoisition(10.5f, 11.5f);
    com->SetSize(QSizeF(60.5, 41.5));
    com->SetZOrder(3);
    const pugi::xml_node node = com->XmlNode();
    EXPECT_STREQ(node.name(), "control");
    // The self-closing form proves that no child was written: all other properties still hold
    // their default values. The comparison also fixes the order of the attributes.
    EXPECT_EQ(Text(node), QString("<control controlID=\"%1\" controlTypeID=\"TestKind\" x=\"10\" y=\"12\" w=\"60\" "
                                  "h=\"42\" zOrder=\"3\"/>")
                              .arg(com->ID())
                              .toStdString());
    // The repeat id is absent from the text above and appears as an attribute once it is set.
    com->SetRepeatID("R1");
    EXPECT_EQ(Attr(com->XmlNode(), "repeatID"), "R1");
}

// A page file may hold any shadow distance: the area a picture of the
// component covers stays within reach of the page whatever the file says.
TEST_F(ComXmlTest, AShadowReadFromAFileStaysWithinReach)
{
    for (const char* offset : {"1e30", "-1e30", "nan"}) {
        const std::string xml = std::string("<control controlID=\"c1\" controlTypeID=\"TestKind\" x=\"0\" y=\"0\" "
                                            "w=\"60\" h=\"40\"><UseShadowEffect>True</UseShadowEffect><ShadowOffset>") +
                                offset + "</ShadowOffset></control>";
        com->ComXMLToProperty(Parse(xml.c_str()));
        // With the shadow off, the area would not depend on the offset, and the checks below would
        // prove nothing.
        ASSERT_TRUE(com->UseShadowEffect()) << offset;
        const QRectF area = com->GetBoundWithShadow();
        // The size check alone is not enough: std::max(width, NaN) returns the width, so a height
        // that is not a number would slip through it.
        EXPECT_TRUE(std::isfinite(area.width()) && std::isfinite(area.height())) << offset;
        EXPECT_LT(std::max(area.width(), area.height()), 2100) << offset;
    }
}

TEST_F(ComXmlTest, ValuesAreWrittenInTheirStoredTextForms)
{
    // Rotation and shadow ranges come only from a page file.
    com->ComXMLToProperty(Parse("<control controlID=\"c1\" controlTypeID=\"TestKind\"><rotation>45.5</rotation>"
                                "<ShadowOffset>4</ShadowOffset><ShadowAngle>90</ShadowAngle>"
                                "<ShadowBlur>0.3</ShadowBlur></control>"));
    // The setters come after the read because a value left out of an element reads as its default,
    // so a later read could undo them.
    com->SetIsShow(false);
    com->SetCaption("a b<c>");
    com->SetIsLocked(true, false);
    com->SetSizeLocked(true);
    com->SetColor(0xFFFF0000);
    com->SetBorderColor(0x00000000);
    com->SetBorderVisible(false);
    com->SetIsAutoSize(true);
    com->SetStatus(TVellComStatus2::MsDisabled);
    const TRange opacity(0.1f, 0, 1, 0.1f);
    com->SetAlpha(&opacity);
    com->SetIsCommentCom(true);
    com->SetCanMove(false);
    com->SetAlias(QString::fromUtf8("Ä/1"));
    com->SetExternalURL("http://x.org/?a=1&b=2");
    com->SetRemarkText("note");
    com->SetShowVerticalScrollBar(true);
    // Scroll progress is cut to a whole number, not rounded: 37.9 is written as 37, and the -2.5
    // below as -2.
    const TRange progress(37.9f, 0, 100, 10);
    com->SetVScrollProgress(&progress);
    com->SetShowHorizontalScrollBar(true);
    const TRange hProgress(-2.5f, 0, 100, 10);
    com->SetHScrollProgress(&hProgress);
    com->SetUseShadowEffect(true);
    com->SetShadowColor(0x80112233);

    const pugi::xml_node node = com->XmlNode();
    // Colours are written as unsigned decimals, so 0xFFFF0000 gives 4294901760. Caption, alias and
    // URL are percent-encoded from their UTF-8 bytes with a space as +, so "Ä/1" gives %C3%84%2F1.
    // A float shows up to 15 significant digits, which is why 0.1f appears as 0.100000001490116.
    const std::pair<const char*, const char*> expected[] = {
        {"isShow", "False"},
        {"caption", "a+b%3Cc%3E"},
        {"locked", "True"},
        {"sizeLocked", "True"},
        {"color", "4294901760"},
        {"borderColor", "0"},
        {"borderVisible", "False"},
        {"isAutoSize", "True"},
        {"status", "MsDisabled"},
        {"opacity", "0.100000001490116"},
        {"isCommentCom", "True"},
        {"canMove", "False"},
        {"alias", "%C3%84%2F1"},
        {"rotation", "45.5"},
        {"externalURL", "http%3A%2F%2Fx.org%2F%3Fa%3D1%26b%3D2"},
        {"remarkText", "note"},
        {"verticalScrollbarShow", "True"},
        {"verticalScrollbarProgress", "37"},
        {"horizontalScrollbarShow", "True"},
        {"horizontalScrollbarProgress", "-2"},
        {"UseShadowEffect", "True"},
        {"ShadowColor", "2148606515"},
        {"ShadowOffset", "4"},
        {"ShadowAngle", "90"},
        {"ShadowBlur", "0.300000011920929"},
    };
    // The names are collected in table order, so the table also fixes the order of the children. A
    // new property has to be entered at the place where it is written.
    QStringList order;
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(Child(node, name), QString::fromUtf8(text)) << name;
        order << name;
    }
    // Comparing the complete list catches a child that should not have been written, which the
    // lookups by name above would miss.
    EXPECT_EQ(ChildNames(node), order);
}

TEST_F(ComXmlTest, AValueBackAtItsDefaultDisappears)
{
    // White, 0xFFFFFFFF, is this kind's default colour. Red is written first, so the later absence
    // shows that XmlNode follows the present value and does not carry over the child it wrote
    // before.
    com->SetColor(0xFFFF0000);
    EXPECT_EQ(Child(com->XmlNode(), "color"), "4294901760");
    com->SetColor(0xFFFFFFFF);
    EXPECT_TRUE(ChildNames(com->XmlNode()).isEmpty());
    // A caption equal to the display name is not stored either.
    com->SetCaption("Test kind");
    EXPECT_TRUE(ChildNames(com->XmlNode()).isEmpty());
}

TEST_F(ComXmlTest, ReadingRestoresWhatWasWritten)
{
    // The rotation is brought in by a read, and that read comes first so that the setters below
    // have the last word on their values.
    com->ComXMLToProperty(Parse("<control controlID=\"c1\" controlTypeID=\"TestKind\"><rotation>-30</rotation></control>"));
    com->SetPoisition(12, 34);
    com->SetSize(QSizeF(150, 70));
    com->SetZOrder(2);
    com->SetRepeatID("REP");
    com->SetCaption("My caption & more");
    com->SetColor(0x80FF00FF);
    com->SetStatus(TVellComStatus2::MsDisabled);
    const TRange opacity(0.25f, 0, 1, 0.1f);
    com->SetAlpha(&opacity);
    com->SetAlias("alias one");
    com->SetRemarkText("remark");
    com->SetSizeLocked(true);
    com->SetUseShadowEffect(true);

    // The values set above differ from the defaults, so a property that was lost in writing or
    // reading would show up in the copy as its default.
    TTestKind* copy = ReadBack(com->XmlNode());
    EXPECT_EQ(copy->Position(), QPointF(12, 34));
    EXPECT_EQ(copy->Size(), QSizeF(150, 70));
    EXPECT_EQ(copy->ZOrder(), 2);
    EXPECT_EQ(copy->RepeatID(), "REP");
    EXPECT_EQ(copy->Caption(), "My caption & more");
    EXPECT_EQ(copy->Color(), 0x80FF00FFu);
    EXPECT_EQ(copy->Status(), TVellComStatus2::MsDisabled);
    EXPECT_FLOAT_EQ(float(copy->Opacity()), 0.25f);
    EXPECT_FLOAT_EQ(copy->RotateAngle(), -30);
    // The element holds just the number -30. The lower limit of -360 is not stored in it and has
    // to be supplied by the reading.
    EXPECT_EQ(copy->Rotation().Min(), -360);
    EXPECT_EQ(copy->Alias(), "alias one");
    EXPECT_EQ(copy->RemarkText(), "remark");
    EXPECT_TRUE(copy->SizeLocked());
    // A locked size must leave the copy with an empty set of size modes.
    EXPECT_TRUE(copy->SizeModes().IsEmpty());
    EXPECT_TRUE(copy->UseShadowEffect());
    // Visibility and border were not touched, so the element leaves them out and the copy has to
    // arrive at True through the defaults.
    EXPECT_TRUE(copy->IsShow());
    EXPECT_TRUE(copy->BorderVisible());
    // Writing the copy again must give the same text. The two components have different IDs, so
    // the original's ID is exchanged for the copy's before comparing.
    EXPECT_EQ(Text(copy->XmlNode()),
              QString::fromStdString(Text(com->XmlNode())).replace(com->ID(), copy->ID()).toStdString());
}

TEST_F(ComXmlTest, StatesKeepTheirValueTypes)
{
    struct Case {
        const char* prop;
        QVariant value;
        const char* text;
        int varType;
    };
    // The varType follows the type of the value: int gives 3, float 4, bool 11, a 64-bit or
    // unsigned 32-bit integer 20, and text 256. The text form also depends on the property name:
    // the Caption state stays as "plain <b>", while the Text state is encoded, turning "a&b <%> c"
    // into a%26b+%3C%25%3E+c.
    const Case cases[] = {
        {"Width", QVariant(120), "120", 3},
        {"Alpha", QVariant(0.1f), "0.100000001490116", 4},
        {"IsShow", QVariant(false), "False", 11},
        {"Big", QVariant(qint64(5000000000)), "5000000000", 20},
        {"Color", QVariant(quint32(4294901760u)), "4294901760", 20},
        {"Caption", QVariant(QStringLiteral("plain <b>")), "plain <b>", 256},
        {"Text", QVariant(QStringLiteral("a&b <%> c")), "a%26b+%3C%25%3E+c", 256},
    };
    for (const Case& c : cases) {
        auto state = std::make_unique<TVellComState>(c.prop, StateMouseOver);
        state->SetValue(c.value);
        state->SetIsChecked(true);
        // The list takes over ownership, so the state must be complete before this line; the local
        // pointer is empty afterwards.
        com->States().Add(std::move(state));
    }
    const pugi::xml_node states = com->XmlNode().child("states");
    // States are written in the order they were added, which lets a running index pair each
    // element with its case.
    int i = 0;
    for (pugi::xml_node item : states.children("state")) {
        const Case& c = cases[i++];
        SCOPED_TRACE(c.prop);
        EXPECT_EQ(Attr(item, "propName"), c.prop);
        EXPECT_EQ(Attr(item, "stateType"), "state_mouseOver");
        EXPECT_EQ(Attr(item, "isChecked"), "True");
        EXPECT_EQ(Attr(item, "value"), QString::fromUtf8(c.text));
        EXPECT_EQ(Attr(item, "varType").toInt(), c.varType);
    }
    // The loop checks nothing when too few states were written, or none at all, so the count has
    // to be checked separately.
    EXPECT_EQ(i, int(std::size(cases)));

    TTestKind* copy = ReadBack(com->XmlNode());
    ASSERT_EQ(copy->States().Count(), int(std::size(cases)));
    // The stored varType decides the type on the way back: "120" returns as an int and not as
    // text.
    EXPECT_EQ(copy->States().Item(0)->Value().typeId(), QMetaType::Int);
    EXPECT_EQ(copy->States().Item(2)->Value(), QVariant(false));
    EXPECT_EQ(copy->States().Item(3)->Value(), QVariant(qint64(5000000000)));
    // The encoded Text state is decoded again while reading, so the component holds the plain
    // characters.
    EXPECT_EQ(copy->States().Item(6)->Value().toString(), "a&b <%> c");
    EXPECT_TRUE(copy->States().Item(6)->IsChecked());
}

// A value that cannot be read must not vanish on the next save: the state
// is kept as stored, in its place, and written back unchanged.
TEST_F(ComXmlTest, ABadStateValueIsKeptAndWrittenBackUnchanged)
{
    auto appender = std::make_shared<TXmlLogAppender>();
    // The name is the handle by which the appender is taken off the root logger further down.
    appender->SetName("state-test");
    TLogger::GetInstance()->AddAppender(appender);
    const char* stored = R"(<control controlID="A" controlTypeID="TestKind" x="1" y="2" w="30" h="40">
        <states>
          <state propName="Width" stateType="state_mouseOver" isChecked="True" value="wide" varType="3"/>
          <state propName="Height" stateType="state_mouseOver" isChecked="False" value="50" varType="3"/>
          <state propName="IsShow" stateType="state_mouseDown" isChecked="True" value="maybe" varType="11"/>
        </states>
        <color>4294901760</color>
      </control>)";
    // The text is copied into a string here because the next Parse call discards the document this
    // node belongs to.
    const std::string storedStates = Text(Parse(stored).child("states"));
    TTestKind* copy = ReadBack(Parse(stored));
    // The appender is removed right after the read, before the first assertion that can leave the
    // test, so it does not stay on the shared logger. Its lines remain readable through the local
    // shared pointer.
    TestSupport::RemoveRootLogAppender("state-test");

    // Only Height has a value that fits its type; "wide" is no integer and "maybe" no boolean, so
    // those two do not become states of the component.
    ASSERT_EQ(copy->States().Count(), 1);
    EXPECT_EQ(copy->States().Item(0)->PropName(), "Height");
    EXPECT_FALSE(copy->States().Item(0)->IsChecked());
    EXPECT_TRUE(copy->HasUnreadStates());
    EXPECT_EQ(copy->Color(), 0xFFFF0000u); // the rest of the element is read
    EXPECT_EQ(copy->Size(), QSizeF(30, 40));
    // There is one message for each unreadable state, in stored order, so the first names Width
    // and the second is for IsShow.
    ASSERT_EQ(appender->Lines.size(), 2);
    EXPECT_TRUE(appender->Lines[0].contains("Width")) << appender->Lines[0].toStdString();
    // Height is written from the component and the other two from their kept form, yet the result
    // must match the stored text, including the order Width, Height, IsShow.
    EXPECT_EQ(Text(copy->XmlNode().child("states")), storedStates);

    // A state the component holds again replaces the unreadable one of its
    // name; the other stays.
    auto width = std::make_unique<TVellComState>("Width", StateMouseOver);
    width->SetValue(QVariant(90));
    copy->States().Add(std::move(width));
    QStringList written;
    for (pugi::xml_node item : copy->XmlNode().child("states").children("state"))
        written << Attr(item, "propName") + "=" + Attr(item, "value");
    // The kept Width=wide gives way to the new state, which follows Height because it was added
    // after it. IsShow was stored third and is still third.
    EXPECT_EQ(written, QStringList({"Height=50", "Width=90", "IsShow=maybe"}));

    // Only unreadable states: the element is still written; a clean element
    // read afterwards forgets them.
    TTestKind* onlyBad = ReadBack(Parse(R"(<control controlTypeID="TestKind" w="30" h="40"><states>
        <state propName="Width" stateType="state_mouseOver" isChecked="True" value="wide" varType="3"/></states></control>)"));
    EXPECT_EQ(Attr(onlyBad->XmlNode().child("states").child("state"), "value"), "wide");
    // Reading an element without states must clear the kept ones as well; otherwise they would be
    // written into an element they did not come from.
    onlyBad->ComXMLToProperty(Parse(R"(<control controlTypeID="TestKind" w="30" h="40"/>)"));
    EXPECT_FALSE(onlyBad->HasUnreadStates());
    EXPECT_FALSE(onlyBad->XmlNode().child("states"));
}

TEST_F(ComXmlTest, ATextStateOfAlpha100TakesTheCurrentOpacity)
{
    const TRange opacity(0.3f, 0, 1, 0.1f);
    com->SetAlpha(&opacity);
    // The element repeats the opacity of 0.3 so that reading it does not put the opacity back to
    // its default before the state is looked at.
    com->ComXMLToProperty(Parse(R"(<control controlTypeID="TestKind" w="60" h="60"><opacity>0.3</opacity>
        <states><state propName="Alpha100" stateType="state_mouseOver" value="77" varType="256"/></states></control>)"));
    ASSERT_EQ(com->States().Count(), 1);
    // The stored 77 is ignored, and the state gets the opacity as a percentage: 0.3 times 100 is
    // 30. The tolerance is there because 0.3f is not exactly 0.3.
    EXPECT_NEAR(com->States().Item(0)->Value().toDouble(), 30, 1e-4);
}

TEST_F(ComXmlTest, APresentButEmptyChildReadsAsEmpty)
{
    // Both spellings of an empty element are covered by this text, the self-closing one and the
    // pair of tags, though only the colour is read through the bag.
    const pugi::xml_node element = Parse("<control><color/><status></status></control>");
    TVellComXmlReader bag(QStringLiteral("TestKind"));
    bag.SetComXmlNode(element);
    // Three cases are kept apart: a child that is present but empty gives the empty text, an
    // absent child gives the kind's default text, and a name with neither gives the empty text
    // again.
    EXPECT_EQ(bag.ReadXmlString("color"), "");
    EXPECT_EQ(bag.ReadXmlString("borderColor"), "4284900966");
    EXPECT_EQ(bag.ReadXmlString("noSuchValue"), "");

    // So an empty text can be stored for a value whose default is not empty.
    bag.WriteXmlString("borderColor", "");
    EXPECT_EQ(Child(element, "borderColor"), "");
    EXPECT_EQ(bag.ReadXmlString("borderColor"), "");
    // "True" is the default text of isShow, so this write must leave the element without such a
    // child.
    bag.WriteXmlString("isShow", "True");
    EXPECT_FALSE(element.child("isShow"));

    TTestKind* copy = ReadBack(Parse(R"(<control controlTypeID="TestKind" w="60" h="60"><color/><caption/></control>)"));
    // An empty colour does not fall back to the default white but becomes 0, whereas an empty
    // caption shows the display name of the kind.
    EXPECT_EQ(copy->Color(), 0u);
    EXPECT_EQ(copy->Caption(), "Test kind");
}

TEST_F(ComXmlTest, BagTextForms)
{
    const pugi::xml_node element = Parse("<control/>");
    TVellComXmlReader bag(QStringLiteral("TestKind"));
    bag.SetComXmlNode(element);
    struct Case {
        const char* text;
        bool boolean;
        qint64 integer;
        float number;
    };
    // A boolean is true for "true" in any letter case or for a number other than 0, so "2" and
    // "-1.5" are true and "yes" is false. An integer is not cut out of a longer number: "-1.5" and
    // "1E3" both give 0, although they read as floats. Trailing letters, as in "12x", make the
    // whole text unreadable.
    const Case cases[] = {
        {"True", true, 0, 0},     {"false", false, 0, 0},   {"TRUE", true, 0, 0},  {"0", false, 0, 0},
        {"2", true, 2, 2},        {"-1.5", true, 0, -1.5f}, {"yes", false, 0, 0},  {"12x", false, 0, 0},
        {"1E3", true, 0, 1000},   {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SetXmlChildText(element, "value", QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bag.ReadXmlBoolean("value"), c.boolean);
        EXPECT_EQ(bag.ReadXmlInteger("value"), c.integer);
        EXPECT_EQ(bag.ReadXmlFloat("value"), c.number);

        // A left-out value reads as its kind's default text would.
        const TVellComDefaultDataMaps maps(
                QList<TEntry>{{"ComBase", {}}, {"TestKind", {{"value", QString::fromUtf8(c.text)}}}});
        // The scope puts these defaults in force until the end of the loop pass. It is declared
        // after the maps, so it ends before they are destroyed.
        const TComDefaultDataScope scope(maps);
        // This element is added to the existing document because a call of Parse would discard the
        // one the outer bag is still bound to.
        const pugi::xml_node empty = source.append_child("control");
        TVellComXmlReader leftOut(QStringLiteral("TestKind"));
        leftOut.SetComXmlNode(empty);
        EXPECT_EQ(leftOut.ReadXmlBoolean("value"), c.boolean);
        EXPECT_EQ(leftOut.ReadXmlInteger("value"), c.integer);
        EXPECT_EQ(leftOut.ReadXmlFloat("value"), c.number);
        EXPECT_EQ(leftOut.ReadXmlString("value"), QString::fromUtf8(c.text));
        // An answer taken from the defaults does not count as a read, since the element had no
        // such child.
        EXPECT_FALSE(leftOut.HasRead("value"));
    }
    EXPECT_TRUE(bag.HasRead("value"));
    // Names are compared in full; the beginning of a name that was read is not enough.
    EXPECT_FALSE(bag.HasRead("valu"));
    // None of these names has a default, so all five values are written. A large float gets an
    // exponent with a capital E and no plus sign, and a whole number gets no decimal point.
    bag.WriteXmlFloat("f", 0.5f);
    bag.WriteXmlFloat("g", 1e20f);
    bag.WriteXmlFloat("h", 100);
    bag.WriteXmlInteger("i", -42);
    bag.WriteXmlBoolean("b", true);
    EXPECT_EQ(Child(element, "f"), "0.5");
    EXPECT_EQ(Child(element, "g"), "1.00000002004088E20");
    EXPECT_EQ(Child(element, "h"), "100");
    EXPECT_EQ(Child(element, "i"), "-42");
    EXPECT_EQ(Child(element, "b"), "True");
    // A bag that was not bound to an element refuses to answer, even for a name that has no
    // default.
    TVellComXmlReader unbound(QStringLiteral("TestKind"));
    EXPECT_THROW(unbound.ReadXmlString("x"), EAssertionFailed);
}

// A value the element holds is read from its bytes where it is plain ASCII
// text: each answer must be the one the text readers give for that text.
TEST_F(ComXmlTest, StoredTextsReadAsTheirTextReadersReadThem)
{
    // The list gathers places where a shortcut for ASCII bytes could differ from the text readers:
    // blanks around a number, doubled signs, exponents beyond the range of a double, and the
    // limits of a 64-bit integer with their neighbours one step outside. The literal "\x1C" "1" is
    // split because a hex escape would otherwise take the following 1 as another digit.
    const char* const texts[] = {
        "True", "TRUE", "tRuE", "true ", "False", "1", "0", "-0", "2", " 5", "5 ", "\t1.5\n", "+5", "-5", "+-5", "--5",
        "0x10", "1e3", "1E400", "-1e400", "1e-400", ".5", "5.", "1e", "1,5", "nan", "NaN", "inf", "-Infinity",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809", "007",
        "\x1C" "1", "yes", "",
        // Beyond ASCII: a no-break space, an Arabic-Indic digit, full-width letters, a line separator.
        "\xC2\xA0" "1", "\xD9\xA3", "\xEF\xBD\x94\xEF\xBD\x92\xEF\xBD\x95\xEF\xBD\x85", "2\xE2\x80\xA8",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString asText = QString::fromUtf8(text);
        // Each text is stored once as plain character data and once as a CDATA section, which
        // pugixml keeps as different node types.
        for (const std::string& xml : {"<control><v>" + std::string(text) + "</v></control>",
                                       "<control><v><![CDATA[" + std::string(text) + "]]></v></control>"}) {
            TVellComXmlReader bag(QStringLiteral("TestKind"));
            bag.SetComXmlNode(Parse(xml.c_str()));
            // The second argument is the fallback for a text that cannot be read, here false and 0
            // as in the bag.
            EXPECT_EQ(bag.ReadXmlBoolean("v"), XmlTextToBool(asText, false));
            EXPECT_EQ(bag.ReadXmlInteger("v"), XmlTextToInt64(asText, 0));
            // The expected value is clamped as a double and narrowed to float afterwards, in that
            // order. A NaN on either side would fail this comparison, so "nan" too has to come out
            // as an ordinary number.
            EXPECT_EQ(bag.ReadXmlFloat("v"), float(ClampGeometryValue(TextToFloatDefInvariant(asText, 0))));
            EXPECT_EQ(bag.ReadXmlString("v"), asText);
            // A child counts as read as soon as it has been asked for, even when its text was
            // unusable and the fallback was returned.
            EXPECT_TRUE(bag.HasReadChild(source.document_element().child("v")));
        }
    }
    // A text in pieces is read whole.
    TVellComXmlReader bag(QStringLiteral("TestKind"));
    // The comment leaves two separate text nodes, "1" and "2", and the second value is split
    // between plain text and CDATA. Taking just the first piece would give 1 and "tr".
    bag.SetComXmlNode(Parse("<control><v>1<!-- c -->2</v><b>tr<![CDATA[ue]]></b></control>"));
    EXPECT_EQ(bag.ReadXmlInteger("v"), 12);
    EXPECT_EQ(bag.ReadXmlFloat("v"), 12.0f);
    EXPECT_TRUE(bag.ReadXmlBoolean("b"));
}

// A kind's elements mostly ask for their names in the order the first one
// did, and a bag follows that order instead of looking each name up; an
// element that asks otherwise (a value read only under some condition, a
// part bound apart, another kind with the same code) must still get the
// answers of a table that has followed nothing.
TEST_F(ComXmlTest, LookupsInAnyOrderGetTheAnswersOfTheirKindsTable)
{
    // The kinds share their names but differ in some texts: a is 1 or 9, b is False or True, e is
    // 5 or 6. An order learnt from one kind and wrongly applied to the other would therefore show
    // in the answers. The names f and font have no default.
    const QList<TEntry> table = {{"ComBase", {{"a", "1"}, {"b", "True"}, {"c", "2.5"}, {"d", "text"}}},
                                 {"TestKind", {{"a", "1"}, {"b", "False"}, {"c", "2.5"}, {"d", "text"}, {"e", "5"}}},
                                 {"OtherKind", {{"a", "9"}, {"b", "True"}, {"c", "2.5"}, {"d", "text"}, {"e", "6"}}}};
    // The names as one kind's code spells them, each at one place.
    const TXmlKey names[] = {"a", "b", "c", "d", "e", "f", "font"};
    // Bind moves the bag to the child element "part" and Unbind moves it back to the outer
    // element; neither uses the name of its step.
    enum Op { ReadBool, ReadInt, ReadFloat, ReadText, WriteInt, Bind, Unbind };
    struct Step {
        Op op;
        int name;
    };
    using Script = std::vector<Step>;
    // The usual order, a to f. It is run twice at the start of the list, so that the second run
    // can follow what the first one left behind.
    const Script common = {{ReadInt, 0}, {ReadBool, 1}, {ReadFloat, 2}, {ReadText, 3}, {ReadInt, 4}, {ReadInt, 5}};
    const Script scripts[] = {
        common,
        common,
        {{ReadInt, 0}, {ReadFloat, 2}, {ReadText, 3}, {ReadInt, 4}, {ReadInt, 5}},                      // one left out
        {{ReadInt, 0}, {ReadInt, 6}, {ReadBool, 1}, {ReadInt, 6}, {ReadFloat, 2}, {ReadText, 3}, {ReadInt, 4}}, // one added
        {{ReadInt, 0}, {ReadInt, 4}, {ReadText, 3}, {ReadFloat, 2}, {ReadBool, 1}, {ReadInt, 0}},           // turned round
        {{ReadText, 0}, {Bind, 0}, {ReadText, 6}, {ReadInt, 4}, {Unbind, 0}, {ReadBool, 1}, {ReadText, 3}}, // a part bound apart
        {{Bind, 0}, {ReadText, 6}, {ReadInt, 4}, {Unbind, 0}, {ReadInt, 0}, {ReadInt, 4}},
        {{WriteInt, 0}, {WriteInt, 1}, {WriteInt, 4}, {WriteInt, 5}},
        {{WriteInt, 4}, {WriteInt, 0}, {WriteInt, 5}},
        {{ReadInt, 1}, {WriteInt, 0}, {ReadInt, 0}, {ReadBool, 1}},
    };
    // This one table serves all runs below and keeps what it has learnt across scripts, kinds and
    // both ways of binding.
    const TVellComDefaultDataMaps learning(table);
    // Only c and f are stored on the outer level, so a, b, d and e come from the defaults. The
    // font is found only while the bag is bound to the part.
    const char* const xml = "<control><c>7.5</c><f>3</f><part><font>x</font></part></control>";
    // Elements bound as held are answered from the plan without a walk
    // where they leave a value out: the held answers must be the same.
    for (const bool held : {false, true})
    for (const char* kind : {"TestKind", "OtherKind", "TestKind"}) {
        for (const Script& script : scripts) {
            // The same script on a bag of the table that learns, and on one
            // of a table read afresh, which has nothing to follow.
            auto run = [&](const TVellComDefaultDataMaps& maps) {
                const TComDefaultDataScope scope(maps);
                pugi::xml_document document;
                EXPECT_TRUE(document.load_string(xml));
                const pugi::xml_node element = document.document_element();
                // Each run gets its own document and bag, so nothing but the table can carry
                // anything over from an earlier run.
                TVellComXmlReader bag{QString::fromLatin1(kind)};
                const auto bind = [&bag, held](pugi::xml_node node) {
                    if (held)
                        bag.SetHeldComXmlNode(node);
                    else
                        bag.SetComXmlNode(node);
                };
                bind(element);
                QStringList answers;
                for (const Step& step : script) {
                    const TXmlKey& name = names[step.name];
                    switch (step.op) {
                    case ReadBool: answers << QString::number(bag.ReadXmlBoolean(name)); break;
                    case ReadInt: answers << QString::number(bag.ReadXmlInteger(name)); break;
                    case ReadFloat: answers << QString::number(bag.ReadXmlFloat(name)); break;
                    case ReadText: answers << bag.ReadXmlString(name); break;
                    // For TestKind the value 1 for a and 5 for e equal the defaults and are left
                    // out. For OtherKind, with 9 and 6, the same writes create children. Both
                    // outcomes are compared through the printed element.
                    case WriteInt: bag.WriteXmlInteger(name, step.name == 4 ? 5 : 1); break;
                    case Bind: bind(element.child("part")); break;
                    case Unbind: bind(element); break;
                    }
                }
                bag.SetComXmlNode(pugi::xml_node());
                // The printed element is appended to the answers, so a script that only writes is
                // compared as well.
                return answers.join('|') + QString::fromStdString(Text(element));
            };
            const QString followed = run(learning);
            // A new table is made for each script; reusing it would let it learn an order too, and
            // the comparison would lose its point.
            const TVellComDefaultDataMaps fresh(table);
            EXPECT_EQ(followed, run(fresh)) << kind << (held ? " held" : "");
        }
    }
    // The answers themselves, for one script.
    const TComDefaultDataScope scope(learning);
    // The comparison above would also pass if both tables were wrong in the same way, so a few
    // answers are checked against fixed values. The 7.5 comes from the element, the others from
    // the defaults of OtherKind.
    TVellComXmlReader bag(QStringLiteral("OtherKind"));
    bag.SetComXmlNode(Parse(xml));
    EXPECT_EQ(bag.ReadXmlInteger("a"), 9);
    EXPECT_EQ(bag.ReadXmlInteger(names[0]), 9);
    EXPECT_TRUE(bag.ReadXmlBoolean(names[1]));
    EXPECT_EQ(bag.ReadXmlFloat(names[2]), 7.5f);
    EXPECT_EQ(bag.ReadXmlInteger(names[4]), 6);
}

// Most names reach the bag written in the source, some are made while
// running: a name must find the same child and the same default, note the
// same name as read and write the same bytes, however it was given.
TEST_F(ComXmlTest, ANameMadeAtRunTimeAnswersAsTheSameNameFromTheSource)
{
    const TVellComDefaultDataMaps maps(QList<TEntry>{
            {"ComBase", {}},
            {"TestKind", {{"value", "7"}, {QString::fromUtf8("gr\xC3\xB6\xC3\x9F" "e"), "3"}, {"blank", "x"}}}});
    const TComDefaultDataScope scope(maps);
    struct Case {
        TXmlKey literal;
        QString text;
        const char* stored; // the name the element stores it under
    };
    // The last case has a null character inside the name. A name in the element ends there, so it
    // is stored as "a". The run-time text is put together from parts because a plain conversion
    // from a C string would stop at the null.
    const Case cases[] = {
        {"value", "value", "value"},
        {"blank", "blank", "blank"},
        {"gr\xC3\xB6\xC3\x9F" "e", QString::fromUtf8("gr\xC3\xB6\xC3\x9F" "e"), "gr\xC3\xB6\xC3\x9F" "e"},
        {"missing", "missing", "missing"},
        {"a\0b", QString("a") + QChar(0) + "b", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The empty element makes the names fall back to their defaults, and the filled one makes
        // them find children.
        for (const char* xml : {"<control/>", "<control><value>5</value><gr\xC3\xB6\xC3\x9F" "e>4</gr\xC3\xB6\xC3\x9F" "e>"
                                              "<a>1</a><blank/><missing>m</missing></control>"}) {
            const pugi::xml_node fromSource = Parse(xml);
            // The second element needs a document of its own, since both are written to and then
            // compared, and another Parse would destroy the first.
            pugi::xml_document other;
            ASSERT_TRUE(other.load_string(xml));
            const pugi::xml_node atRunTime = other.document_element();
            TVellComXmlReader literalBag(QStringLiteral("TestKind"));
            TVellComXmlReader runtimeBag(QStringLiteral("TestKind"));
            literalBag.SetComXmlNode(fromSource);
            runtimeBag.SetComXmlNode(atRunTime);
            EXPECT_EQ(literalBag.ReadXmlString(c.literal), runtimeBag.ReadXmlString(c.text));
            EXPECT_EQ(literalBag.ReadXmlInteger(c.literal), runtimeBag.ReadXmlInteger(c.text));
            EXPECT_EQ(literalBag.HasRead(c.stored), runtimeBag.HasRead(c.stored));
            for (pugi::xml_node l = fromSource.first_child(), r = atRunTime.first_child(); l && r;
                 l = l.next_sibling(), r = r.next_sibling()) {
                EXPECT_EQ(literalBag.HasReadChild(l), runtimeBag.HasReadChild(r)) << l.name();
                // Each child name occurs once in these elements, so asking by node and asking by
                // name must agree. With repeated names they can differ, as shown further down.
                EXPECT_EQ(literalBag.HasReadChild(l), literalBag.HasRead(l.name())) << l.name();
            }
            // The integer is followed by a text under the same name, so the second write has to
            // find the child the first one made or changed, whichever way the name was given.
            literalBag.WriteXmlInteger(c.literal, 9);
            runtimeBag.WriteXmlInteger(c.text, 9);
            literalBag.WriteXmlString(c.literal, "w");
            runtimeBag.WriteXmlString(c.text, "w");
            EXPECT_EQ(Text(fromSource), Text(atRunTime));
        }
    }
    // The answers themselves, for one spelling.
    TVellComXmlReader bag(QStringLiteral("TestKind"));
    bag.SetComXmlNode(Parse("<control><a>1</a></control>"));
    // The element has no such child, so the name beyond ASCII has to be found in the default
    // table, where it stands for 3.
    EXPECT_EQ(bag.ReadXmlInteger("gr\xC3\xB6\xC3\x9F" "e"), 3);
    EXPECT_EQ(bag.ReadXmlInteger("a\0b"), 1);
    EXPECT_TRUE(bag.HasRead("a"));
    EXPECT_EQ(bag.ReadXmlInteger("value"), 7);
    EXPECT_FALSE(bag.HasRead("value"));

    // The child read is told by its node; a second child of that name only
    // by its name, and a child renamed after it was read not at all.
    TVellComXmlReader twiceBag(QStringLiteral("TestKind"));
    const pugi::xml_node twice = Parse("<control><value>1</value><value>2</value><b>3</b></control>");
    twiceBag.SetComXmlNode(twice);
    // Of several children with the same name, the first one is read.
    EXPECT_EQ(twiceBag.ReadXmlInteger("value"), 1);
    EXPECT_EQ(twiceBag.ReadXmlInteger("b"), 3);
    const pugi::xml_node first = twice.first_child();
    EXPECT_TRUE(twiceBag.HasReadChild(first));
    EXPECT_FALSE(twiceBag.HasReadChild(first.next_sibling()));
    EXPECT_TRUE(twiceBag.HasRead(first.next_sibling().name()));
    pugi::xml_node b = twice.child("b");
    b.set_name("c");
    EXPECT_FALSE(twiceBag.HasReadChild(b));
    twiceBag.ClearReadNames();
    // Clearing also forgets the nodes, not just the names.
    EXPECT_FALSE(twiceBag.HasReadChild(first));
}

// A value is left out exactly when the text it would be written as equals
// its kind's default text, also where the default is spelt otherwise than the
// writer spells that value.
TEST_F(ComXmlTest, AValueIsLeftOutOnlyWhenItsTextIsTheDefaultText)
{
    enum class Form { Boolean, Integer, Float };
    struct Case {
        const char* defaultText;
        Form form;
        double value;
        const char* written; // nullptr: left out
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Texts are compared, not values. With the default "012" the number 12 is written, because
    // "12" is a different text. Negative zero is spelt "0" and so matches the default "0" but not
    // "-0". The default "1E20" does not match the float 1e20, which is spelt 1.00000002004088E20.
    const Case cases[] = {
        {"True", Form::Boolean, 1, nullptr},       {"True", Form::Boolean, 0, "False"},
        {"true", Form::Boolean, 1, "True"},        {"1", Form::Boolean, 1, "True"},
        {"", Form::Boolean, 0, "False"},           {"12", Form::Integer, 12, nullptr},
        {"12", Form::Integer, -12, "-12"},         {"012", Form::Integer, 12, "12"},
        {"12.0", Form::Integer, 12, "12"},         {"", Form::Integer, 0, "0"},
        {"0.5", Form::Float, 0.5, nullptr},        {"0.5", Form::Float, 0.25, "0.25"},
        {"0.50", Form::Float, 0.5, "0.5"},         {"0", Form::Float, -0.0, nullptr},
        {"-0", Form::Float, 0, "0"},               {"1E20", Form::Float, 1e8, "100000000"},
        {"1E20", Form::Float, 1e20, "1.00000002004088E20"},{"NAN", Form::Float, nan, nullptr},
        {"0", Form::Float, nan, "NAN"},            {"0.1", Form::Float, 0.1, "0.100000001490116"},
        {"", Form::Float, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.defaultText) + " / " + std::to_string(c.value));
        const TVellComDefaultDataMaps maps(
                QList<TEntry>{{"ComBase", {}}, {"TestKind", {{"value", QString::fromUtf8(c.defaultText)}}}});
        const TComDefaultDataScope scope(maps);
        // The existing child gives the position check at the end something that a new child has to
        // come after.
        const pugi::xml_node element = Parse("<control><other/></control>");
        TVellComXmlReader bag(QStringLiteral("TestKind"));
        bag.SetComXmlNode(element);
        switch (c.form) {
        case Form::Boolean: bag.WriteXmlBoolean("value", c.value != 0); break;
        case Form::Integer: bag.WriteXmlInteger("value", qint64(c.value)); break;
        case Form::Float: bag.WriteXmlFloat("value", float(c.value)); break;
        }
        // A value equal to the default text must leave no child at all, not an empty one.
        EXPECT_EQ(Child(element, "value"), c.written ? QString::fromUtf8(c.written) : QStringLiteral("<missing>"));
        // A name without a default is always written, after what is there.
        bag.WriteXmlInteger("plain", 0);
        EXPECT_EQ(ChildNames(element).last(), "plain");
        EXPECT_EQ(Child(element, "plain"), "0");
    }
}

TEST_F(ComXmlTest, WhatTheComponentDoesNotUnderstandIsWrittenBack)
{
    // The masterID attribute and the children text, groupChildrenDescriptors and links are no
    // properties of the test kind. The colour stands among them to show that known and unknown
    // children can be mixed.
    const pugi::xml_node element = Parse(R"(<control controlID="A" controlTypeID="TestKind" x="5" y="6" w="70" h="80" zOrder="1" masterID="M1">
        <text>Hello</text>
        <color>4294901760</color>
        <groupChildrenDescriptors><control controlID="C" controlTypeID="Button" x="0" y="0" w="1" h="1"/></groupChildrenDescriptors>
        <links><link linkType="ltPageLink" isApplyIncludePage="False" targetPageID="P"/></links>
      </control>)");
    TTestKind* copy = ReadBack(element);
    const pugi::xml_node out = copy->XmlNode();
    EXPECT_EQ(Attr(out, "masterID"), "M1");
    EXPECT_EQ(Child(out, "text"), "Hello");
    EXPECT_EQ(Child(out, "color"), "4294901760");
    EXPECT_EQ(Attr(out.child("groupChildrenDescriptors").child("control"), "controlTypeID"), "Button");
    EXPECT_EQ(Attr(out.child("links").child("link"), "targetPageID"), "P");
    // The stored controlID is not treated as something to be kept: the copy writes its own ID in
    // place of "A".
    EXPECT_EQ(Attr(out, "controlID"), copy->ID());

    // Written twice, nothing doubles; a value back at its default goes.
    copy->SetColor(0xFFFFFFFF);
    const pugi::xml_node again = copy->XmlNode();
    // The colour is white again and drops out, while the three unknown children stay, once each
    // and in their stored order.
    EXPECT_EQ(ChildNames(again), (QStringList{"text", "groupChildrenDescriptors", "links"}));
}

// Whether anything of an element's attributes is left to keep is known
// from the walk that reads them; what one element had must not decide for
// the next one, which parsing may place at the same address.
TEST_F(ComXmlTest, LeftOverAttributesAreKeptWhateverElementCameBefore)
{
    // The same component reads all four in turn. The third equals the first and follows one with a
    // leftover attribute, so an M1 remembered from the second would be noticed. The name
    // controlIDs differs from a known one by a single letter.
    const char* const elements[] = {
        R"(<control controlID="A" controlTypeID="TestKind" x="1" y="2" w="3" h="4" zOrder="1"/>)",
        R"(<control controlID="A" controlTypeID="TestKind" x="1" y="2" w="3" h="4" zOrder="1" masterID="M1"/>)",
        R"(<control controlID="A" controlTypeID="TestKind" x="1" y="2" w="3" h="4" zOrder="1"/>)",
        R"(<control controlIDs="Q" controlTypeID="TestKind" x="1"/>)",
    };
    const char* const kept[] = {"<missing>", "M1", "<missing>", "<missing>"};
    for (size_t i = 0; i < std::size(elements); ++i) {
        com->ComXMLToProperty(Parse(elements[i]));
        EXPECT_EQ(Attr(com->XmlNode(), "masterID"), kept[i]) << elements[i];
    }
    // The component still holds the last element, whose look-alike attribute must have been kept
    // as unknown.
    EXPECT_EQ(Attr(com->XmlNode(), "controlIDs"), "Q");
}

// A value written through the bag into the element it reads is found by the
// lookups that follow, though the element was bound as one left unchanged.
TEST_F(ComXmlTest, AValueWrittenIntoAHeldElementIsReadBack)
{
    const pugi::xml_node element = Parse("<control><color>5</color></control>");
    TVellComXmlReader bag(QStringLiteral("TestKind"));
    bag.SetHeldComXmlNode(element);
    ASSERT_EQ(bag.ReadXmlInteger("color"), 5);
    // Asking for the missing alias first gives the bag a chance to remember that it is absent; the
    // write below has to override that.
    ASSERT_EQ(bag.ReadXmlString("alias"), "");
    bag.WriteXmlString("alias", "a%20b");
    // 7 differs from the default border colour, so it is really stored and the later read has a
    // child to find.
    bag.WriteXmlInteger("borderColor", 7);
    EXPECT_EQ(bag.ReadXmlString("alias"), "a%20b");
    EXPECT_EQ(bag.ReadXmlInteger("borderColor"), 7);
    EXPECT_TRUE(bag.FindChild("alias"));
}

TEST_F(ComXmlTest, ApplyingAnElementKeepsTheIdentity)
{
    // The ID is noted first because the applied element carries another one, which must not be
    // taken over.
    const QString id = com->ID();
    com->SetXmlNode(Parse(R"(<control controlID="OTHER" controlTypeID="TestKind" x="7" y="8" w="90" h="91"><color>0</color></control>)"));
    EXPECT_EQ(com->ID(), id);
    EXPECT_EQ(com->Position(), QPointF(7, 8));
    EXPECT_EQ(com->Color(), 0u);
    EXPECT_EQ(Attr(com->XmlNode(), "controlID"), id);

    // Applying twice does not double the states.
    const char* withState = R"(<control controlTypeID="TestKind" w="90" h="91"><states>
        <state propName="Text" stateType="state_mouseOver" isChecked="True" value="x" varType="256"/></states></control>)";
    com->SetXmlNode(Parse(withState));
    // The second call has to replace the states of the first; adding to them would give a count of
    // 2.
    com->SetXmlNode(Parse(withState));
    EXPECT_EQ(com->States().Count(), 1);
}

// Place and size are read together; a stored side under the set minimum
// keeps the size the component had, the other side and the place still apply.
TEST_F(ComXmlTest, StoredPlaceAndSizeKeepTheMinimumRule)
{
    struct TCase {
        QSizeF min;
        const char* geometry;
        QRectF expected;
    };
    // A new component measures 60 by 60. With a minimum of 4 by 4, a stored width of 3 is turned
    // away and 60 remains, while the height of 91 and the place are taken. In the last case the
    // width of 3 is accepted despite the minimum of 10, because the other minimum is 0.
    const TCase cases[] = {
        {{4, 4}, R"(x="7" y="8" w="90" h="91")", {7, 8, 90, 91}},
        {{4, 4}, R"(x="7" y="8" w="3" h="91")", {7, 8, 60, 91}},
        {{4, 4}, R"(x="7" y="8" w="90" h="2")", {7, 8, 90, 60}},
        {{4, 4}, R"(x="7" y="8" w="3" h="2")", {7, 8, 60, 60}},
        {{4, 4}, R"(x="0" y="0" w="60" h="60")", {0, 0, 60, 60}},
        // One side of the minimum 0: no minimum at all.
        {{10, 0}, R"(x="1" y="2" w="3" h="2")", {1, 2, 3, 2}},
    };
    for (const TCase& c : cases) {
        // A new component is used for each case, since the result depends on the size it had
        // before the element was applied.
        auto* read = NewCom<TTestKind>(*root, &layer);
        // The minimum has to be set before the element is applied, as it is consulted while the
        // size is read.
        read->SetComMinSize(c.min);
        const std::string xml = std::string(R"(<control controlTypeID="TestKind" )") + c.geometry + "/>";
        read->SetXmlNode(Parse(xml.c_str()));
        EXPECT_EQ(read->BoundsRect(), c.expected) << c.geometry;
    }
}

TEST_F(ComXmlTest, AnElementOfAnotherKindIsRefused)
{
    com->SetColor(0xFF00FF00);
    try {
        com->SetXmlNode(Parse(R"(<control controlTypeID="Button" w="10" h="10"><color>0</color></control>)"));
        // Reached only when nothing was thrown, so accepting the foreign kind fails the test.
        FAIL();
    } catch (const EKarvexError& e) {
        EXPECT_EQ(e.Message(), "Type different, cannot set this value to component xml data.");
    }
    // The refusal comes before any value is taken over: the element's colour 0 and size 10 by 10
    // have left no trace.
    EXPECT_EQ(com->Color(), 0xFF00FF00u);
    EXPECT_EQ(com->Size(), QSizeF(60, 60));
}

// The place, order and repeat id are read from the attributes' stored
// bytes: signed decimal digits only, the first of a name counting, and only
// the exact names (others are kept and written back).
TEST_F(ComXmlTest, PlaceOrderAndRepeatIdAreReadFromTheirExactAttributes)
{
    struct TCase {
        const char* Attributes;
        QPointF Position;
        int ZOrder;
        const char* RepeatID;
    };
    // A leading plus is accepted, a leading blank is not, so "+5" gives 5 and " 7" gives 0.
    // Exponents, hex, fractions and empty texts give 0 too, and so does a number too large for the
    // type, which is not cut to the largest value.
    const TCase cases[] = {
        {R"(x="+5" y="-3" zOrder="4" repeatID="R é")", {5, -3}, 4, "R é"},
        {R"(x=" 7" y="1e3" zOrder="99999999999999999999")", {0, 0}, 0, ""},
        {R"(x="" y="0x10" zOrder="2.5" repeatID="")", {0, 0}, 0, ""},
        {R"(x="8" x="9" y="6" zOrder="1" zOrder="2" repeatID="A" repeatID="B")", {8, 6}, 1, "A"},
        {R"(xx="9" X="9" yy="9" zorder="9" zOrderX="9" repeatid="Q" r="1")", {0, 0}, 0, ""},
    };
    for (const TCase& c : cases) {
        const std::string xml = std::string(R"(<control controlTypeID="TestKind" )") + c.Attributes + "/>";
        // One component reads all cases, so the zeros in the last one also show that attributes
        // left out reset the 8, 6 and 1 of the case before.
        com->ComXMLToProperty(Parse(xml.c_str()));
        EXPECT_EQ(com->Position(), c.Position) << c.Attributes;
        EXPECT_EQ(com->ZOrder(), c.ZOrder) << c.Attributes;
        EXPECT_EQ(com->RepeatID(), QString::fromUtf8(c.RepeatID)) << c.Attributes;
    }
    // The look-alike names of the last case are no values of the component.
    const pugi::xml_node written = com->XmlNode();
    for (const char* name : {"xx", "X", "yy", "zorder", "zOrderX", "repeatid", "r"})
        EXPECT_NE(Attr(written, name), "<missing>") << name;
}

TEST_F(ComXmlTest, SizesOfMinusOneTakeTheMeasuredSize)
{
    // Sets the size the test kind reports when it is measured, which a stored side of -1 asks for.
    com->SetMeasured(120, 33);
    com->ComXMLToProperty(Parse(R"(<control controlTypeID="TestKind" x="1" y="1" w="-1" h="-1"/>)"));
    EXPECT_EQ(com->Size(), QSizeF(120, 33));
    // A missing width reads as 0, which the minimum size turns away.
    com->ComXMLToProperty(Parse(R"(<control controlTypeID="TestKind" h="50"/>)"));
    // The height of 50 is applied on its own, and the width keeps the 120 from the read before.
    EXPECT_EQ(com->Size(), QSizeF(120, 50));
}

} // namespace
