/*
 * Drives an in-memory INI store through its public calls: bytes or lines go in, typed reads and
 * the full line list come out, and saved bytes are compared with expected ones. Small helpers feed
 * it from buffers, so only the encoding and failure cases touch real temporary files. Each test
 * builds its own store and so stands alone, but inside a test the steps build on each other, as
 * later expectations see earlier writes and deletions.
 */
#include "base/core/MemIniFile.h"

#include "base/core/Error.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The buffer is opened at position zero, so the store sees the very first bytes, where a byte
// order mark stands.
void LoadBytes(TMemoryIniFile& ini, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ini.LoadFromStream(buffer);
}

QByteArray SaveBytes(TMemoryIniFile& ini)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ini.SaveToStream(buffer);
    return buffer.data();
}

QStringList Strings(const TMemoryIniFile& ini)
{
    QStringList list;
    ini.GetStrings(list);
    return list;
}

// Numbers must read the same whatever the user's locale says.
class GermanLocaleScope {
public:
    GermanLocaleScope() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocaleScope() { QLocale::setDefault(FSaved); }

private:
    // Default construction copies the default locale in force, and it happens before the
    // constructor body sets German; the destructor can therefore put the earlier locale back.
    QLocale FSaved;
};

// Ends with a blank line because the store writes one after each section; without it the saved
// bytes would differ from the loaded ones.
const QString Sample = QString::fromUtf8("[Texts]\nname=Grüße 你好\n\n");

TEST(MemIniFileTest, EncodingComesFromTheByteOrderMarkAndIsKeptForSaving)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        TTextEncoding expected;
    };
    // The UTF-16LE bytes come straight from the string's own code units, two bytes each, which
    // matches that encoding on a little-endian machine only.
    const Case cases[] = {
        {"utf-8", Sample.toUtf8(), TTextEncoding::Utf8()},
        {"utf-8 bom", "\xEF\xBB\xBF" + Sample.toUtf8(), TTextEncoding::Utf8WithBom()},
        {"utf-16le", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(Sample.utf16()), Sample.size() * 2),
         TTextEncoding::Utf16LE()},
        {"utf-16be", EncodeTextBytes(Sample, TTextEncoding::Utf16BE()), TTextEncoding::Utf16BE()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestSupport::NewTempFolder() + "/lang.ini";
        TestSupport::WriteAll(path, c.bytes);
        TMemoryIniFile ini;
        ini.LoadFromFile(path);
        // Section and key are spelled in another case than in the file, so this also needs lookups
        // that ignore case.
        EXPECT_EQ(QString::fromUtf8("Grüße 你好"), ini.ReadString("texts", "NAME", "?"));
        ASSERT_TRUE(ini.Encoding().has_value());
        EXPECT_TRUE(c.expected == *ini.Encoding());
        // Saving over the same path must give identical bytes, mark included, so the detected
        // encoding has to be used for writing and not just reported.
        ini.SaveToFile(path);
        EXPECT_EQ(c.bytes, TestSupport::ReadAll(path));
    }
}

TEST(MemIniFileTest, SetEncodingStaysAndOnlyItsOwnMarkIsSkipped)
{
    TMemoryIniFile ini(TTextEncoding::Utf16LE());
    LoadBytes(ini, EncodeTextBytes(Sample, TTextEncoding::Utf16LE()));
    EXPECT_EQ(QString::fromUtf8("Grüße 你好"), ini.ReadString("Texts", "name", "?"));

    TMemoryIniFile utf8(TTextEncoding::Utf8());
    LoadBytes(utf8, "\xEF\xBB\xBF[s]\nk=v\n");
    // The mark is dropped from the text, or "[s]" would not start its line, yet the encoding stays
    // plain UTF-8 and does not turn into the variant with a mark.
    EXPECT_TRUE(utf8.Encoding() == TTextEncoding::Utf8());
    EXPECT_EQ("v", utf8.ReadString("s", "k", "?"));

    // A mark of another encoding is no mark: it is read as text.
    TMemoryIniFile latin({QStringConverter::Latin1, false});
    LoadBytes(latin, "\xEF\xBB\xBF[s]\nk=caf\xE9\n[t]\nk=caf\xE9\n");
    EXPECT_TRUE(latin.Encoding() == TTextEncoding({QStringConverter::Latin1, false}));
    // Read as Latin-1, the three bytes become characters in front of "[s]", so that line is no
    // section header and its key belongs to no section. "[t]" starts its line and is found.
    EXPECT_EQ("?", latin.ReadString("s", "k", "?"));
    EXPECT_EQ(QString::fromUtf8("café"), latin.ReadString("t", "k", "?"));
}

