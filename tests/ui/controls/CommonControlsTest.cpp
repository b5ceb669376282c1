#include "ui/controls/TQXListBox.h"
#include "ui/controls/TQXSplitter.h"
#include "ui/controls/TQxCheckBox.h"
#include "ui/controls/TQxComboBox.h"
#include "ui/controls/TQxLine.h"
#include "ui/controls/TQxProgressBar.h"
#include "ui/controls/TQxRadioButton.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/controls/TQxlabel.h"

#include "common/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QListView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Wheel(QWidget* widget)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST(RadioButtonTest, ButtonsOfOneGroupNameInOneWindowExcludeEachOther)
{
    QWidget window;
    QWidget other;
    auto* a = new TQxRadioButton(QStringLiteral("Page"), &window);
    auto* b = new TQxRadioButton(QStringLiteral("Project"), new QWidget(&window));
    auto* c = new TQxRadioButton(QStringLiteral("Selection"), &window);
    auto* stranger = new TQxRadioButton(QStringLiteral("Elsewhere"), &other);
    auto* otherGroup = new TQxRadioButton(QStringLiteral("Other"), &window);
    a->SetGroupName(QStringLiteral("Scope"));
    b->SetGroupName(QStringLiteral("Scope"));
    c->SetGroupName(QStringLiteral("SCOPE"));
    stranger->SetGroupName(QStringLiteral("Scope"));
    otherGroup->SetGroupName(QStringLiteral("Unit"));
    stranger->SetIsChecked(true);
    otherGroup->SetIsChecked(true);

    a->SetIsChecked(true);
    b->SetIsChecked(true);
    EXPECT_FALSE(a->IsChecked());
    c->SetIsChecked(true);
    EXPECT_FALSE(b->IsChecked());
    EXPECT_TRUE(c->IsChecked());
    EXPECT_TRUE(stranger->IsChecked());
    EXPECT_TRUE(otherGroup->IsChecked());
}

TEST(RadioButtonTest, ClickingChecksButNeverUnchecks)
{
    QWidget window;
    auto* a = new TQxRadioButton(QStringLiteral("Page"), &window);
    auto* b = new TQxRadioButton(QStringLiteral("Project"), &window);
    b->move(0, 30);
    int changes = 0;
    a->SetOnChange([&](QObject*) { ++changes; });

    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a->IsChecked());
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a->IsChecked());
    EXPECT_EQ(changes, 1);

    // Empty group names match each other.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->IsPressed());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(b->IsChecked());

    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    EXPECT_EQ(changes, 2);
}

TEST(RadioButtonTest, ALinkedActionSharesTheCheckedState)
{
    QAction action;
    action.setCheckable(true);
    action.setChecked(true);
    TQxRadioButton button(QStringLiteral("Grid"));
    button.SetAction(&action);
    EXPECT_TRUE(button.IsChecked());
    action.setChecked(false);
    EXPECT_FALSE(button.IsChecked());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(action.isChecked());
}

TEST(RadioButtonTest, AutoSizeFitsTheCaptionAfterTheIndicator)
{
    TQxRadioButton button(QStringLiteral("Whole project"));
    button.show();
    button.SetIsAutoSize(true);
    const int caption = int(std::ceil(QFontMetricsF(button.font()).horizontalAdvance(button.Text())));
    EXPECT_EQ(button.width(), TQxRadioButton::TextLeft + caption);
    button.resize(300, 19);
    EXPECT_EQ(button.width(), TQxRadioButton::TextLeft + caption);
}

TEST(CheckBoxTest, TogglesAndFitsItsWidthToTheCaption)
{
    TQxCheckBox box(QStringLiteral("Snap"));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());

    box.SetIsAutoSize(true);
    const int shortWidth = box.width();
    EXPECT_EQ(shortWidth, box.TextLeft() + int(std::ceil(QFontMetricsF(box.font()).horizontalAdvance(QStringLiteral("Snap")))));
    box.SetText(QStringLiteral("Snap to the grid of the page"));
    EXPECT_GT(box.width(), shortWidth + 50);
    box.SetText(QStringLiteral("Snap"));
    EXPECT_EQ(box.width(), shortWidth);
}

TEST(ComboBoxTest, KeyboardSelectsButTheWheelChangesNothing)
{
    TQxComboBox combo;
    combo.addItems({QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("SVG")});
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 1);
    QTest::keyClick(&combo, Qt::Key_End);
    EXPECT_EQ(combo.currentIndex(), 2);
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.currentIndex(), 1);

    Wheel(&combo);
    EXPECT_EQ(combo.currentIndex(), 1);
}

