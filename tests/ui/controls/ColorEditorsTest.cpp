// The small editors of the colour picker: hex digits, opacity, the gradient's
// stops and angle, and the advanced chooser.
#include "ui/controls/TAdvColorPanel.h"
#include "ui/controls/TAlphaEdit.h"
#include "ui/controls/TAlphaWorker.h"
#include "ui/controls/TAngleEdit.h"
#include "ui/controls/TColorEdit.h"
#include "ui/controls/TColorQuad.h"
#include "ui/controls/TControlPoint.h"
#include "ui/controls/TGradientTracker.h"
#include "ui/controls/TGradientWorker.h"
#include "ui/controls/THueTrackBar.h"
#include "base/utils/UColorUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QSlider>
#include <QTest>

namespace {

// Delivers the focus-out event directly, so an edit's leave handling runs without a second widget
// or an active window. sendEvent is synchronous, so whatever the edit commits can be checked on
// the next line.
void LeaveEdit(QWidget* edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// Replaces the text as a user would: the keys go through the edit's own key handling, which
// setText would skip.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

TEST(ColorEditors, HexDigitsByCount)
{
    // Up to two digits give black, three are doubled (f80 becomes FF8800), four or five use only
    // the first four as red and green with blue zero (12345 becomes 123400), and digits past the
    // sixth are ignored.
    struct Case {
        const char* text;
        quint32 rgb; // red, green, blue
    } cases[] = {
        {"", 0x000000},      {"f", 0x000000},      {"f8", 0x000000},    {"f80", 0xFF8800},
        {"ff8", 0xFFFF88},   {"1234", 0x123400},   {"12345", 0x123400}, {"abcdef", 0xABCDEF},
        {"ABCDEF12", 0xABCDEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table is written red first, while the parser returns red in the low byte, so FF8800
        // is expected as 0088FF. The mask keeps the top byte out of the comparison.
        EXPECT_EQ(TColorEdit::ParseHexColor(QString::fromLatin1(c.text)), SwapRedBlue(c.rgb) & 0xFFFFFF);
    }
}

TEST(ColorEditors, HexEditReportsPreviewsAndFinalColours)
{
    TColorEdit edit;
    std::vector<quint32> previews, finals;
    edit.OnTestColorChanged = [&](QObject*, quint32 rgb, float alpha, bool byMouse) {
        // A hex colour has no opacity, and -1 says so to the listener.
        EXPECT_EQ(alpha, -1);
        EXPECT_FALSE(byMouse);
        previews.push_back(rgb);
    };
    edit.OnColorChanged = [&](QObject*, quint32 rgb, float, bool) { finals.push_back(rgb); };
    // Five keys are typed but x and g are refused. A preview is still expected for each key, hence
    // five previews for three digits.
    QTest::keyClicks(&edit, QStringLiteral("f8xg0"));
    EXPECT_EQ(edit.text(), QStringLiteral("f80"));
    EXPECT_EQ(previews.size(), 5u);
    EXPECT_TRUE(finals.empty());
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0], MakeRGB(0xFF, 0x88, 0x00));
    // Leaving right after Enter, or without typing, commits nothing more.
    LeaveEdit(&edit);
    EXPECT_EQ(finals.size(), 1u);
    // Backspace turns f80 into f8. Two digits parse as black, so leaving the edit now commits 0.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    LeaveEdit(&edit);
    ASSERT_EQ(finals.size(), 2u);
    EXPECT_EQ(finals[1], 0u);
    // Here the top byte is opacity and red comes next. The edit drops the opacity and shows the
    // six digits in capitals.
    edit.SetHexColor(0x80ABCDEF);
    EXPECT_EQ(edit.text(), QStringLiteral("ABCDEF"));
}

TEST(ColorEditors, OpacityEditClampsItsPercentage)
{
    TAlphaEdit edit;
    std::vector<float> reports;
    edit.OnAlphaChanged = [&](QObject*, float value) { reports.push_back(value); };
    Retype(&edit, QStringLiteral("150"));
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_EQ(edit.text(), QStringLiteral("100"));
    // A single report after three digits and Enter shows that typing alone reports nothing. The
    // percentage goes out as a fraction, so 100 becomes 1.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], 1.0f);
    // An emptied edit shows 0 at once.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    QTest::keyClicks(&edit, QStringLiteral("5"));
    LeaveEdit(&edit);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[1], 0.05f);
}

