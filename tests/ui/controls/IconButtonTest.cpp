/*
 * Checks the sizing, clicks and hover fade of TQxIconButton and the link look of TQxlabel. Hover
 * sends enter and leave events straight to a widget, so no real pointer is needed, and FinishFade
 * jumps to the end of a fade so that colours can be compared without waiting.
 */
#include "ui/controls/TQxIconButton.h"
#include "ui/controls/TQxlabel.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using A = Fmx::TAlignLayout;

void Hover(QWidget* widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// Measures the caption on its own, at a pixel size of 12 and rounded up to whole pixels, to match
// the width the button is expected to reserve.
int CaptionWidth(const TQxIconButton& button)
{
    QFont font = button.font();
    font.setPixelSize(12);
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(button.Text())));
}

// An alignment that stretches a dimension keeps control of it: Left fixes the height, so only the
// width is fitted and the height stays 50. Client fixes both, so auto-size changes nothing.
TEST(IconButtonTest, AutoSizeFitsOnlyTheDimensionsTheAlignmentLeavesFree)
{
    struct TCase {
        A Align;
        bool Width;
        bool Height;
    };
    for (const TCase& c : {TCase{A::None, true, true}, TCase{A::Left, true, false}, TCase{A::Top, false, true},
             TCase{A::Scale, true, true}, TCase{A::Client, false, false}}) {
        TQxIconButton button;
        button.SetText(QStringLiteral("Rename"));
        button.resize(200, 50);
        button.SetAlign(c.Align);
        button.SetAutoSize(true);
        const QSize content = button.ContentSize();
        EXPECT_EQ(button.width(), c.Width ? content.width() : 200) << int(c.Align);
        EXPECT_EQ(button.height(), c.Height ? content.height() : 50) << int(c.Align);
    }
}

TEST(IconButtonTest, FittedWidthIsMarginsCaptionIconAndGap)
{
    TQxIconButton button;
    button.SetText(QStringLiteral("Manage"));
    button.SetAutoSize(true);
    const int caption = CaptionWidth(button);
    // Two margins of 6, the caption, a 16-pixel icon, and 3 + 1 pixels that go away together with
    // the icon.
    EXPECT_EQ(button.width(), 6 + 6 + caption + 16 + 3 + 1);

    button.SetIconVisible(false);
    EXPECT_EQ(button.width(), 6 + 6 + caption);

    QImage icon(24, 20, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::blue);
    button.SetIconVisible(true);
    button.SetBitmap(icon);
    // The larger side of the 24 x 20 image counts, so the icon takes 24 pixels in both directions
    // and the height becomes 6 + 6 + 24 = 36.
    EXPECT_EQ(button.BitmapSize(), 24);
    EXPECT_EQ(button.width(), 6 + 6 + caption + 24 + 3 + 1);
    EXPECT_EQ(button.height(), 6 + 6 + 24);
}

// Both ways of clicking run the handler, but only the mouse click passes the modal result on to
// the dialog and closes it.
TEST(IconButtonTest, ClickClosesTheDialogWithTheModalResultButEnterOnlyClicks)
{
    QDialog dialog;
    auto* button = new TQxIconButton(&dialog);
    button->SetModalResult(QDialog::Accepted);
    int clicks = 0;
    button->SetOnClick([&](QObject*) { ++clicks; });
    dialog.show();

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(IconButtonTest, HoverFadesToTheHoverColourAndBack)
{
    TQxIconButton button;
    button.SetFillColor(0xFFFFFFFF);
    button.SetHoverColor(0xFF336699);
    Hover(&button, true);
    // The target is set as soon as the pointer enters, while the current fill reaches it only at
    // the end of the fade.
    EXPECT_EQ(button.FadeTarget(), QColor(0x33, 0x66, 0x99));
    button.FinishFade();
    EXPECT_EQ(button.CurrentFill(), QColor(0x33, 0x66, 0x99));

    Hover(&button, false);
    button.FinishFade();
    EXPECT_EQ(button.CurrentFill(), QColor(Qt::white));
}

// The underline shows on hover or when it is set to show always. The link colour needs both hover
// and its own setting, so the last case is underlined but keeps the normal colour.
TEST(LinkLabelTest, LinkLookFollowsHoverAndTheLinkSettings)
{
    struct TCase {
        bool UnderLineAlways;
        bool ShowLinkColor;
        bool Hovered;
        bool Underlined;
        bool LinkColored;
    };
    const TCase cases[] = {
        {false, true, false, false, false},
        {false, true, true, true, true},
        {false, false, true, true, false},
        {true, true, false, true, false},
    };
    for (const TCase& c : cases) {
        TQxlabel label(QStringLiteral("Privacy policy"));
        label.SetFontNormalColor(0xFF202020);
        label.SetIsLink(true);
        label.SetIsUnderLineAlways(c.UnderLineAlways);
        label.SetIsShowLinkColor(c.ShowLinkColor);
        if (c.Hovered)
            Hover(&label, true);
        EXPECT_EQ(label.IsUnderlined(), c.Underlined) << c.UnderLineAlways << c.ShowLinkColor << c.Hovered;
        EXPECT_EQ(label.FontColor(), c.LinkColored ? 0xFFEB6840u : 0xFF202020u)
            << c.UnderLineAlways << c.ShowLinkColor << c.Hovered;
    }
}

TEST(LinkLabelTest, PlainLabelIgnoresHoverAndLinkColourWaitsForTheNextHoverChange)
{
    TQxlabel plain(QStringLiteral("Note"));
    Hover(&plain, true);
    EXPECT_FALSE(plain.IsUnderlined());
    EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);

    TQxlabel link(QStringLiteral("Agreement"));
    link.SetIsLink(true);
    Hover(&link, true);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    link.SetLinkColor(0xFF00AA00);
    // A colour set during a hover leaves the shown one alone; the label takes it up after the
    // pointer has left and entered again.
    EXPECT_EQ(link.FontColor(), 0xFFEB6840u);
    Hover(&link, false);
    Hover(&link, true);
    EXPECT_EQ(link.FontColor(), 0xFF00AA00u);
}

} // namespace