// The box sized by a number of characters matches Qt's own sizing under
// that policy for every font, icon size and editable state, and does not
// build its drop-down list before the list is opened. (A font change builds
// the list in Qt itself, so that part is seen on a box of the default font.)
TEST(ComboBoxTest, ContentsLengthHintIsQtsSizeWithoutBuildingTheList)
{
    struct Case {
        int pixelSize, characters, iconSize;
        bool editable;
    } cases[] = {
        {11, 4, 0, false}, {11, 4, 0, true}, {9, 1, 0, false}, {14, 10, 24, false}, {20, 4, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelSize << "px " << c.characters << " chars icon " << c.iconSize
                                        << (c.editable ? " editable" : ""));
        QWidget host;
        auto* ours = new TQxComboBox(&host);
        auto* qts = new QComboBox(&host);
        for (QComboBox* box : {static_cast<QComboBox*>(ours), qts}) {
            QFont font = box->font();
            font.setPixelSize(c.pixelSize);
            box->setFont(font);
            box->setEditable(c.editable);
            if (c.iconSize)
                box->setIconSize(QSize(c.iconSize, c.iconSize));
            box->addItems({QStringLiteral("Left"), QStringLiteral("An item far longer than the box")});
        }
        ours->SetContentsLengthHint(c.characters);
        qts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        qts->setMinimumContentsLength(c.characters);
        EXPECT_EQ(ours->sizeHint(), qts->sizeHint());
        EXPECT_EQ(ours->minimumSizeHint(), qts->minimumSizeHint());
    }

    // The list is made when first opened, wide enough for the longest item.
    QWidget window;
    window.resize(400, 300);
    auto* box = new TQxComboBox(&window);
    box->addItems({QStringLiteral("Left"), QStringLiteral("An item far longer than the box")});
    box->SetContentsLengthHint(4);
    box->setGeometry(10, 10, box->sizeHint().width(), box->sizeHint().height());
    window.show();
    EXPECT_EQ(box->findChild<QListView*>(), nullptr);
    box->showPopup();
    ASSERT_NE(box->view(), nullptr);
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_GE(box->view()->width(), box->fontMetrics().horizontalAdvance(box->itemText(1)));
    box->hidePopup();
}

TEST(SpinBoxTest, StepsStopAtTheLimitsAndTheWheelOnlyReports)
{
    TQxSpinBox spin;
    spin.setRange(0, 10);
    spin.setSingleStep(4);
    spin.SetValue(5);
    spin.stepUp();
    EXPECT_EQ(spin.Value(), 9);
    spin.stepUp();
    EXPECT_EQ(spin.Value(), 10);
    spin.stepBy(-5);
    EXPECT_EQ(spin.Value(), 0);

    int wheels = 0;
    spin.SetOnMouseWheel([&](QObject*) { ++wheels; });
    Wheel(&spin);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(spin.Value(), 0);
}

TEST(SpinBoxTest, WritingTheValueMakesItThePreviousValueOfEveryEditedObject)
{
    TQxSpinBox spin;
    spin.PrevList() = {1, 2, 3};
    spin.SetValue(5);
    EXPECT_EQ(spin.PrevList(), QList<float>({5, 5, 5}));
    EXPECT_EQ(spin.PreValue(), 5);
}

TEST(LineTest, EachTypeDrawsAlongItsEdge)
{
    TQxLine line;
    line.resize(100, 50);
    struct TCase {
        TLineType Type;
        QLineF Points;
    };
    for (const TCase& c : {TCase{TLineType::Diagonal, {0.5, 0.5, 99.5, 49.5}}, TCase{TLineType::Top, {0.5, 0.5, 99.5, 0.5}},
             TCase{TLineType::Left, {0.5, 0.5, 0.5, 49.5}}, TCase{TLineType::Bottom, {0.5, 49.5, 99.5, 49.5}},
             TCase{TLineType::Right, {99.5, 0.5, 99.5, 49.5}}}) {
        line.SetLineType(c.Type);
        EXPECT_EQ(line.LinePoints(), c.Points) << int(c.Type);
    }
}

