// The help menu's small dialogs. The keyboard shortcut list: keys written as
// people write them, one row per command in the given order, and the two
// columns sharing the width. The WeChat account dialog: its code and texts.
#include "ui/helpviews/FormShortCuts.h"
#include "ui/helpviews/FormVellWechat.h"
#include "ui/helpviews/UShortCutList.h"

#include "common/TestSupport.h"

#include "ui/controls/QxComsTestSupport.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// Checks the help dialogs from their data to the window on screen. TShortCutList turns XML into
// rows, asking a callback for the keys of each command named in braces; KeysText writes a key
// sequence for display; and the shortcut dialog shows the finished rows it is given. The dialog
// tests load the English texts before they build a dialog, let Qt process its events before they
// measure, and close the dialog with a key at the end.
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
    // Parsing as portable text keeps the input the same on each platform. Ctrl++ is the hard case:
    // its second plus is the key itself, so putting spaces round each plus sign would give one
    // space too many.
    for (const auto& each : cases)
        EXPECT_EQ(TFrm_ShortCuts::KeysText(QKeySequence::fromString(QString::fromLatin1(each.Portable),
                                                                    QKeySequence::PortableText)),
                  QString::fromLatin1(each.Shown))
                << each.Portable;
}

// The list's rows in the user's language, this platform's only; each
// command's keys filled in, a way whose command has lost its key left out.
TEST(ShortCutListTest, ReadsTheRowsOfTheLanguageWithTheCommandsKeys)
{
    // Each item covers one case: both platforms and two languages, two commands in one value, an
    // item for the other platform only, and a command that has no key.
    const QByteArray xml = R"(<shortcut>
  <!-- a comment between items -->
  <item><win><zhCN><name>克隆</name><value>{Act_Clone} / Alt + 鼠标拖动</value></zhCN>
             <enUS><name>Clone</name><value>{Act_Clone} / Alt + Mouse drag</value></enUS></win>
        <mac><enUS><name>Clone (Mac)</name><value>Command + D</value></enUS></mac></item>
  <item><win><enUS><name>Nudge</name><value>{Act_Up} / {Act_Down}</value></enUS></win></item>
  <item><mac><enUS><name>Only on the Mac</name><value>Command + R</value></enUS></mac></item>
  <item><win><enUS><name>Run</name><value>{Act_Gone} / F5</value></enUS></win></item>
</shortcut>)";
    // An unknown name such as Act_Gone yields an empty string, which is how the reader learns that
    // a command has no key.
    const TShortCutList::TKeysOf keys = [](const QString& name) {
        static const QHash<QString, QString> table{{QStringLiteral("Act_Clone"), QStringLiteral("Ctrl + D")},
                                                   {QStringLiteral("Act_Up"), QStringLiteral("Up")},
                                                   {QStringLiteral("Act_Down"), QStringLiteral("Down")}};
        return table.value(name);
    };
    const auto rows = [&](const char* language) {
        QStringList shown;
        // LanguageElement turns the language's name into the name of the element to read, such as
        // enUS.
        for (const TShortCutRow& row : TShortCutList::Read(xml, TShortCutList::LanguageElement(QString::fromLatin1(language)), keys))
            shown << row.Name + QStringLiteral(" = ") + row.Keys;
        return shown;
    };
    // In the last row {Act_Gone} yields nothing, so it goes together with its separator, and
    // "{Act_Gone} / F5" becomes "F5". The row made for the Mac alone is absent.
    EXPECT_EQ(rows("English"), (QStringList{QStringLiteral("Clone = Ctrl + D / Alt + Mouse drag"),
                                            QStringLiteral("Nudge = Up / Down"), QStringLiteral("Run = F5")}));
    EXPECT_EQ(rows("French"), rows("English")) << "a language the list lacks reads English";
    // There is no fallback for single items: only the first has a zhCN element, so one row
    // remains.
    EXPECT_EQ(rows("Chinese"), QStringList{QStringLiteral("克隆 = Ctrl + D / Alt + 鼠标拖动")})
            << "items without the language are skipped";
    // Traditional Chinese is a known language that this XML lacks, so the result is empty. Falling
    // back to English is for languages the list does not know, such as French.
    EXPECT_TRUE(rows("ChineseTraditional").isEmpty());
    // The unclosed elements make the whole text fail, and the answer is an empty list instead of
    // an exception.
    EXPECT_TRUE(TShortCutList::Read("<shortcut><item>", QStringLiteral("enUS"), keys).isEmpty()) << "unreadable";
}