TEST(ColorEditors, OpacityWorkerReportsUserChangesOnly)
{
    TAlphaWorker worker;
    // Both callbacks write to one list, so the tags '~' for changing and '=' for final also record
    // their order.
    std::vector<std::pair<char, float>> reports;
    worker.OnChanging = [&](QObject*, float value) { reports.emplace_back('~', value); };
    worker.OnChanged = [&](QObject*, float value) { reports.emplace_back('=', value); };
    // 12.6 percent is rounded to 13, in the slider and the edit alike. A value set by code must
    // stay silent, or an owner loading a colour would hear its own value back.
    worker.SetOpacity(0.126f);
    EXPECT_EQ(worker.TrackBar()->value(), 13);
    EXPECT_EQ(worker.AlphaEdit()->text(), QStringLiteral("13"));
    EXPECT_TRUE(reports.empty());

    Retype(worker.AlphaEdit(), QStringLiteral("40"));
    QTest::keyClick(worker.AlphaEdit(), Qt::Key_Return);
    EXPECT_EQ(worker.TrackBar()->value(), 40);
    // Enter in the edit also moves the slider. That move must not produce a report of its own, so
    // one final report is the limit.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair('=', 0.4f));

    // A drag reports each position as changing and the release as final.
    reports.clear();
    QSlider* slider = worker.TrackBar();
    // While the slider is marked as held down, position changes count as a drag. Releasing it
    // repeats the last position, 70, as the final value.
    slider->setSliderDown(true);
    slider->setSliderPosition(60);
    slider->setSliderPosition(70);
    slider->setSliderDown(false);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], std::make_pair('~', 0.6f));
    EXPECT_EQ(reports[1], std::make_pair('~', 0.7f));
    EXPECT_EQ(reports[2], std::make_pair('=', 0.7f));
    EXPECT_EQ(worker.AlphaEdit()->text(), QStringLiteral("70"));
}

