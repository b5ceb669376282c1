/*
 * Checks device shells, phone inputs, a slider, keyboard and avatar pictures and action bars by
 * setting properties and reading back what the components work out from them. Each test makes its
 * own page, asks it for components by type name and uses them through pointers it never deletes.
 * Where a value belongs to a paint, such as a hot spot or a bar line, the test calls Draw before
 * reading it. Run-mode cases send clicks or mouse events to the component and look at its live
 * value, its started events or its stored XML element.
 */
#include "MobileKindSamples.h"

#include "model/components/kinds/mobile/UVellComExtsActionBars.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/mobile/UVellComExtsMobileInputs.h"
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

struct TMobileKindPage : TKindPage {
    explicit TMobileKindPage(TVellPlatform platform = TVellPlatform::MtMobile) : TKindPage(platform)
    {
        // The default texts must be in place before New makes a component, since the tests load no
        // language and titles such as Back and Menu are compared as text.
        UseEnglishMobileKindTexts();
        // A phone page: bars created on it span its width.
        Root->SetSize(QSizeF(360, 640));
    }
};

// The two shell families are reached through separate casts. The pointer cast gives null for a
// shell that is not a vector one; the reference cast then throws std::bad_cast for any other
// class, so a wrong type fails the test instead of leaving the shell unturned.
void Turn(TVellComponent& shell, TComSizeMode direction)
{
    if (auto* vector = dynamic_cast<TVellMobileShellBase*>(&shell))
        vector->SetScreenDirection(direction);
    else
        dynamic_cast<TVellPictureShell&>(shell).SetScreenDirection(direction);
}

// Run mode is held in two places, the layer's Preview flag and the component's own preview state,
// so both are cleared before a test looks at restored values.
void LeaveRunMode(TKindPage& page, TVellComponent& com)
{
    page.Layer.Preview = false;
    com.SetIsPreview(false);
}

} // namespace

TEST(DeviceShells, SizesAndScreensFollowKindDirectionAndAutoSize)
{
    const struct {
        const char* typeID;
        QSizeF upright;
    } cases[] = {
        {"IPhone2", {340, 702}}, {"Android", {344, 702}}, {"IPad2", {491, 702}}, {"TabletPC2", {521, 702}},
        {"IPhone", {400, 702}},  {"Phone", {400, 702}},   {"IPad", {537, 702}},  {"TabletPC", {537, 702}},
    };
    for (const auto& c : cases) {
        for (bool autoSize : {false, true}) {
            SCOPED_TRACE(std::string(c.typeID) + (autoSize ? " auto" : ""));
            TMobileKindPage page(TVellPlatform::MtDesktop);
            TVellComponent* shell = page.New(c.typeID);
            EXPECT_EQ(c.upright, QSizeF(shell->Width(), shell->Height()));
            shell->SetIsAutoSize(autoSize);
            Turn(*shell, TComSizeMode::SmHori);
            // A turn swaps the sides whether auto size is on or off: 340 by 702 becomes 702 by
            // 340. The turn back below must give the first size exactly.
            EXPECT_EQ(c.upright.transposed(), QSizeF(shell->Width(), shell->Height()));
            Draw(*shell, 1);
            const QRectF screen = shell->CalcContentRect();
            EXPECT_TRUE(shell->LocalRect().contains(screen));
            EXPECT_GT(screen.width(), screen.height()) << "a landscape screen";
            EXPECT_GT(screen.width(), shell->Width() * 0.7);
            Turn(*shell, TComSizeMode::SmVert);
            EXPECT_EQ(c.upright, QSizeF(shell->Width(), shell->Height()));
        }
    }
}

