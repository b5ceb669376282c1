// The keyboard shortcut list: keys written as people write them, one row
// per command in the given order, and the two columns sharing the width.
#include "ui/helpviews/FormShortCuts.h"

#include "ui/controls/QxComsTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// Checks how the shortcut dialog writes key sequences and how it lays out the rows it is given.
// The first test needs no window, as KeysText is called on the class itself; the second fills a
// dialog, shows it and measures its grid.
TEST(ShortCutsDialogTest, KeysAreSpacedAsPeopleWriteThem)
{
    const struct {
        const char* Portable;
        const char* Shown;
    } cases[] = {
            {"Ctrl+Shift+N", "Ctrl + Shift + N"},
            {"F1", "F1"},
            {"Ctrl+F1", "Ctrl + F1"},
            {"Del", "Del"},
            {"Ctrl++", "Ctrl + +"},
            {"Ctrl+Tab", "Ctrl + Tab"},
            {"Ctrl+K, Ctrl+L", "Ctrl + K, Ctrl + L"},
    };
    // In Ctrl++ the last plus is a key and not a separator, and in the two-step sequence the comma
    // keeps its place without a space before it.
    for (const auto& each : cases)
        EXPECT_EQ(TFrm_ShortCuts::KeysText(QKeySequence::fromString(QString::fromLatin1(each.Portable),
                                                                    QKeySequence::PortableText)),
                  QString::fromLatin1(each.Shown))
                << each.Portable;
}

TEST(ShortCutsDialogTest, ShowsTheRowsInOrderInTwoColumnsOfTheWidth)
{
    QxComsTest::LoadEnglishTexts();
    TFrm_ShortCuts dialog;
    dialog.SetRows({{QStringLiteral("Save"), QStringLiteral("Ctrl + S")},
                    {QStringLiteral("Undo"), QStringLiteral("Ctrl + Z")},
                    {QStringLiteral("<b>Run</b>"), QStringLiteral("F5")}});
    dialog.show();
    // Column widths are settled during layout, so pending events run before they are read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.Title(), QStringLiteral("Plotvane Keyboard shortcuts"));
    QTableWidget& grid = *dialog.Grid();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("Undo"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("Ctrl + Z"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("<b>Run</b>")) << "names are shown as text";
    const int width = grid.viewport()->width();
    // Halving rounds down, and the second column gets the rest less 20 pixels: a width of 301
    // gives 150 and 131.
    EXPECT_EQ(grid.columnWidth(0), width / 2);
    EXPECT_EQ(grid.columnWidth(1), width - width / 2 - 20);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}