TEST(ColorEditors, AngleIsNormalisedBeforeItIsReported)
{
    TGradientWorker worker;
    int angleReports = 0;
    worker.OnAngleChanged = [&](QObject*) { ++angleReports; };
    // The text is cut to three characters before it is read: 0400 becomes 040 and gives 40, where
    // 400 would have been limited to 360. The leading zero stays visible, and an empty edit
    // becomes 0.
    struct Case {
        const char* typed;
        const char* shown;
        int angle;
    } cases[] = {{"0400", "040", 40}, {"999", "360", 360}, {"", "0", 0}, {"90", "90", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        worker.AngleEdit()->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(worker.AngleEdit(), Qt::Key_Return);
        EXPECT_EQ(worker.AngleEdit()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(worker.Gradient().Angle, c.angle);
    }
    // One report per Return. Each case gives an angle different from the one before it.
    EXPECT_EQ(angleReports, 4);
}

TEST(ColorEditors, GradientStopsChooseWhichColourIsEdited)
{
    TGradientWorker worker;
    EXPECT_TRUE(worker.StartStopSelected());
    EXPECT_EQ(worker.Gradient().ColorRatio1, 1.0f);
    int selections = 0;
    worker.OnSelectChanged = [&](QObject*) { ++selections; };
    // The values are the start colour, the end colour, 0 and 1, then the angle. Colours are
    // written opacity, red, green, blue, so the start is blue and the end red.
    worker.SetGradient({0xFF0000FF, 0xFFFF0000, 0, 1, 45});
    EXPECT_EQ(worker.AngleEdit()->text(), QStringLiteral("45"));
    EXPECT_EQ(worker.SelectedStopColor(), 0xFF0000FFu);

    TControlPoint* end = worker.Tracker()->StopPoint();
    // The press alone selects the stop; no release is needed.
    QTest::mousePress(end, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(worker.EndStopSelected());
    EXPECT_FALSE(worker.StartStopSelected());
    EXPECT_EQ(end->FillColor(), 0xFF606060u);
    EXPECT_EQ(worker.Tracker()->StartPoint()->FillColor(), 0xFFB9B9B9u);
    EXPECT_EQ(worker.SelectedStopColor(), 0xFFFF0000u);
    // Only the selected stop is written: the end colour turns green and the start colour stays
    // blue.
    worker.SetSelectedStopColor(0xFF00FF00);
    EXPECT_EQ(worker.Gradient().Color1, 0xFF00FF00u);
    EXPECT_EQ(worker.Gradient().Color, 0xFF0000FFu);
    // The stop already selected raises nothing.
    QTest::mousePress(end, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(selections, 1);

    // The markers sit under the bar's two ends.
    worker.show();
    // The bar is found by its object name, so renaming it makes this lookup return null.
    const QRect bar = worker.Tracker()->findChild<QWidget*>(QStringLiteral("GradientBar"))->geometry();
    TControlPoint* start = worker.Tracker()->StartPoint();
    EXPECT_EQ(start->x() + start->width() / 2, bar.left());
    // Left plus width is used because QRect::right() lies one pixel short of it.
    EXPECT_EQ(end->x() + end->width() / 2, bar.left() + bar.width());
    EXPECT_EQ(end->y(), 22);
}

TEST(ColorEditors, AdvancedPanelReportsDragsOnceAndNoEchoes)
{
    TAdvColorPanel panel;
    int changing = 0;
    std::vector<bool> changed;
    panel.OnChanging = [&](QObject*) { ++changing; };
    panel.OnChanged = [&](QObject*, bool byMouse) { changed.push_back(byMouse); };

    panel.SetColor(0x80FF0000);
    EXPECT_EQ(panel.Color(), 0x80FF0000u);
    panel.SetColor(0xFF3366CC);
    EXPECT_EQ(panel.Color(), 0xFF3366CCu);
    // For 3366CC, blue is the largest channel and the spread is 153, so the hue is 60 * (4 + (51 -
    // 102) / 153) = 220 degrees. The track holds it as a fraction of a full turn.
    EXPECT_NEAR(panel.HueTrack()->Value(), 220 / 360.0, 0.005);
    // A grey keeps the hue the track shows.
    panel.SetColor(0xFF808080);
    EXPECT_NEAR(panel.HueTrack()->Value(), 220 / 360.0, 0.005);
    EXPECT_EQ(changing, 0);
    EXPECT_TRUE(changed.empty());

    TColorQuad* quad = panel.Quad();
    QTest::mousePress(quad, Qt::LeftButton, {}, QPoint(229, 63));
    QTest::mouseMove(quad, QPoint(200, 20));
    QTest::mouseRelease(quad, Qt::LeftButton, {}, QPoint(200, 20));
    // Only a lower bound is set on the previews, but the release must give exactly one final
    // report.
    EXPECT_GE(changing, 1);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0]);
    // Saturation is the horizontal position divided by 229, so x = 200 gives about 0.873.
    EXPECT_NEAR(quad->Sat(), 200 / 229.0, 1e-9);

    changing = 0;
    THueTrackBar* hue = panel.HueTrack();
    QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(8, 3));
    QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(8, 3));
    EXPECT_EQ(changing, 1);
    ASSERT_EQ(changed.size(), 2u);
    // A hue drag is reported with the mouse flag false, unlike a drag in the quad, even though
    // both come from the mouse.
    EXPECT_FALSE(changed[1]);
    EXPECT_EQ(quad->Hue(), 0);
}

} // namespace