TEST(DeviceShells, PicturePhonesKeepAResizedShellAndDrawTheirBars)
{
    TMobileKindPage page(TVellPlatform::MtDesktop);
    auto* phone = page.New<TVellPictureShell>("IPhone");
    const QRectF screen = phone->CalcContentRect();
    // In the 400 by 702 picture this leaves margins of 30 on the left, 87 on top, 28 on the right
    // and 93 at the bottom.
    EXPECT_EQ(QRectF(30, 87, 342, 522), screen) << "the catalogue's screen at the picture's size";
    // 300 by 600 is neither the upright default nor its turned form, so the next turn must not
    // swap the sides.
    phone->SetSize(QSizeF(300, 600));
    phone->SetScreenDirection(TComSizeMode::SmHori);
    EXPECT_EQ(QSizeF(300, 600), QSizeF(phone->Width(), phone->Height())) << "a resized shell keeps its size";
    phone->SetScreenDirection(TComSizeMode::SmVert);

    const struct {
        TPhoneScreenType type;
        int lines;
    } cases[] = {{TPhoneScreenType::PtAllWhite, 0},
                 {TPhoneScreenType::PtTopOnly, 1},
                 {TPhoneScreenType::PtTopAndBottom, 2},
                 {TPhoneScreenType::PtAllBlack, 0}};
    for (const auto& c : cases) {
        // Each look is painted before its lines are counted, so the count belongs to this look and
        // not to the one before.
        phone->SetPhoneStatus(c.type);
        Draw(*phone, 1);
        EXPECT_EQ(c.lines, phone->BarLines().size()) << int(c.type);
    }
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(phone->XmlNode());
    // pugixml ignores a set on a missing child, so phoneType must already be in the copied
    // element. The loop above left the phone at PtAllBlack, so the PtAllWhite expected below is
    // not the source's own look.
    element.child("phoneType").text().set("PtPurple");
    auto* copy = page.New<TVellPictureShell>("IPhone");
    copy->ComXMLToProperty(element);
    EXPECT_EQ(TPhoneScreenType::PtAllWhite, copy->PhoneStatus()) << "an unknown look reads as the first";
}

TEST(DeviceShells, VectorPhonesPassScreenAndStatusBarToTheFrame)
{
    TMobileKindPage page(TVellPlatform::MtDesktop);
    auto* phone = page.New<TVellVectorPhoneBase>("IPhone2");
    phone->SetTransparent(true);
    // Transparent means alpha 0 for the frame's screen, and switching it off gives opaque white
    // again.
    EXPECT_EQ(0x00000000u, phone->ShellBox().ScreenColor());
    phone->SetTransparent(false);
    EXPECT_EQ(0xFFFFFFFFu, phone->ShellBox().ScreenColor());
    phone->SetIsFullScreen(true);
    EXPECT_FALSE(phone->ShellBox().ShowStatusBar());
    phone->SetColor(0xFF123456);
    EXPECT_EQ(0xFF123456u, phone->ShellBox().ShellBackground());
    ExpectSameElementAfterReadBack(page, *phone);
}

TEST(MobileInputs, TextFieldModesAndRunModeTyping)
{
    TMobileKindPage page;
    auto* field = page.New<TVellTextField>("TextField");
    field->SetInputModel(TEditInputModel::emNumber);
    // Text that is not a number is replaced as a whole: "1-2" becomes "123", not "12". Valid input
    // stays as typed, including the last zero of "-12.50", and an empty text stays empty.
    const struct {
        const char* typed;
        const char* kept;
    } numbers[] = {{"12a", "123"}, {"-12.50", "-12.50"}, {"", ""}, {"1-2", "123"}, {"0.5", "0.5"}};
    for (const auto& c : numbers) {
        field->SetText(QString::fromLatin1(c.typed));
        EXPECT_EQ(QString::fromLatin1(c.kept), field->Text()) << c.typed;
    }
    field->SetInputModel(TEditInputModel::emPassword);
    field->SetText("abc");
    Draw(*field, 1);
    EXPECT_EQ(3, field->ShownText().size()) << "one dot per character";
    EXPECT_NE("abc", field->ShownText());
    field->SetPlaceHolder("Name");
    // Blanks count as no text, even while the field is still in password mode: the placeholder
    // appears rather than two dots.
    field->SetText("  ");
    Draw(*field, 1);
    EXPECT_EQ("Name", field->ShownText());
    EXPECT_TRUE(field->CanInputTextWhenPreview()) << "run mode may type into it";
    field->SetCanInput(false);
    EXPECT_FALSE(field->CanInputTextWhenPreview());
}

