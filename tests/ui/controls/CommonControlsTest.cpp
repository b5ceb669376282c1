#include "ui/controls/TQXListBox.h"
#include "ui/controls/TQXSplitter.h"
#include "ui/controls/TQxComboBox.h"
#include "ui/controls/TQxLine.h"
#include "ui/controls/TQxProgressBar.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/controls/TQxlabel.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>


namespace {

void Wheel(QWidget* widget)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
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


    auto* check = new QCheckBox(QStringLiteral("Snap to grid"), &panel);
    check->setChecked(true);
    check->resize(check->sizeHint().width(), check->height());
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

    // The panel keeps the keyboard itself: a focused control draws its focus
    // frame in the accent colour, which would hide a stray dot.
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
