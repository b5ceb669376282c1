// The editors of sets, border sides, picture rows and font families, alone
// and as rows of the property area, where each edit reaches the selection
// as one undo step; and the proportion lock of the size rows.
#include "PropertyPanelFixture.h"
#include "common/ModifiedMarkAccess.h"

#include "base/core/Error.h"
#include "base/texts/UVellLanguage.h"
#include "common/TestSupport.h"
#include "ui/controls/TQXSpeedButton.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/props/UFontSelector.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/UProportionLocker.h"
#include "ui/props/URectangleBorderModeSelector.h"
#include "ui/props/URectangleBorderShower.h"
#include "ui/props/URectanglePanel.h"
#include "ui/props/USetPropPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace PropPanelTest;

namespace {

// An icon enumeration whose first published property is a Boolean: the
// picture row must take the enumeration after it.
class TBoolFirstIconEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(UVellTypes::THoriAlign Align READ Align WRITE SetAlign)
public:
    bool Flag() const { return false; }
    // The property does nothing. It only has to be published before Align and be of a type that
    // the picture row passes over.
    void SetFlag(bool) {}
    THoriAlign Align() const { return FAlign; }
    void SetAlign(THoriAlign value) { FAlign = value; }

private:
    // The test reads this value back through ValueText, which shows that the row took its state
    // from the object.
    THoriAlign FAlign = THoriAlign::HaRight;
};

// The meta object is passed separately because a gadget has no virtual metaObject(): from a
// TIconEnum reference alone the properties of the derived class could not be found. The reference
// keeps plain pointers, so the object must outlive every group that uses it.
TPropObjectRef IconEnumRef(TIconEnum& object, const QMetaObject& meta)
{
    TPropObjectRef ref;
    ref.Object = &object;
    ref.IconEnum = &object;
    ref.Meta = &meta;
    return ref;
}

// A QImage can be built during static initialisation, before an application object exists, which a
// QPixmap cannot. The icon lists store its address, so it has to live as long as the program's
// tests.
const QImage EditorsTestIcon = [] {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    return image;
}();

class PropertyEditorsTest : public PropertyPanelFixture {
protected:
    void SetUp() override
    {
        using GroupTest::Ctl;
        // S is 50 x 30 and T is 40 x 40. The proportion test needs the two different ratios, and
        // the border test needs two shapes.
        H.Load(GroupTest::Controls(Ctl("Shape", "S", 10, 10, 50, 30, 0) + Ctl("Shape", "T", 100, 10, 40, 40, 1) +
                                   Ctl("Label", "L", 30, 200, 80, 20, 2) + Ctl("Line", "N", 300, 300, 80, 20, 3)));
        // The mark is cleared after loading, so each test starts from a page that counts as
        // unmodified.
        SetModifiedMark(H.Page, false);
        Container.SetPageWorker(&H.W);
    }
    // Prop and Num read the component and not the editor, so a test sees what really reached the
    // model. The component is looked up by id again on each call.
    QString Prop(const QString& id, const QString& name) { return H.Com(id)->GetComponentPropValue(name).toString(); }
    float Num(const QString& id, const QString& name) { return H.Com(id)->GetComponentPropValue(name).toFloat(); }
};

} // namespace

TEST(SetPropPanelTest, ValueRoundTripsInValueOrder)
{
    TSetPropPanel panel;
    // Until the panel knows its enumeration, both writing and reading throw.
    EXPECT_THROW(panel.SetValue("maStartArrow"), EPlainError);
    EXPECT_THROW(panel.Value(), EPlainError);
    panel.SetTypeInfo(QMetaEnum::fromType<TVellArrowPointShowModes>());
    // An ASSERT, because the click further down indexes the second box.
    ASSERT_EQ(panel.Boxes().size(), 2);
    // Input may come in any order, with or without brackets, and unknown names are dropped. The
    // output follows the order of the values and has no brackets, so maEndArrow,maStartArrow reads
    // back as maStartArrow,maEndArrow.
    const struct {
        const char* Given;
        const char* Read;
    } cases[] = {{"", ""},
                 {"maEndArrow", "maEndArrow"},
                 {"maEndArrow,maStartArrow", "maStartArrow,maEndArrow"},
                 {"[maStartArrow]", "maStartArrow"},
                 {"maStartArrow,NoSuchValue", "maStartArrow"}};
    for (const auto& c : cases) {
        panel.SetValue(c.Given);
        EXPECT_EQ(panel.Value(), c.Read) << c.Given;
    }
    int changes = 0;
    // Attached after the cases, so only the click is counted. The last case left just the start
    // box ticked, and ticking the second one gives both names.
    panel.OnValueChange = [&](QObject*) { ++changes; };
    panel.Boxes()[1]->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel.Value(), "maStartArrow,maEndArrow");
}

