// Counting what a replacement replaces: occurrences never overlap, and the
// comparison keeps the letter case.
#include "ui/editor/UVellTextReplace.h"

#include <gtest/gtest.h>

TEST(TextReplace, CountsNonOverlappingCaseSensitiveOccurrences)
{
    // In "aaa" the first match uses up two letters and the one left over is too short for another,
    // hence 1.
    const struct {
        const char* Text;
        const char* Find;
        int Count;
    } cases[] = {
        {"shopshop", "shop", 2},
        {"aaa", "aa", 1},
        {"Shop and shop", "shop", 1},
        {"", "shop", 0},
        {"anything", "", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        const QString find = QString::fromUtf8(c.Find);
        EXPECT_EQ(TVellTextReplace::CountOccurrences(text, find), c.Count) << c.Text << " / " << c.Find;
        // Qt's replace would insert the mark around every character for an empty search text. No
        // case contains '#', so counting marks counts replacements.
        if (!find.isEmpty()) {
            EXPECT_EQ(QString(text).replace(find, QStringLiteral("#")).count(QLatin1Char('#')), c.Count)
                << "the count matches what replacing consumes";
        }
    }
}
