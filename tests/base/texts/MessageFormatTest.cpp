// Language texts with "%s" and "%d" placeholders filled in order.
#include "base/texts/UMessageFormat.h"

#include <gtest/gtest.h>

TEST(MessageFormat, FillsPlaceholdersInOrderAndNeverTwice)
{
    // The third case is behind "never twice": the inserted "%s%d" stays literal, so filled text is
    // not scanned again. One argument for two placeholders leaves the second "%s" standing, and an
    // argument without a placeholder is dropped.
    const struct {
        const char* Text;
        QStringList Args;
        const char* Expected;
    } cases[] = {
        {"Made %d replacement(s) in %d page(s).", {"3", "2"}, "Made 3 replacement(s) in 2 page(s)."},
        {"%s backups since %s.", {"4", "05/01/2024"}, "4 backups since 05/01/2024."},
        {"Hello %s", {"%s%d"}, "Hello %s%d"},
        {"%s and %s", {"one"}, "one and %s"},
        {"No placeholder", {"x"}, "No placeholder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPlaceholders(QString::fromUtf8(c.Text), c.Args), QString::fromUtf8(c.Expected)) << c.Text;
}
