/*
 * Checks how TProperties reads name=value lines from text and streams, and the line splitting and
 * trimming helpers beside it. Bytes are decoded first, by their byte order mark or else by the
 * default encoding, and then taken line by line into the set of values. Loading adds to that set,
 * with a later value replacing an earlier one of the same name.
 */
#include "base/core/FileReader.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

TProperties Parse(const QByteArray& bytes)
{
    TProperties properties;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    properties.LoadFromStream(buffer);
    return properties;
}

TEST(FileReaderTest, LineRules)
{
    // Five names remain: a, b, ";k", c and last. A semicolon marks a comment only as the very
    // first character, so " ;k = v" is kept. Lines with an empty name or no separator are dropped,
    // only the first "=" separates, and a lone \r ends a line too.
    const TProperties p = Parse(
        "a=1\r\n"
        "  b  =  x = y  \n"
        "=leading\n"
        " ;k = v\n"
        ";comment=1\n"
        "no separator\n"
        "\t\n"
        "c\t=\t\r"
        "a=2\n"
        "last=end");
    EXPECT_EQ(5, p.Count());
    EXPECT_EQ("2", p.Values("a"));
    EXPECT_EQ("x = y", p.Values("b"));
    EXPECT_EQ("v", p.Values(";k"));
    EXPECT_EQ("", p.Values("c"));
    EXPECT_EQ("end", p.Values("last"));
    // Names are case-sensitive, and an unknown one reads as an empty text, just like c, whose
    // value is empty.
    EXPECT_EQ("", p.Values("A"));
    EXPECT_EQ("", p.Values("missing"));
}

TEST(FileReaderTest, ByteOrderMarkDecidesElseTheDefaultEncoding)
{
    const QString text = QString::fromUtf8("名前=Grüße\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 bom", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf-16le bom", EncodeTextBytes(text, TTextEncoding::Utf16LE())},
        {"utf-16be bom", EncodeTextBytes(text, TTextEncoding::Utf16BE())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TProperties p = Parse(c.bytes);
        ASSERT_EQ(1, p.Count());
        EXPECT_EQ(QString::fromUtf8("Grüße"), p.Values(QString::fromUtf8("名前")));
    }

    TProperties latin;
    // The byte E9 on its own is not valid UTF-8, so the right text comes back only if the default
    // encoding set here is used.
    latin.SetDefaultEncoding({QStringConverter::Latin1, false});
    QBuffer buffer;
    buffer.setData("k=caf\xE9");
    buffer.open(QIODevice::ReadOnly);
    latin.LoadFromStream(buffer);
    EXPECT_EQ(QString::fromUtf8("café"), latin.Values("k"));
}

TEST(FileReaderTest, LoadingAddsToWhatIsThereFromTheStreamPosition)
{
    TProperties p;
    p.LoadFromText("a=text\nb=text\n");
    QBuffer buffer;
    buffer.setData("skipped=1\na=stream\nc=stream\n");
    buffer.open(QIODevice::ReadOnly);
    // The first line, "skipped=1" with its line end, is exactly 10 bytes long, so reading starts
    // at "a=stream".
    buffer.seek(10);
    p.LoadFromStream(buffer);
    EXPECT_EQ(3, p.Count());
    EXPECT_EQ("stream", p.Values("a"));
    EXPECT_EQ("text", p.Values("b"));
    EXPECT_EQ("", p.Values("skipped"));
}

TEST(FileReaderTest, SplitAndTrimHelpers)
{
    // \r\n counts as one line end, while the lone \r after it closes an empty line. The last \n
    // closes the final empty line and does not open another.
    EXPECT_EQ((QStringList{"a", "", "b", "c", ""}), SplitTextLines("a\r\n\rb\nc\n\n"));
    EXPECT_EQ(QStringList{}, SplitTextLines(""));
    EXPECT_EQ(QString("a \x01 b"), TrimBlanksAndControls(QString("\x01\t a \x01 b\r\n ")));
    // The no-break space is not among the blanks that are trimmed.
    EXPECT_EQ(QString::fromUtf8("\u00A0x"), TrimBlanksAndControls(QString::fromUtf8(" \u00A0x")));
}

} // namespace