TEST(IconEnumGroupTest, TakesTheFirstEnumerationAndWrapsIntoRows)
{
    TBoolFirstIconEnum object;
    object.Icons = {&EditorsTestIcon, &EditorsTestIcon, &EditorsTestIcon};
    TIconEnumGroup group;
    // The width is set before the enumeration, so the buttons are laid out for it from the start.
    group.SetLayoutWidth(45); // two buttons of 20 fit, the third wraps
    group.SetIconEnum(IconEnumRef(object, TBoolFirstIconEnum::staticMetaObject));
    // Flag is published first but is no enumeration, so the group passes it over and binds to
    // Align.
    EXPECT_EQ(group.DataPropName(), "Align");
    EXPECT_EQ(group.DataTypeKind(), TIconEnumGroup::TDataTypeKind::Enumeration);
    EXPECT_EQ(group.ItemCount(), 3);
    EXPECT_EQ(group.ValueText(), "HaRight");
    // Rows are 20 high with a gap of 2. The third button therefore starts at y = 22, and the group
    // ends at 42.
    EXPECT_EQ(group.height(), 20 + 2 + 20);
    EXPECT_EQ(group.Items()[2]->pos(), QPoint(0, 22));

    // Too few pictures for the values.
    object.Icons = {&EditorsTestIcon};
    // A new group is used, so the failure cannot come from what the first one already holds.
    TIconEnumGroup short_;
    EXPECT_THROW(short_.SetIconEnum(IconEnumRef(object, TBoolFirstIconEnum::staticMetaObject)), EPlainError);
    // No enumeration at all.
    TIconEnum plain;
    TIconEnumGroup none;
    EXPECT_THROW(none.SetIconEnum(IconEnumRef(plain, TIconEnum::staticMetaObject)), EPlainError);
}

TEST(IconEnumGroupTest, ASetTogglesButtonsOneByOne)
{
    TFontStylesEnum styles;
    styles.Icons = {&EditorsTestIcon, &EditorsTestIcon, &EditorsTestIcon, &EditorsTestIcon};
    // The styles are set before the group sees the object, so its buttons start with bold and
    // underline down.
    styles.SetFontStyles(TFontStyle::fsBold | TFontStyle::fsUnderline);
    TIconEnumGroup group;
    group.SetIconEnum(IconEnumRef(styles, TFontStylesEnum::staticMetaObject));
    EXPECT_EQ(group.DataTypeKind(), TIconEnumGroup::TDataTypeKind::Set);
    EXPECT_EQ(group.ValueText(), "[fsBold,fsUnderline]");
    // Starting from bold and underline, the first click adds italic and the second removes bold,
    // which leaves italic and underline. Each button changes its own value only, unlike the single
    // choice of an enumeration.
    QTest::mouseClick(group.Items()[1], Qt::LeftButton);
    QTest::mouseClick(group.Items()[0], Qt::LeftButton);
    EXPECT_EQ(group.ValueText(), "[fsItalic,fsUnderline]");
}

// The lists every text component and shape holds name their pictures and
// find them only when a picture row shows them: one picture per value.
TEST(IconEnumGroupTest, BuiltInListsFindAPictureForEveryValueWhenShown)
{
    TFontStylesEnum styles;
    TTextHAlignEnum horizontal;
    TTextVAlignEnum vertical;
    TShapeTypeEnum shapes;
    const struct {
        TIconEnum& Object;
        const QMetaObject& Meta;
    } cases[] = {{styles, TFontStylesEnum::staticMetaObject},
                 {horizontal, TTextHAlignEnum::staticMetaObject},
                 {vertical, TTextVAlignEnum::staticMetaObject},
                 {shapes, TShapeTypeEnum::staticMetaObject}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Meta.className());
        // Icons stays empty until a row needs the pictures, so merely creating a text component or
        // a shape does not load them.
        EXPECT_TRUE(c.Object.Icons.isEmpty());
        TIconEnumGroup group;
        group.SetIconEnum(IconEnumRef(c.Object, c.Meta));
        const QList<const QImage*> images = c.Object.IconImages();
        // Stops here on a mismatch. A value without a picture would leave a button blank.
        ASSERT_EQ(images.size(), group.ItemCount());
        for (const QImage* image : images)
            EXPECT_TRUE(image && !image->isNull());
    }
}