// The program's list: every row, in each built-in language, with keys for
// each whenever the commands it names have theirs.
TEST(ShortCutListTest, TheBuiltInListHasEveryRowInEveryLanguage)
{
    QStringList asked;
    // The comma operator first records the name and then returns a key, so each command asked
    // about has one and no way is left out.
    const TShortCutList::TKeysOf keys = [&](const QString& name) { return asked << name, QStringLiteral("K"); };
    for (const char* language : {"English", "Chinese", "ChineseTraditional"}) {
        const QList<TShortCutRow> rows = TShortCutList::ReadBuiltIn(QString::fromLatin1(language), keys);
        // Adding or removing a built-in row changes this number, and the three languages must stay
        // equal in length.
        ASSERT_EQ(rows.size(), 64) << language;
        // A brace left in the keys would be a command name that was never replaced.
        for (const TShortCutRow& row : rows)
            EXPECT_TRUE(!row.Name.isEmpty() && !row.Keys.isEmpty() && !row.Keys.contains(QLatin1Char('{')))
                    << language << ": " << row.Name.toStdString();
    }
    const QList<TShortCutRow> english = TShortCutList::ReadBuiltIn(QStringLiteral("English"), keys);
    EXPECT_EQ(english.first().Name, QStringLiteral("New project"));
    EXPECT_EQ(english.last().Name, QStringLiteral("View keyboard shortcuts"));
    // Shows that names in braces reach the callback exactly as the list spells them.
    EXPECT_TRUE(asked.contains(QStringLiteral("Act_shortCuts")));
}

TEST(ShortCutsDialogTest, ShowsTheRowsInOrderInTwoColumnsOfTheWidth)
{
    QxComsTest::LoadEnglishTexts();
    TFrm_ShortCuts dialog;
    dialog.SetRows({{QStringLiteral("Save"), QStringLiteral("Ctrl + S")},
                    {QStringLiteral("Undo"), QStringLiteral("Ctrl + Z")},
                    {QStringLiteral("<b>Run</b>"), QStringLiteral("F5")}});
    dialog.show();
    // The columns take their widths when the window is laid out, so events must run before the
    // grid is measured.
    QApplication::processEvents();
    EXPECT_EQ(dialog.Title(), QStringLiteral("Plotvane Keyboard shortcuts"));
    QTableWidget& grid = *dialog.Grid();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("Undo"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("Ctrl + Z"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("<b>Run</b>")) << "names are shown as text";
    const int width = grid.viewport()->width();
    // The second column takes what the first leaves, less 20 pixels. A viewport of 401 gives 200
    // and 181, so the odd pixel goes to the second.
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
    // The margin is (258 - 232) / 2 = 13. Adding 4 gives 17, the middle of the first 8-pixel cell,
    // which is dark; one cell further in both directions is 25, in the light gap.
    EXPECT_EQ(code.pixelColor(margin + 4, margin + 4), QColor(0x2B, 0x31, 0x38));
    EXPECT_EQ(code.pixelColor(margin + 8 + 4, margin + 8 + 4), QColor(Qt::white));
    TestSupport::SaveImageForReview(dialog.grab().toImage(), QStringLiteral("wechat_dialog"));
    // Return closes this dialog, as Escape closes the shortcut list.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
}
