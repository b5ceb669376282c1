/*
 * Builds ready-made pages of sample components for the save, reload and draw tests, with settings
 * changed so that a lost or altered one can show. Each builder asks the page for components by
 * kind id, calls their setters and returns them in the order they were made. The id string picks
 * the kind and the template argument the class its setters are called through, so the two must be
 * changed together. The last function joins the families into the single list that the round-trip
 * tests use as their page of basic kinds.
 */
#include "KindSamples.h"

#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"
#include "model/components/kinds/inputs/UVellComExtsSlider.h"
#include "model/components/kinds/tabs/UVellComExtsPageControl.h"

namespace KindTest {

// Three kinds of text entry appear beside a plain label, and the one-line input twice, so that its
// placeholder and password settings are tried apart.
QList<TVellComponent*> BuildLabels(TKindPage& page)
{
    auto* label = page.New<TVellLabel>("Label");
    label->SetText("Right-aligned label");
    label->SetTextHAlign(THoriAlign::HaRight);
    label->SetColor(0xFFFFF3C4);
    label->SetTextColor(0xFF8A1C1C);

    auto* input = page.New<TVellTextInput>("TextInput");
    // With the text empty, the placeholder is the only wording given to this input. Its ampersand
    // cannot stand bare in XML, so it also tries the escaping.
    input->SetText("");
    input->SetPlaceHolder("Your e-mail & name");
    TRange radius(6, 0, 100, 1);
    input->SetRadius(&radius);
    input->SetBorderColor(0xFF2E7D32);
    input->SetCanInput(false);

    auto* password = page.New<TVellTextInput>("TextInput");
    password->SetInputModel(TEditInputModel::emPassword);
    password->SetText("secret");
    // No radius is given here, so the percent flag applies to whatever radius the kind starts
    // with.
    password->SetRadiusIsPercent(true);

    auto* area = page.New<TVellTextArea>("TextArea");
    area->SetMultiLineText("First line of the area\r\nSecond line, a little longer than the first");
    area->SetBorderVisible(true);
    area->SetShowVerticalScrollBar(true);
    area->SetColor(0xFFF4F8FF);

    auto* pair = page.New<TVellLabelTextInput>("LabelTextInput");
    pair->SetMultiLineText("City, Lisbon");
    pair->SetTextDirection(TVellTextDirection::tdRight);
    pair->SetStatus(TVellComStatus2::MsDisabled);
    return {label, input, password, area, pair};
}

QList<TVellComponent*> BuildShapes(TKindPage& page)
{
    auto* rounded = page.New<TVellShape>("Shape");
    rounded->SetSize(QSizeF(120, 70));
    TRange radius(10, 0, 100, 1), thick(3, 1, 16, 1);
    rounded->SetRadius(&radius);
    rounded->SetThickness(&thick);
    // Sides are flags joined with a bitwise or, so this asks for two of the four borders while
    // thickness and radius are set as well.
    rounded->SetBorderMode(TShapeBorderSide::bmLeft | TShapeBorderSide::bmTop);
    rounded->SetColor(0xFFE3F2FD);
    rounded->SetBorderColor(0xFF1565C0);
    rounded->SetMultiLineText("Two borders");
    rounded->SetShowVerticalScrollBar(true);

    auto* star = page.New<TVellShape>("Shape");
    star->SetSize(QSizeF(80, 80));
    star->SetShapeType(TShapeType::SbStar);
    star->SetDashMode(TVellStrokeDash::SdDash);
    star->SetColor(0xFFFFF59D);

    // A triangle made through the general shape kind, which takes the same direction setter as the
    // separate triangle kind used below.
    auto* pointer = page.New<TVellShape>("Shape");
    pointer->SetSize(QSizeF(90, 60));
    pointer->SetShapeType(TShapeType::SbTriangle);
    pointer->SetTriangleDirection(TRotationAngle::TdNinety);
    pointer->SetMultiLineText("Go");

    auto* circle = page.New<TVellCircle>("Circle");
    circle->SetSize(QSizeF(70, 50));
    circle->SetColor(0xFFC8E6C9);
    circle->SetTextHAlign(THoriAlign::HaLeft);
    circle->SetMultiLineText("Oval");

    auto* triangle = page.New<TVellTriangle>("Triangle");
    // The box does not fit the type chosen next: an equilateral triangle 60 wide would be about 52
    // high, not 30.
    triangle->SetSize(QSizeF(60, 30));
    triangle->SetTriangleType(TTriangleType::ttEquilateral);
    triangle->SetTriangleDirection(TRotationAngle::TdOneHundredEighty);
    TRange triangleThick(2, 1, 16, 1);
    triangle->SetThickness(&triangleThick);
    triangle->SetColor(0xFFFFCCBC);

    auto* corner = page.New<TVellTriangle>("Triangle");
    corner->SetTriangleDirection(TRotationAngle::TdTwoHundredSeventy);
    corner->SetDashMode(TVellStrokeDash::SdDot);
    return {rounded, star, pointer, circle, triangle, corner};
}

QList<TVellComponent*> BuildButtons(TKindPage& page)
{
    auto* button = page.New<TVellButton>("Button");
    button->SetMultiLineText("Save changes");
    button->SetSize(QSizeF(110, 36));
    button->SetColor(0xFF1E88E5);
    button->SetIsAutoTextColor(true);
    TRange thick(2, 1, 16, 1), radius(50, 0, 100, 1);
    button->SetThickness(&thick);
    // The flag makes the 50 a percentage. As a plain length it would exceed half the button's
    // height of 36, which is 18.
    button->SetRadiusIsPercent(true);
    button->SetRadius(&radius);
    button->SetBorderColor(0xFF0D47A1);

    auto* selected = page.New<TVellButton>("Button");
    selected->SetButtonStatus(TButtonStatus::BsSelected);
    selected->SetBorderVisible(false);
    selected->SetTextVAlign(TVertAlign::VaBottom);

    auto* radio = page.New<TVellRadioButton>("RadioButton");
    radio->SetText("Express delivery");
    radio->SetCheckBoxStatus(TVellComStatus::MfEnabled);
    radio->SetTextDirection(TVellTextDirection::tdLeft);
    TRange size(16, 6, 1000, 1);
    radio->SetSize(&size);

    auto* disabled = page.New<TVellRadioButton>("RadioButton");
    disabled->SetText("Unavailable");
    disabled->SetCheckBoxStatus(TVellComStatus::MfSelectedAndDisabled);

    auto* group = page.New<TVellRadioButtonGroup>("RadioButtonGroup");
    // Five items, each marked differently: a filled mark, an empty one, none at all, one wrapped
    // in dashes and one without the inner space. Two columns cannot share five items evenly, so
    // one place stays empty.
    group->SetMultiLineText("(o)Small\r\n( )Medium\r\nLarge\r\n-( )Extra large-\r\n()Custom");
    TRange columns(2, 1, 1000, 1), rowGap(6, 1, 1000, 2);
    group->SetColumnCount(&columns);
    group->SetRowGap(&rowGap);
    group->SetWidth(220);
    // Comes after the text on purpose to keep: the text marks its first item, while this index
    // names a later one.
    group->SetSelectedIndex(2);
    return {button, selected, radio, disabled, group};
}

QList<TVellComponent*> BuildCheckBoxes(TKindPage& page)
{
    auto* box = page.New<TVellCheckBox>("CheckBox");
    box->SetText("Remember me");
    box->SetCheckBoxStatus(TVellComStatus::MfEnabled);
    box->SetBorderColor(0xFF6A1B9A);
    TRange size(18, 6, 64, 1), gap(9, 1, 64, 1);
    box->SetSize(&size);
    box->SetGap(&gap);

    auto* left = page.New<TVellCheckBox>("CheckBox");
    left->SetText("Locked on");
    left->SetTextDirection(TVellTextDirection::tdLeft);
    left->SetCheckBoxStatus(TVellComStatus::MfSelectedAndDisabled);

    auto* group = page.New<TVellCheckBoxGroup>("CheckBoxGroup");
    // Unlike the radio group, more than one item carries a mark here, and the dashes wrap both a
    // marked and an empty box.
    group->SetMultiLineText("[x]Bread\r\n[]Milk\r\n-[x]Eggs-\r\n-[]Cheese-\r\nFruit");
    TRange columns(2, 1, 1000, 1), columnGap(20, 1, 1000, 5);
    group->SetColumnCount(&columns);
    group->SetColumnGap(&columnGap);
    group->SetTextColor(0xFF37474F);
    group->SetWidth(200);
    return {box, left, group};
}

// In both directions one slider keeps the shape it is made with, so the default is covered next to
// the shapes set by name.
QList<TVellComponent*> BuildSliders(TKindPage& page)
{
    auto* pointer = page.New<TVellHSliderEx>("HSlider");
    TRange progress(75, 0, 100, 10);
    pointer->SetProgress(&progress);
    pointer->SetTrackColor(0xFF90A4AE);
    pointer->SetSliderColor(0xFFD81B60);

    auto* round = page.New<TVellHSliderEx>("HSlider");
    round->SetSliderShapeType(TSliderShapeType::SCircle);
    round->SetWidth(160);

    auto* square = page.New<TVellHSliderEx>("HSlider");
    square->SetSliderShapeType(TSliderShapeType::SSquare);
    square->SetStatus(TVellComStatus2::MsDisabled);

    auto* vertical = page.New<TVellVSliderEx>("VSlider");
    vertical->SetHeight(120);
    TRange low(10, 0, 100, 10);
    vertical->SetProgress(&low);

    auto* verticalRound = page.New<TVellVSliderEx>("VSlider");
    verticalRound->SetHeight(120);
    verticalRound->SetSliderShapeType(TSliderShapeType::SCircle);
    return {pointer, round, square, vertical, verticalRound};
}

QList<TVellComponent*> BuildPageControls(TKindPage& page)
{
    // Left exactly as made, and held through the base class because no setter of its own kind is
    // needed.
    auto* fixed = page.New("PageControl");

    auto* dots = page.New<TVellPageControl2>("PageControlEx");
    TRange count(7, 1, 20, 1), gap(12, 1, 200, 1), size(12, 5, 200, 1);
    dots->SetColumnCount(&count);
    dots->SetGap(&gap);
    dots->SetSize(&size);
    // The count of 7 is set earlier, so index 5 lies within the dots when it arrives.
    dots->SetSelectedIndex(5);
    dots->SetSelectedColor(0xFFE53935);

    auto* squares = page.New<TVellPageControl2>("PageControlEx");
    squares->SetPageContrlShape(TVellPageControlShape::stSquare);
    squares->SetBorderVisible(true);
    squares->SetBorderColor(0xFF000000);
    // White squares would vanish on the white image the round-trip helper paints on; the black
    // border keeps them visible.
    squares->SetColor(0xFFFFFFFF);
    squares->SetHeight(24);
    return {fixed, dots, squares};
}

QList<TVellComponent*> BuildAllKinds(TKindPage& page)
{
    // The list order follows the sum, labels first and page controls last, 27 components in all.
    // C++ does not fix which operand of a plus runs first, so the page may create the families in
    // another order; builders must therefore not rely on components made by one another.
    return BuildLabels(page) + BuildShapes(page) + BuildButtons(page) + BuildCheckBoxes(page) + BuildSliders(page) +
           BuildPageControls(page);
}

} // namespace KindTest
