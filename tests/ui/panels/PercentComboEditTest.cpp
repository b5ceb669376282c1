// The zoom box's percentages and the sync badge's pictures.
#include "base/utils/UAppRes.h"
#include "ui/panels/UPercentComboEdit.h"
#include "ui/panels/USyncButton.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how the zoom box reads, clamps and reports percentages, and which picture the sync badge
// shows for a state. Commit enters text and presses Return, the route that reports a value, and
// TReports gathers those reports through OnChangeProc. SetValue changes the shown text without any
// report.
struct TReports {
    QList<int> Values;
    void Attach(TPercentComboEdit& box)
    {
        // The hook keeps the address of this object, so a copy of it would gather nothing.
        box.OnChangeProc = [this](int value) { Values << value; };
    }
};

void Commit(TPercentComboEdit& box, const QString& typed)
{
    box.lineEdit()->setText(typed);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
}

TEST(PercentComboEditTest, NormalisingKeepsTheDigitsBeforeTheFirstPercent)
{
    // Blanks and leading zeros go and reading stops at the percent sign: 12%3 gives 12, not 123.
    // Text without digits gives nothing.
    const struct {
        const char* Text;
        const char* Digits;
    } cases[] = {{" 050% ", "50"}, {"12%3", "12"}, {"%", ""}, {"", ""}, {"007", "7"}, {"abc", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TPercentComboEdit::NormalizePercentText(c.Text), QString(c.Digits)) << c.Text;
}

TEST(PercentComboEditTest, TypedValuesAreCleanedAndClampedToTheSteps)
{
    TPercentComboEdit box;
    EXPECT_EQ(box.MinValue(), 6);
    EXPECT_EQ(box.MaxValue(), 400);
    EXPECT_EQ(box.count(), 14);
    TReports reports;
    reports.Attach(box);
    const struct {
        const char* Typed;
        const char* Shown;
        int Reported;
    } cases[] = {{"050%", "50%", 50}, {"999", "400%", 400}, {"1", "6%", 6}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the check below proves exactly one report, made after
        // clamping: 999 is reported as 400.
        reports.Values.clear();
        Commit(box, c.Typed);
        EXPECT_EQ(box.currentText(), QString(c.Shown)) << c.Typed;
        EXPECT_EQ(reports.Values, QList<int>({c.Reported})) << c.Typed;
    }

    box.SetValue(80);
    Commit(box, "");
    EXPECT_EQ(box.currentText(), "80%") << "an empty box keeps the last value set";
    // Set without pressing Return, so Value() has to make sense of the raw text.
    box.lineEdit()->setText("%");
    EXPECT_EQ(box.Value(), 100) << "no digit reads as 100";
}

TEST(PercentComboEditTest, SettingTheValueClampsAndReportsNothing)
{
    TPercentComboEdit box;
    TReports reports;
    reports.Attach(box);
    box.SetValue(800);
    EXPECT_EQ(box.currentText(), "400%");
    EXPECT_TRUE(reports.Values.isEmpty());

    // The limits come from the list, here its first and last entries; an empty list falls back to
    // 0 and 100.
    box.SetItems({"10%", "20%", "50%"});
    EXPECT_EQ(box.MinValue(), 10);
    EXPECT_EQ(box.MaxValue(), 50);
    box.SetItems({});
    EXPECT_EQ(box.MinValue(), 0);
    EXPECT_EQ(box.MaxValue(), 100);
}

TEST(SyncButtonTest, StatesShowTheirPictureAndTheSameStateChangesNothing)
{
    TSyncButton badge;
    EXPECT_TRUE(badge.Picture().isNull());
    badge.SetSyncState(TSyncState::SyChange);
    EXPECT_EQ(badge.Picture(), SyncStateExceptImage());
    // Equal pictures can be separate objects, so comparing them would not reveal a needless
    // replacement. The cache key changes when a new image is put in.
    const qint64 key = badge.Picture().cacheKey();
    badge.SetSyncState(TSyncState::SyChange);
    EXPECT_EQ(badge.Picture().cacheKey(), key) << "the same state keeps its picture";
    badge.SetSyncState(TSyncState::SyFinish);
    EXPECT_EQ(badge.Picture(), SyncStateNoneImage());
    badge.SetSyncState(TSyncState::SyNone);
    EXPECT_TRUE(badge.Picture().isNull());
}

} // namespace