// All the controls on one panel, each showing its state.
TEST(ControlsPanelTest, PanelOfControlsShowsTheirStates)
{
    QWidget panel;
    panel.resize(560, 360);
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    panel.setPalette(palette);

    auto* splitter = new TQXSplitter(&panel);
    splitter->setGeometry(180, 0, 5, 360);

    const int x = 200;
    auto* link = new TQxlabel(QStringLiteral("Privacy policy"), &panel);
    link->SetIsLink(true);
    link->SetIsUnderLineAlways(true);
    link->adjustSize();
    link->move(x + 120, 18);

    auto* progress = new TQxProgressBar(&panel);
    progress->setGeometry(x, 56, 200, 20);
    progress->SetValue(62.5);

    auto* radio1 = new TQxRadioButton(QStringLiteral("Current page"), &panel);
    auto* radio2 = new TQxRadioButton(QStringLiteral("Whole project"), &panel);
    radio1->setGeometry(x, 92, 150, 19);
    radio2->setGeometry(x, 116, 150, 19);
    radio2->SetIsChecked(true);

    auto* check = new TQxCheckBox(QStringLiteral("Snap to grid"), &panel);
    check->setChecked(true);
    check->SetIsAutoSize(true);
    check->move(x, 144);

    auto* combo = new TQxComboBox(&panel);
    combo->addItems({QStringLiteral("PNG image"), QStringLiteral("SVG")});
    combo->setGeometry(x, 176, 160, 26);

    auto* spin = new TQxSpinBox(&panel);
    spin->setRange(0, 100);
    spin->SetValue(12);
    spin->setGeometry(x, 212, 100, 26);

    auto* bottomLine = new TQxLine(&panel);
    bottomLine->setGeometry(x, 250, 300, 10);
    bottomLine->SetLineType(TLineType::Bottom);
    bottomLine->SetStrokeColor(0xFF41C7D6);
    auto* diagonal = new TQxLine(&panel);
    diagonal->setGeometry(x, 270, 100, 50);

    // The panel keeps the keyboard itself: a focused radio button draws its
    // focus frame in the accent colour, which would hide a stray dot.
    panel.setFocusPolicy(Qt::StrongFocus);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.setFocus();
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    panel.render(&image);
    TestSupport::SaveImageForReview(image, QStringLiteral("qxcoms_panel_inputs"));
    const QRgb accent = qRgb(0x41, 0xC7, 0xD6);
    const auto is = [](QRgb colour) { return [colour](QRgb p) { return qRgb(qRed(p), qGreen(p), qBlue(p)) == colour; }; };
    // The splitter's grip carries the accent colour around its white arrow.
    EXPECT_EQ(image.pixel(182, 163), accent);
    // The progress bar fills 62.5 % of its inner width, from its left edge.
    const QRect bar = TestSupport::MatchingBounds(image, progress->geometry(), is(TQxProgressBar::ProgressColor));
    EXPECT_EQ(bar.left(), progress->x() + TQxProgressBar::BarMargin);
    EXPECT_NEAR(bar.width(), 0.625 * (progress->width() - 2 * TQxProgressBar::BarMargin), 1);
    // Only the checked radio button has the accent dot in its ring.
    const auto markOf = [](const QWidget* radio) { return QRect(radio->pos(), QSize(18, radio->height())); };
    EXPECT_GT(TestSupport::MatchingCount(image, markOf(radio2), is(accent)), 20);
    EXPECT_EQ(TestSupport::MatchingCount(image, markOf(radio1), is(accent)), 0);
    // The bottom line runs along the last row of its box, in its colour, and
    // nowhere else in the box.
    const QRect lineBox = bottomLine->geometry();
    const QRect lineInk = TestSupport::MatchingBounds(image, lineBox, is(accent));
    EXPECT_EQ(lineInk.top(), lineBox.bottom());
    EXPECT_EQ(lineInk.bottom(), lineBox.bottom());
    EXPECT_GE(lineInk.width(), lineBox.width() - 1);
    // The diagonal line crosses its box from corner to corner in black.
    const QRect diagonalInk = TestSupport::MatchingBounds(image, diagonal->geometry(), [](QRgb p) { return qGray(p) < 160; });
    EXPECT_LE(diagonalInk.left() - diagonal->x(), 2);
    EXPECT_LE(diagonalInk.top() - diagonal->y(), 2);
    EXPECT_LE(diagonal->geometry().bottom() - diagonalInk.bottom(), 2);
    EXPECT_GE(diagonalInk.width(), diagonal->width() - 4);
    EXPECT_EQ(image.pixel(diagonal->x() + 80, diagonal->y() + 10), qRgb(0xF7, 0xF7, 0xF7));
}

} // namespace
