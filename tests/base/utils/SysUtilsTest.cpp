/*
 * Checks a mixed set of helpers: resource lookup, image type detection, file name rules, text
 * splitting, pinyin initials, the clipboard, system information and date reading. Missing bitmaps
 * and unreadable files are reported through a null image or an unknown type, while a missing data
 * stream and an unknown split mode raise EPlainError. Split tests begin with a stale entry in the
 * list to prove that the call replaces its contents.
 */
#include "base/utils/UClipboardText.h"
#include "base/core/Error.h"
#include "base/utils/USysUtils.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>


namespace {

// A bitmap that Qt's widget library compiles into every program, so the
// resource path is exercised without resources of our own.
const QString BuiltInImageKey = "qt-project.org/qmessagebox/images/qtlogo-64.png";

} // namespace

TEST(SysUtilsResources, ResourceKeyFromPathReplacesSeparatorsBlanksAndParentheses)
{
    // A run of slashes or backslashes becomes one underscore, but blanks and parentheses are
    // replaced one by one: the blank and the bracket before the 2 give two underscores. Dots and
    // hyphens stay.
    const struct { QString path, key; } cases[] = {
        {"icons/add item (2).png", "icons_add_item__2_.png"},
        {"a//b", "a_b"},
        {"a\\\\b", "a_b"},
        {"a\\b/c", "a_b_c"},
        {"plain-name.png", "plain-name.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceKeyFromPath(c.path), c.key) << c.path.toStdString();
}

TEST(SysUtilsResources, LoadsBuiltInBitmapsAndReportsMissingOnes)
{
    const QImage image = LoadBitmapFromResourceKey(BuiltInImageKey);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
    EXPECT_TRUE(LoadBitmapFromResourceKey("no_such_bitmap").isNull());
    EXPECT_TRUE(LoadBitmapFromResourceKey("").isNull());
    EXPECT_TRUE(LoadBitmapFromResourcePath("no such/bitmap (1).png").isNull());

    // The caller owns the stream, which is open for reading only.
    const std::unique_ptr<QIODevice> stream = CreateRCDataStream(BuiltInImageKey);
    EXPECT_TRUE(stream->isReadable());
    EXPECT_FALSE(stream->isWritable());
    // The start of the PNG signature. The hex escape ends before the P, as that is no hex digit.
    EXPECT_EQ(stream->read(4), QByteArray("\x89PNG"));
    EXPECT_THROW(CreateRCDataStream("no_such_data"), EPlainError);
}

TEST(SysUtilsResources, DetectImageFileTypeByFirstTwoBytes)
{
    const QString folder = TestSupport::NewTempFolder();
    // Two bytes decide the type, so a file with a single B is unknown although a bitmap starts
    // with that letter.
    const struct { QByteArray bytes; int kind; } cases[] = {
        {"BM\x10\x00", iftBitmap},
        {QByteArray::fromHex("ffd8ffe0"), iftJpeg},
        {"GIF89a", iftGif},
        {QByteArray::fromHex("0a0501"), iftPcx},
        {QByteArray::fromHex("89504e47"), iftPng},
        {"PK\x03\x04", iftUnknown},
        {"B", iftUnknown},
        {"", iftUnknown},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new file per case, so no bytes remain from the one before.
        const QString path = folder + "/f" + QString::number(n++);
        TestSupport::WriteAll(path, c.bytes);
        EXPECT_EQ(DetectImageFileType(path), c.kind) << c.bytes.toHex().toStdString();
    }
    // A file that cannot be opened counts as unknown and raises nothing.
    EXPECT_EQ(DetectImageFileType(folder + "/missing"), iftUnknown);
}

TEST(SysUtilsNames, FileNameChecks)
{
    // Passing true for withDot refuses a dot anywhere; with false a dot is refused only at the
    // start or the end. The reserved characters fail in the cases below with false, and an empty
    // name passes.
    const struct { QString name; bool withDot, valid; } cases[] = {
        {"a.b", true, false},
        {"a.b", false, true},
        {".a", false, false},
        {"a.", false, false},
        {"plain name", true, true},
        {"a/b", false, false},
        {"a\\b", false, false},
        {"a:b", false, false},
        {"what?", false, false},
        {"st*r", false, false},
        {"say \"hi\"", false, false},
        {"<tag>", false, false},
        {"a|b", false, false},
        {"", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.name, c.withDot), c.valid) << c.name.toStdString() << " withDot=" << c.withDot;

    // The dot is removed along with the reserved characters, so j.k becomes jk, although
    // IsValidFileName can accept an inner dot. Blanks and parentheses stay.
    EXPECT_EQ(RemoveInvalidFileNameChars(R"(a\b/c:d?e*f"g<h>i|j.k)"), "abcdefghijk");
    EXPECT_EQ(RemoveInvalidFileNameChars("Page 1 (copy)"), "Page 1 (copy)");
}

TEST(SysUtilsNames, PlatformIdentifier)
{
    EXPECT_EQ(PlatformIdentifier(), "windows");
}

TEST(SysUtilsText, SplitTextAtCommas)
{
    // Mode 1 follows CSV quoting: a quoted item may hold commas, and a doubled quote inside it
    // stands for one. The full-width comma separates only when the text has no plain comma, so the
    // mixed case splits in two, not three. A comma at either end adds an empty item, while an
    // empty text gives no items.
    const struct { QString text; QStringList items; } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b, c", {"a b", " c"}},
        {QString::fromUtf8("北京，上海"), {QString::fromUtf8("北京"), QString::fromUtf8("上海")}},
        {"single", {"single"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
        {QString::fromUtf8("a，b,c"), {QString::fromUtf8("a，b"), "c"}},
        {"", {}},
    };
    QStringList list;
    for (const auto& c : cases) {
        list = {"stale"};
        SplitText(list, 1, c.text);
        EXPECT_EQ(list, c.items) << c.text.toStdString();
    }
}

TEST(SysUtilsText, SplitTextIntoLines)
{
    // Mode 0 ends a line at LF and drops CR wherever it stands, so a CR alone joins its
    // neighbours: a, CR, b reads as ab. A final LF closes the last line without adding an empty
    // one, which is why two LFs give two items.
    const struct { QString text; QStringList items; } cases[] = {
        {"line one\r\n\r\nline two", {"line one", "", "line two"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r", {"a"}},
        {"a\rb", {"ab"}},
        {"\n\n", {"", ""}},
        {"", {}},
    };
    QStringList list;
    for (const auto& c : cases) {
        list = {"stale"};
        SplitText(list, 0, c.text);
        EXPECT_EQ(list, c.items) << c.text.toStdString();
    }
}

TEST(SysUtilsText, SplitTextRejectsUnknownMode)
{
    QStringList list;
    try {
        SplitText(list, 2, "a,b");
        FAIL() << "no exception";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "Delimite mode error.");
    }
}

TEST(SysUtilsText, PinyinInitials)
{
    // Initials come from a table of character codes. A character outside its range is handed back
    // unchanged, as is Latin text, so the result is as long as the input here.
    const struct { QString c; QChar initial; } cases[] = {
        {QString::fromUtf8("啊"), 'A'},   // first code of the table
        {QString::fromUtf8("座"), 'Z'},   // last code of the table
        {QString::fromUtf8("中"), 'Z'},
        {QString::fromUtf8("国"), 'G'},
        {QString::fromUtf8("亍"), QString::fromUtf8("亍")[0]}, // level-2 character, beyond the table
        {QString::fromUtf8("あ"), QString::fromUtf8("あ")[0]}, // two bytes, below the table
        {"q", 'q'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToPinyinInitials(c.c), QString(c.initial)) << c.c.toStdString();

    EXPECT_EQ(TextToPinyinInitials(QString::fromUtf8("Hello 世界")), "Hello SJ");
    EXPECT_EQ(TextToPinyinInitials("Latin text, 123!"), "Latin text, 123!");
}

TEST(SysUtilsDesktop, SystemFontFamily)
{
    // The family differs between machines, so just its presence is checked.
    EXPECT_FALSE(GetSystemFontFamily().isEmpty());
}

TEST(SysUtilsDesktop, ClipboardTextRoundTrip)
{
    // Fatal on failure, since the read below would then compare whatever the clipboard held
    // before. The test overwrites the user's clipboard.
    ASSERT_TRUE(SetClipboardText(QString::fromUtf8("copied <control/> 中")));
    EXPECT_EQ(GetClipboardText(), QString::fromUtf8("copied <control/> 中"));
    // Setting an empty text counts as success and must replace the earlier text.
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_EQ(GetClipboardText(), "");
}

TEST(SysUtilsSystem, OSInfoTextLinesEndWithCrLf)
{
    const QString text = GetOSInfoText();
    ASSERT_TRUE(text.endsWith("\r\n"));
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 10); // nine lines and the empty rest after the last CR LF
    EXPECT_FALSE(lines[0].isEmpty());
    const char* labels[] = {"Architecture: ", "Platform: ", "Build: ", "Major: ", "Minor: ",
                            "Name: ", "Service Pack - Major: ", "Service Pack - Minor: "};
    // Offset by one because the first line carries no label.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(labels[i])) << lines[i + 1].toStdString();
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));
}

TEST(SysUtilsSystem, SchemaDateTimesReadAsUtc)
{
    // The reference moment: 14:07:09 at +08:00 is 06:07:09 in UTC.
    const QDateTime utc(QDate(2024, 3, 5), QTime(6, 7, 9), Qt::UTC);
    EXPECT_EQ(ISO8601ToUTC("2024-03-05T14:07:09+08:00"), utc);
    EXPECT_EQ(ISO8601ToUTC("2024-03-05T06:07:09Z"), utc);
    // Date comparison looks at the moment alone, so the UTC marking needs a check of its own.
    EXPECT_EQ(ISO8601ToUTC("2024-03-05T06:07:09Z").timeSpec(), Qt::UTC);
    EXPECT_EQ(ISO8601ToUTC("2024-03-05T06:07:09.250Z"), utc.addMSecs(250));
    // Text without a zone is taken as local time, so the expected value is converted from the
    // machine's own zone.
    EXPECT_EQ(ISO8601ToUTC("2024-03-05T14:07:09"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toUTC());
    EXPECT_FALSE(ISO8601ToUTC("yesterday").isValid());
}

TEST(SysUtilsEnums, DirectionSet)
{
    TDirections both = {TDirection::SmHori, TDirection::SmVert};
    EXPECT_TRUE(both.Contains(TDirection::SmHori));
    // Removing one direction must leave the other in the set.
    both.Exclude(TDirection::SmHori);
    EXPECT_FALSE(both.Contains(TDirection::SmHori));
    EXPECT_TRUE(both.Contains(TDirection::SmVert));
    EXPECT_TRUE(TDirections().IsEmpty());
}