TEST(BorderModeSelectorTest, EveryBandReportsAndTheButtonOpensTheSquare)
{
    TRectangleBorderModeSelector selector;
    int changes = 0;
    selector.OnChange = [&](QObject*) { ++changes; };
    selector.SetBorder(AllBorderSides);
    // Setting the sides from code reports too, once for each of the four sides. Whoever fills the
    // selector must tell such reports from a user's edit.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(selector.Border(), AllBorderSides);
    selector.SetBorder(TShapeBorderSide::bmTop | TShapeBorderSide::bmBottom);
    EXPECT_EQ(BorderSidesToText(selector.Border()), "[bmTop,bmBottom]");

    // The count starts again so that it covers only the press below.
    changes = 0;
    // The pop-up has not been opened, so the panel gets a definite size by hand before one of its
    // bands is pressed.
    selector.Panel()->resize(100, 100);
    QTest::mousePress(selector.Panel()->LeftBorder(), Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    // The press adds the left side to top and bottom. The text lists the sides in value order, not
    // in the order of pressing.
    EXPECT_EQ(BorderSidesToText(selector.Border()), "[bmLeft,bmTop,bmBottom]");

    // The sides show in the pop-up only while it is open.
    EXPECT_FALSE(selector.Panel()->isVisible());
    selector.TogglePopup();
    EXPECT_TRUE(selector.Panel()->isVisible());
    selector.TogglePopup();
    EXPECT_FALSE(selector.Panel()->isVisible());
}

TEST(FontSelectorTest, TheListIsFilledOnlyWhenFirstOpened)
{
    TFontSelector selector;
    selector.Data() = {"DejaVu Sans", "DejaVu Serif"};
    // Before the list is filled the name is only remembered. FontName and SelectedFamily are
    // different things: the second is what the combo box has selected, so it is still empty here.
    selector.SetFontName("DejaVu Serif");
    EXPECT_FALSE(selector.IsListFilled());
    EXPECT_EQ(selector.ComboBox()->count(), 0);
    EXPECT_EQ(selector.SelectedFamily(), "");
    int changes = 0;
    selector.OnChanged = [&](QObject*) { ++changes; };
    // Opening fills the list from Data and then selects the remembered name, without reporting a
    // change.
    selector.OpenList();
    selector.ComboBox()->hidePopup();
    EXPECT_EQ(selector.ComboBox()->count(), 2);
    EXPECT_EQ(selector.SelectedFamily(), "DejaVu Serif");
    EXPECT_EQ(changes, 0); // filling is no choice
    selector.ComboBox()->setCurrentIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selector.FontName(), "DejaVu Sans");
    // A family that is not in the list clears the selection. Keeping DejaVu Sans selected would
    // show a font the text does not have.
    selector.SetFontName("Not Installed");
    EXPECT_EQ(selector.SelectedFamily(), "");
}

TEST_F(PropertyEditorsTest, ASetRowWritesTheSelectionAsOneStep)
{
    Select({"N"});
    ASSERT_TRUE(Shown("ArrowPointShowModes"));
    auto* panel = Editor<TSetPropPanel>("ArrowPointShowModes");
    ASSERT_NE(panel, nullptr);
    const QString before = Prop("N", "ArrowPointShowModes");
    // The property text has brackets and the panel's value has none, so they are added for the
    // comparison.
    EXPECT_EQ(QLatin1Char('[') + panel->Value() + QLatin1Char(']'), before);
    // Counted after the selection is made and the row filled, so the difference below belongs to
    // the click alone.
    const int steps = Steps();
    QCheckBox* start = panel->Boxes().at(0);
    start->click();
    // Compares with the earlier text instead of a fixed one, so the test holds whichever arrows
    // the line starts with.
    EXPECT_NE(Prop("N", "ArrowPointShowModes"), before);
    EXPECT_EQ(Prop("N", "ArrowPointShowModes"), QLatin1Char('[') + panel->Value() + QLatin1Char(']'));
    EXPECT_EQ(Steps(), steps + 1);
    H.Manager().Undo();
    EXPECT_EQ(Prop("N", "ArrowPointShowModes"), before);
}