TEST(MemIniFileTest, NewFileSavesUtf8WithoutMark)
{
    TMemoryIniFile ini;
    ini.WriteString("Texts", "name", QString::fromUtf8("Grüße 你好"));
    EXPECT_EQ(Sample.toUtf8(), SaveBytes(ini));
}

TEST(MemIniFileTest, LinesAreTrimmedAndSectionsMayRepeat)
{
    TMemoryIniFile ini;
    ini.SetStrings({
        "before=ignored",
        "  [  First Section  ]  ",
        "  key  =  a value = with equals  ",
        "; a comment",
        "\t",
        "bare line",
        "[Second]",
        "k=2",
        "[first section]",
        "key=duplicate",
        "other=3",
    });
    // Lines before the first section, comments and blank lines are dropped, and each section is
    // followed by one empty line. A line is split at its first "=" only, so the value keeps the
    // later ones.
    EXPECT_EQ((QStringList{"[First Section]", "key=a value = with equals", "bare line", "",
                           "[Second]", "k=2", "",
                           "[first section]", "key=duplicate", "other=3", ""}),
              Strings(ini));
    // Both spellings name two sections, but only the first match is searched: "other" stands in
    // the repeated one and is not found. A line without "=" is kept, yet it is no key.
    EXPECT_EQ("a value = with equals", ini.ReadString("FIRST SECTION", "KEY", "?"));
    EXPECT_EQ("?", ini.ReadString("first section", "other", "?"));
    EXPECT_EQ("?", ini.ReadString("first section", "bare line", "?"));

    // The one-argument form replaces what the list held; the form taking a section name, used in
    // NestedSections, appends.
    QStringList list{"stale"};
    ini.ReadSections(list);
    EXPECT_EQ((QStringList{"First Section", "Second", "first section"}), list);
    ini.ReadSection("First Section", list);
    EXPECT_EQ(QStringList{"key"}, list);
    ini.ReadSectionValues("First Section", list);
    EXPECT_EQ((QStringList{"key=a value = with equals", "bare line"}), list);

    // Erases the first match only, which uncovers the repeated section and its value.
    ini.EraseSection("FIRST SECTION");
    EXPECT_EQ("duplicate", ini.ReadString("First Section", "key", "?"));
}

TEST(MemIniFileTest, ReadIntegerAcceptsDecimalAndHexadecimal)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // The default 7 is no case's real value, so it marks a refusal. Hexadecimal may fill all 32
    // bits, so $FFFFFFFF wraps to -1, while nine digits are too many; decimal 3000000000 is above
    // 2147483647 and refused. A sign may precede the "$", but a prefix alone is no number.
    const Case cases[] = {
        {"42", 42},        {"-17", -17},       {"0x1F", 31},       {"0X1f", 31},    {"$1F", 31},
        {"-$10", -16},     {"$FFFFFFFF", -1},  {"0x", 7},          {"$", 7},        {"12ab", 7},
        {"0x1G", 7},       {"$123456789", 7},  {"3000000000", 7},  {"1.5", 7},      {"", 7},
        {"True", 7},       {"0x0", 0},
    };
    TMemoryIniFile ini;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ini.WriteString("n", "v", c.text);
        EXPECT_EQ(c.expected, ini.ReadInteger("n", "v", 7));
    }
    EXPECT_EQ(7, ini.ReadInteger("n", "missing", 7));
}

TEST(MemIniFileTest, TypedValuesAndTheirTexts)
{
    // German writes a decimal comma: a store that followed the locale would save "0,1" and read
    // "1,5" as 1.5. Declared first, the scope covers every call below.
    const GermanLocaleScope german;
    TMemoryIniFile ini;
    ini.WriteInteger("s", "int", -5);
    ini.WriteBool("s", "yes", true);
    ini.WriteBool("s", "no", false);
    ini.WriteFloat("s", "float", 0.1);
    ini.WriteTime("s", "time", QTime(7, 5, 9));
    ini.WriteString("s", "comma", "1,5");
    ini.WriteString("s", "empty", "");
    ini.WriteString("s", "two", "2");
    EXPECT_EQ((QStringList{"[s]", "int=-5", "yes=1", "no=0", "float=0.1", "time=07:05:09", "comma=1,5", "empty=",
                           "two=2", ""}),
              Strings(ini));

    EXPECT_TRUE(ini.ReadBool("s", "yes", false));
    EXPECT_FALSE(ini.ReadBool("s", "no", true));
    // A number other than 1 is true as well, while "1,5" is no integer and gives the default.
    EXPECT_TRUE(ini.ReadBool("s", "two", false));
    EXPECT_TRUE(ini.ReadBool("s", "comma", true));
    EXPECT_DOUBLE_EQ(0.1, ini.ReadFloat("s", "float", -1));
    EXPECT_DOUBLE_EQ(-1, ini.ReadFloat("s", "comma", -1));
    EXPECT_DOUBLE_EQ(-1, ini.ReadFloat("s", "empty", -1));
    EXPECT_EQ(QTime(7, 5, 9), ini.ReadTime("s", "time", QTime()));
    EXPECT_EQ(QTime(1, 2), ini.ReadTime("s", "comma", QTime(1, 2)));
}