TEST(MobileInputs, PointyButtonPointsAndMenuArrow)
{
    TMobileKindPage page;
    auto* button = page.New<TVellPointyButton>("PointyButton");
    // The probes below lie within about a pixel of the edge, so the border is switched off before
    // the outline is tested.
    button->SetBorderVisible(false);
    const struct {
        THoriAlign side;
        QPointF point;
        bool inside;
    } cases[] = {{THoriAlign::HaRight, {99.5, 12}, true},
                 {THoriAlign::HaRight, {0.3, 0.3}, false},
                 {THoriAlign::HaLeft, {0.5, 12}, true},
                 {THoriAlign::HaLeft, {1, 1}, false},
                 {THoriAlign::HaCenter, {0.3, 0.3}, false}};
    for (const auto& c : cases) {
        button->SetPointyDirection(c.side);
        EXPECT_EQ(c.inside, button->Outline().contains(c.point)) << int(c.side);
    }
    // The arrow is not a fixed share of the text size: 48 gives 16, a third, while 40 gives 8, a
    // fifth. Both pairs need the same types, or the braced list has no common element type.
    for (const auto& size : {std::pair{48, 16.0f}, std::pair{40, 8.0f}}) {
        button->SetTextSize(size.first);
        button->SetShowMenu(true);
        EXPECT_EQ(size.second, button->ShowMenuSize());
    }
}

TEST(MobileSlider, DragInRunModeMovesTheThumbAndLeavingRestores)
{
    TMobileKindPage page;
    auto* slider = page.New<TVellSlider>("Slider");
    EXPECT_EQ(77, slider->ThumbCentre());
    // Between the ends the progress is x / 214 in per cent, so 107 gives 50. A press at 10 gives
    // 0, though the division alone would give about 4.7, and 230 is held at 100.
    const struct {
        qreal x;
        float progress;
    } presses[] = {{10, 0}, {230, 100}, {107, 50}};
    for (const auto& p : presses) {
        ClickInRunMode(page, *slider, {p.x, 13});
        EXPECT_FLOAT_EQ(p.progress, slider->Progress()->Value()) << p.x;
    }
    // The clicks above have left the slider in run mode, so the plain mouse calls drag it. Moving
    // to 181 gives about 84.6; after the release the move to 20 must change nothing.
    slider->MouseDown(Fmx::TMouseButton::Left, {}, 50, 13);
    slider->MouseMove({}, 181, 13);
    EXPECT_FLOAT_EQ(float(181.0 / 214 * 100), slider->Progress()->Value());
    slider->MouseUp(Fmx::TMouseButton::Left, {}, 181, 13);
    slider->MouseMove({}, 20, 13);
    EXPECT_FLOAT_EQ(float(181.0 / 214 * 100), slider->Progress()->Value()) << "no drag without a press";
    EXPECT_EQ("<missing>", Child(slider->XmlNode(), "progress")) << "run mode writes nothing";
    LeaveRunMode(page, *slider);
    // Leaving run mode brings back the progress from before the first press, not the last dragged
    // value.
    EXPECT_EQ(30, slider->Progress()->Value());
}