TEST_F(PropertyEditorsTest, BorderSidesReachEveryShapeAsOneStep)
{
    // T gets other sides than S directly in the model, before the selection, so that the two
    // shapes disagree when the row is filled.
    H.Com("T")->SetComponentPropValue("BorderMode", "[bmLeft]");
    Select({"S", "T"});
    ASSERT_TRUE(Shown("BorderMode"));
    auto* selector = Editor<TRectangleBorderModeSelector>("BorderMode");
    ASSERT_NE(selector, nullptr);
    // The last selected shape's sides are shown; filling wrote nothing.
    EXPECT_EQ(BorderSidesToText(selector->Border()), "[bmLeft]");
    // SetBorder reports its changes even when called from code. If the fill let those reports
    // through, S would take over the sides of T just by being selected.
    EXPECT_EQ(Prop("S", "BorderMode"), "[bmLeft,bmTop,bmRight,bmBottom]");
    const int steps = Steps();
    selector->Panel()->resize(100, 100);
    QTest::mousePress(selector->Panel()->TopBorder(), Qt::LeftButton);
    // The whole shown value is written, not only the side that was pressed. The row showed left,
    // the press added top, and S therefore loses right and bottom.
    EXPECT_EQ(Prop("S", "BorderMode"), "[bmLeft,bmTop]");
    EXPECT_EQ(Prop("T", "BorderMode"), "[bmLeft,bmTop]");
    EXPECT_EQ(Steps(), steps + 1);
    H.Manager().Undo();
    // One undo gives each shape its own earlier sides back, although both had received the same
    // value.
    EXPECT_EQ(Prop("S", "BorderMode"), "[bmLeft,bmTop,bmRight,bmBottom]");
    EXPECT_EQ(Prop("T", "BorderMode"), "[bmLeft]");
}

TEST_F(PropertyEditorsTest, PictureRowsWriteValueNamesAsOneStepEach)
{
    Select({"L"});
    auto* styles = Editor<TIconEnumGroup>("StylesEnum");
    auto* align = Editor<TIconEnumGroup>("TextHAlignEnum");
    ASSERT_NE(styles, nullptr);
    ASSERT_NE(align, nullptr);
    ASSERT_TRUE(Shown("StylesEnum"));
    const QString stylesBefore = Prop("L", "StylesEnum");
    const QString alignBefore = Prop("L", "TextHAlignEnum");
    // Two rows are edited before anything is undone, so two steps are expected on top of this
    // count.
    const int steps = Steps();
    QTest::mouseClick(styles->Items()[0], Qt::LeftButton); // bold
    EXPECT_EQ(Prop("L", "StylesEnum"), "[fsBold]");
    QTest::mouseClick(align->Items()[1], Qt::LeftButton); // centre
    EXPECT_EQ(Prop("L", "TextHAlignEnum"), "HaCenter");
    EXPECT_EQ(Steps(), steps + 2);
    // Undo runs backwards: the first call takes back the alignment, the second the styles.
    H.Manager().Undo();
    EXPECT_EQ(Prop("L", "TextHAlignEnum"), alignBefore);
    H.Manager().Undo();
    EXPECT_EQ(Prop("L", "StylesEnum"), stylesBefore);

    Select({"S"});
    auto* shapeType = Editor<TIconEnumGroup>("ShapeTypeEnum");
    ASSERT_NE(shapeType, nullptr);
    QTest::mouseClick(shapeType->Items()[0], Qt::LeftButton);
    // The expected name is taken from the enumeration, as button 0 stands for its first value.
    EXPECT_EQ(Prop("S", "ShapeTypeEnum"), QString::fromLatin1(QMetaEnum::fromType<TShapeType>().key(0)));
}