TEST(MemIniFileTest, WritingDeletingAndCaseSensitivity)
{
    TMemoryIniFile ini;
    ini.WriteString("A", "k", "1");
    ini.WriteString("B", "k", "2");
    ini.WriteString("a", "K", "3");
    ini.WriteString("a", "j", "4");
    // Writing to "a" and "K" finds "[A]" and "k". The section keeps its first spelling, the key
    // line takes the new one, and both stay in place.
    EXPECT_EQ((QStringList{"[A]", "K=3", "j=4", "", "[B]", "k=2", ""}), Strings(ini));
    EXPECT_TRUE(ini.ValueExists("a", "J"));
    EXPECT_FALSE(ini.ValueExists("a", "x"));
    EXPECT_FALSE(ini.ValueExists("c", "k"));

    // Deleting something absent changes nothing and raises nothing; only the first of these four
    // calls has an effect.
    ini.DeleteKey("a", "k");
    ini.DeleteKey("a", "missing");
    ini.DeleteKey("missing", "k");
    ini.EraseSection("missing");
    EXPECT_EQ("?", ini.ReadString("A", "k", "?"));
    EXPECT_EQ("4", ini.ReadString("A", "j", "?"));
    ini.EraseSection("b");
    EXPECT_EQ((QStringList{"[A]", "j=4", ""}), Strings(ini));

    ini.Clear();
    EXPECT_TRUE(Strings(ini).isEmpty());
}

TEST(MemIniFileTest, NestedSections)
{
    TMemoryIniFile ini;
    for (const char* name : {"a", "A\\b", "a\\b\\c", "ab", "x\\a", "a\\"})
        ini.WriteString(name, "k", "v");

    QStringList list{"kept"};
    // The name is matched as a plain text prefix, ignoring case, so "ab" counts though it is no
    // child of "a". "x\a" does not start with it.
    ini.ReadSections("A", list);
    EXPECT_EQ((QStringList{"kept", "a", "A\\b", "a\\b\\c", "ab", "a\\"}), list);

    list.clear();
    // Here the parent must be followed by a backslash, and the result is the rest of the name.
    // "a\" leaves nothing and is skipped; "b\c" lies a level deeper and appears only in the
    // recursive call.
    ini.ReadSubSections("a", list, false);
    EXPECT_EQ(QStringList{"b"}, list);
    list.clear();
    ini.ReadSubSections("a", list, true);
    EXPECT_EQ((QStringList{"b", "b\\c"}), list);
    list.clear();
    // With no parent, the direct children are the names without a backslash.
    ini.ReadSubSections("", list, false);
    EXPECT_EQ((QStringList{"a", "ab"}), list);
    list.clear();
    ini.ReadSections("", list);
    EXPECT_EQ(6, list.size());
}

TEST(MemIniFileTest, FileFailures)
{
    TMemoryIniFile ini;
    const QString folder = TestSupport::NewTempFolder();
    EXPECT_THROW(ini.LoadFromFile(folder + "/missing.ini"), EFileNotFoundError);
    EXPECT_THROW(ini.SaveToFile(folder + "/no/such/folder/x.ini"), EKarvexError);

    const QString path = folder + "/keep.ini";
    TestSupport::WriteAll(path, "[s]\nk=old\n");
    ini.LoadFromFile(path);
    ini.WriteString("s", "k", "new");
    ini.SaveToFile(path);
    // Emptied first, so that "new" can only come from the file.
    ini.Clear();
    ini.LoadFromFile(path);
    EXPECT_EQ("new", ini.ReadString("s", "k", "?"));
}

} // namespace