TEST(MobilePictures, KeyboardPictureFollowsTypeAndDirection)
{
    TMobileKindPage page(TVellPlatform::MtDesktop);
    auto* keyboard = page.New<TVellKeyboard>("Keyboard");
    EXPECT_EQ(QSizeF(342, 240), QSizeF(keyboard->Width(), keyboard->Height()));
    keyboard->SetKeyboardType(TVellKeyboardType::ktNumber);
    EXPECT_EQ(3, keyboard->PictureIndex());
    keyboard->SetKeyBoardDirection(TComSizeMode::SmHori);
    // Turning is not a plain swap of the sides: 342 by 240 becomes 522 by 178, and the picture
    // index for the same type goes from 3 to 0.
    EXPECT_EQ(QSizeF(522, 178), QSizeF(keyboard->Width(), keyboard->Height())) << "the default size turns along";
    EXPECT_EQ(0, keyboard->PictureIndex());
    keyboard->SetSize(QSizeF(500, 150));
    keyboard->SetKeyBoardDirection(TComSizeMode::SmVert);
    EXPECT_EQ(QSizeF(500, 150), QSizeF(keyboard->Width(), keyboard->Height())) << "a resized one keeps its size";
    keyboard->SetKeyboardType(TVellKeyboardType::ktGridNine);
    EXPECT_EQ(5, keyboard->PictureIndex());

    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(keyboard->XmlNode());
    // The source keyboard is a ktGridNine, so the ktNumber read below comes from handling the
    // unknown name and not from the copied element.
    element.child("keyboardType").text().set("ktEmoji");
    auto* copy = page.New<TVellKeyboard>("Keyboard");
    copy->ComXMLToProperty(element);
    EXPECT_EQ(TVellKeyboardType::ktNumber, copy->KeyboardType());

    auto* avatar = page.New<TVellAvatarMobile>("Avatar(Mobile)");
    avatar->SetSize(QSizeF(100, 60));
    Draw(*avatar, 1);
    // The mark is a triangle in the lower right corner, a quarter of each side long: 25 of 100
    // across and 15 of 60 up. Unequal sides show up a mix of width and height.
    EXPECT_EQ(QPolygonF({{100, 60}, {100, 45}, {75, 60}}), avatar->CornerMark());
}

TEST(ActionBars, IconHotSpotsReachTheirLinksAndHideWithTheirIcons)
{
    TMobileKindPage page;
    auto* bar = page.New<TVellTopActionBar>("Top ActionBar");
    auto& links = TTitledInteractions::LinksOf(*bar);
    ASSERT_EQ(2u, links.Items.size());
    EXPECT_EQ(QStringList({"Back", "Menu"}), links.Titles);
    // The hot spots are squares as high as a low bar, 30 for 30, but they stop growing at 40 when
    // the bar is 56 high.
    for (const auto& c : {std::pair{30.0, 30.0}, std::pair{56.0, 40.0}}) {
        bar->SetHeight(c.first);
        Draw(*bar, 1);
        EXPECT_EQ(QSizeF(c.second, c.second), links.AreaRect(0).size()) << c.first;
        EXPECT_EQ(QSizeF(c.second, c.second), links.AreaRect(1).size()) << c.first;
    }
    auto& entries = TTitledInteractions::EntriesOf(*bar);
    // Both entries listen for a click, so a hit on the wrong icon would show as another number
    // after the @, which is the entry's index.
    for (auto& entry : entries.Items)
        entry.Events = QStringList{"atClick"};
    ClickInRunMode(page, *bar, links.AreaRect(1).center());
    EXPECT_EQ(QStringList({"atClick@1"}), entries.Started);
    bar->SetShowBack(false);
    Draw(*bar, 1);
    EXPECT_TRUE(links.AreaRect(0).isEmpty());
    bar->SetText("");
    EXPECT_EQ("", bar->Text()) << "an empty title stays empty";

    auto* context = page.New<TVellContextBar>("Contexual ActionBar");
    // Parts are compared in drawing order. At 45 only check and paste remain, so parts are not
    // simply dropped from the end of the list, and at 30 nothing is drawn.
    const struct {
        qreal width;
        QStringList parts;
    } widths[] = {{340, {"check", "divider", "paste", "cut", "selectAll", "title"}},
                  {45, {"check", "paste"}},
                  {30, {}}};
    for (const auto& w : widths) {
        context->SetWidth(w.width);
        Draw(*context, 1);
        EXPECT_EQ(w.parts, context->DrawnParts()) << w.width;
    }
}