TEST_F(PropertyEditorsTest, AChosenFontFamilyIsOneStep)
{
    Select({"L"});
    auto* font = Editor<TFontSelector>("TextFontFamily");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsListFilled()); // filling the row lists no fonts
    const QString before = Prop("L", "TextFontFamily");
    font->OpenList();
    font->ComboBox()->hidePopup();
    // findText gives -1 when the family is absent. The check below stops the test then, since an
    // index of -1 would clear the selection instead of choosing a font.
    const int serif = font->ComboBox()->findText("DejaVu Serif");
    ASSERT_GE(serif, 0);
    // Counted after the list was opened, so the one new step comes from the choice.
    const int steps = Steps();
    font->ComboBox()->setCurrentIndex(serif);
    EXPECT_EQ(Prop("L", "TextFontFamily"), "DejaVu Serif");
    EXPECT_EQ(Steps(), steps + 1);
    H.Manager().Undo();
    EXPECT_EQ(Prop("L", "TextFontFamily"), before);
}

TEST_F(PropertyEditorsTest, TheProportionLockKeepsEachComponentsRatio)
{
    Select({"S", "T"});
    auto* width = Editor<TQxSpinBox>("Width");
    ASSERT_NE(width, nullptr);
    EXPECT_FALSE(Container.IsProportionLocked());
    QTest::mouseClick(Container.ProportionLocker(), Qt::LeftButton);
    ASSERT_TRUE(Container.IsProportionLocked());
    const int steps = Steps();
    // Selecting the old number lets the typed digits replace it. Without this they would be
    // inserted into it.
    width->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(width, "100");
    // Return commits the number. The three typed digits and both components together must make a
    // single step.
    QTest::keyClick(width, Qt::Key_Return);
    // S was 50 x 30, T 40 x 40.
    EXPECT_EQ(Num("S", "Width"), 100);
    // Each component scales by its own factor: S goes from 50 to 100, so 30 becomes 60, and T goes
    // from 40 to 100, so 40 becomes 100. One shared ratio would give both the same height.
    EXPECT_EQ(Num("S", "Height"), 60);
    EXPECT_EQ(Num("T", "Width"), 100);
    EXPECT_EQ(Num("T", "Height"), 100);
    EXPECT_EQ(Steps(), steps + 1);
    // The heights that followed the lock belong to the same step as the widths, so one undo
    // restores them all.
    H.Manager().Undo();
    EXPECT_EQ(Num("S", "Width"), 50);
    EXPECT_EQ(Num("S", "Height"), 30);
    EXPECT_EQ(Num("T", "Height"), 40);

    // Unlocked with a second click, the height stays.
    QTest::mouseClick(Container.ProportionLocker(), Qt::LeftButton);
    ASSERT_FALSE(Container.IsProportionLocked());
    Select({"S"});
    // The editor is looked up again after the new selection, instead of relying on the earlier
    // pointer.
    width = Editor<TQxSpinBox>("Width");
    width->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(width, "80");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(Num("S", "Width"), 80);
    // With the lock still on, a width of 80 would have made the height 48.
    EXPECT_EQ(Num("S", "Height"), 30);
}

// The kept image tests/data/panels/property_area_shape.png was rendered by
// this test offscreen and checked by eye: a rectangle selected, the
// position and size rows with the proportion lock joining width and height
// (locked: dark bracket, accent square), and the sections below: the border
// with the border-sides button showing all four sides, then the shadow rows.
// A change of the look must be looked at again and the image replaced.
// The rows carry the language's titles, as the user reads them, whichever
// test ran before in this program.
TEST_F(PropertyEditorsTest, TheAreaWithANewEditorOfEachKindLooksAsReviewed)
{
    LanguageManager().LoadDefaultLanguage();
    // The size is fixed because the shot must match the kept image exactly in size before the two
    // can be compared.
    Container.resize(270, 640);
    Container.show();
    Select({"S"});
    QTest::mouseClick(Container.ProportionLocker(), Qt::LeftButton);
    ASSERT_TRUE(Container.IsProportionLocked());
    // Lets pending layout and paint events run, so the grab shows the area in its settled state.
    QCoreApplication::processEvents();
    const QImage shot = Container.grab().toImage();
    // Saved before any check, so the new image is there to look at when the test fails.
    const QString saved = TestSupport::SaveImageForReview(shot, "property_area_shape");
    const QImage reviewed(TestSupport::FixturePath("../data/panels/property_area_shape.png"));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing; this run's is " << saved.toStdString();
    ASSERT_EQ(shot.size(), reviewed.size());
    // A small difference is accepted, so slight variations in drawing do not fail the test. The
    // share that differs must stay below one in a hundred.
    EXPECT_LT(TestSupport::DifferingShare(shot, reviewed, 24), 0.01);
}

#include "PropertyEditorsTest.moc"
