// The help menu's small dialogs. The keyboard shortcut list: keys written as
// people write them, one row per command in the given order, and the two
// columns sharing the width. The WeChat account dialog: its code and texts.
#include "ui/helpviews/FormShortCuts.h"
#include "ui/helpviews/FormVellWechat.h"

#include "common/TestSupport.h"

#include "ui/controls/QxComsTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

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
    QApplication::processEvents();
    EXPECT_EQ(dialog.Title(), QStringLiteral("Plotvane Keyboard shortcuts"));
    QTableWidget& grid = *dialog.Grid();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("Undo"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("Ctrl + Z"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("<b>Run</b>")) << "names are shown as text";
    const int width = grid.viewport()->width();
    EXPECT_EQ(grid.columnWidth(0), width / 2);
    EXPECT_EQ(grid.columnWidth(1), width - width / 2 - 20);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(VellWechatDialogTest, ShowsTheAccountCodeAndName)
{
    QxComsTest::LoadEnglishTexts();
    TFrm_VellWechat dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.Title(), QStringLiteral("WeChat ID"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("WeChat ID: Plotvane"));
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("Follow Plotvane & enjoy fun in prototyping."));
    const QImage code = TFrm_VellWechat::AccountPicture();
    EXPECT_EQ(code.size(), QSize(258, 258));
    // The finder square's dark ring and light gap, top left.
    const int margin = (258 - 29 * 8) / 2;
    EXPECT_EQ(code.pixelColor(margin + 4, margin + 4), QColor(0x2B, 0x31, 0x38));
    EXPECT_EQ(code.pixelColor(margin + 8 + 4, margin + 8 + 4), QColor(Qt::white));
    TestSupport::SaveImageForReview(dialog.grab().toImage(), QStringLiteral("wechat_dialog"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
}
