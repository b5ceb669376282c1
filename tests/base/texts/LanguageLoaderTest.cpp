/*
 * Exercises the reading and writing of language texts, of the list of languages and of the saved
 * choice. TFakeLocale stands in for the manager: it tells the loader which languages are built in
 * and collects the reports about missing texts. The message loader tests run a load into Texts and
 * then look at three things: the texts, the reports and the resources requested. Tests share files
 * on disk, so state is reset around each of them. The list loader keeps what it has read, so a
 * test that needs a fresh read makes a new loader.
 */
#include "base/texts/UVellMessageLoader.h"

#include "base/core/FileReader.h"
#include "base/core/MemIniFile.h"
#include "LanguageTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace LanguageTest;

namespace {

const TVellLanguageID kEnglish{"English", "English"};
const TVellLanguageID kFrench{"French", "Français"};

// The built-in languages as the manager knows them, and the load errors the
// loader reports.
class TFakeLocale : public ILanguageDefaultLocale, public IMessageLoaderErrorCallback {
public:
    bool IsDefaultLanguage(const QString& key) const override
    {
        // The comparison is exact, so "english" does not count as built in.
        return key == "English" || key == "Chinese" || key == "ChineseTraditional";
    }
    TVellLanguageLocale GetLanguageLocale(const QString& key) const override
    {
        // Whatever is not English counts as Chinese here, even "French", so the answer means
        // something for built-in keys only.
        return key == "English" ? TVellLanguageLocale::mslEnglish : TVellLanguageLocale::mslChinese;
    }
    QStringList GetDefaultLanguageListByLocale(TVellLanguageLocale locale) const override
    {
        return locale == TVellLanguageLocale::mslEnglish ? QStringList{"English"}
                                                         : QStringList{"Chinese", "ChineseTraditional"};
    }
    // Only records. As nothing is thrown, a load with missing texts runs to its end and the test
    // can inspect both the texts and the report.
    void CallbackLoadErrorInfo(bool isDefaultLanguage, const QString& errorInfo) override
    {
        Reports.append({isDefaultLanguage, errorInfo});
    }

    // Holds one entry per callback, not per key: a load that lacks two texts adds a single entry
    // with two lines. The flag is true for a built-in language and false for an external file.
    QList<QPair<bool, QString>> Reports;
};

// Counts the resources it is asked for.
class TCountingMessageLoader : public TLanguageMessageLoader {
public:
    using TLanguageMessageLoader::TLanguageMessageLoader;

    std::unique_ptr<QIODevice> OpenResourceStream(const QString& key) const override
    {
        // Recorded before the call is passed on, so a request that ends in an exception is counted
        // too.
        ResourceRequests.append(key);
        return TLanguageMessageLoader::OpenResourceStream(key);
    }

    // Mutable because the overridden method is const.
    mutable QStringList ResourceRequests;
};

class LanguageLoaderTest : public ::testing::Test {
protected:
    // Tests write language files to a shared place, hence the reset both before and after.
    void SetUp() override { ResetLanguageState(); }
    void TearDown() override { ResetLanguageState(); }

    std::shared_ptr<TFakeLocale> Locale = std::make_shared<TFakeLocale>();
    // One object serves as locale and as error callback. Locale must stay declared above, since
    // members are initialised in order of declaration.
    TCountingMessageLoader Loader{Locale, Locale};
    std::unique_ptr<TVellMessageStrs> Texts = std::make_unique<TVellMessageStrs>();

    QString Text(TVellMessageID id) const { return (*Texts)[MessageIndex(id)]; }
};

TEST_F(LanguageLoaderTest, BuiltInEnglishFillsEveryTextAndResolvesEscapes)
{
    Loader.LoadLanguage(kEnglish, kEnglish, *Texts);

    EXPECT_TRUE(Locale->Reports.isEmpty());
    for (int i = 0; i < MessageIdCount; ++i)
        EXPECT_FALSE((*Texts)[i].isEmpty()) << MessageIdKey(static_cast<TVellMessageID>(i)).toStdString();
    EXPECT_EQ("OK", Text(TVellMessageID::msgOK));
    const QString twoLines = Text(TVellMessageID::msgComInteractiveDragComForEdit);
    EXPECT_EQ("Drag and drop a component here.\r\nDouble click or press Esc to exit.", twoLines);
    // English is passed both as the fallback and as the language to load, yet its resource is
    // opened just once.
    EXPECT_EQ(QStringList{"English"}, Loader.ResourceRequests);
}

TEST_F(LanguageLoaderTest, ResourceIsFoundWhateverTheCaseOfItsName)
{
    for (const QString key : {"English", "ENGLISH", "english"}) {
        const std::unique_ptr<QIODevice> stream = Loader.OpenResourceStream(key);
        ASSERT_TRUE(stream && stream->isReadable()) << key.toStdString();
        EXPECT_TRUE(stream->readLine().startsWith("OK=OK"));
    }
    // An unknown key raises; the caller does not get a null stream.
    EXPECT_THROW(Loader.OpenResourceStream("Klingon"), EPlainError);
}

TEST_F(LanguageLoaderTest, ExternalFileFollowsTheLineRulesAndFallsBackToEnglish)
{
    // Each line tries one rule. The tab after D'accord is dropped, "Cancel=a=b" splits at the
    // first equals sign, and lines without a key or a separator are passed over. The marker
    // __IgnoreDataValue__ gives an empty text without a report. The line starting with a semicolon
    // is skipped, so ProxyType stays missing, and the later ProxyAddress wins.
    WriteLanguageFile("French", LanguageText(
                                    {
                                        "OK=D'accord\t",
                                        "Cancel=a=b",
                                        "=orphan",
                                        "no separator here",
                                        "No=Line one\\r\\nLine two",
                                        "RequestUnKownError= __IgnoreDataValue__ ",
                                        ";ProxyType=commented out",
                                        "ProxyAddress=first",
                                        "ProxyAddress=second",
                                        "NotAnId=ignored",
                                    },
                                    {"ProxyCaption", "ProxyType"}));

    Loader.LoadLanguage(kEnglish, kFrench, *Texts);

    EXPECT_EQ("D'accord", Text(TVellMessageID::msgOK));
    EXPECT_EQ("a=b", Text(TVellMessageID::msgCancel));
    EXPECT_EQ("Line one\r\nLine two", Text(TVellMessageID::msgNo));
    EXPECT_EQ("", Text(TVellMessageID::msgRequestUnKownError));
    EXPECT_EQ("second", Text(TVellMessageID::msgProxyAddress));
    // Missing keys take the English text and are reported in id order, not raised.
    EXPECT_EQ(RawEnglishText("ProxyCaption"), Text(TVellMessageID::msgProxyCaption));
    EXPECT_EQ(RawEnglishText("ProxyType"), Text(TVellMessageID::msgProxyType));
    // Two texts are missing, but they arrive together in one report.
    ASSERT_EQ(1, Locale->Reports.size());
    EXPECT_FALSE(Locale->Reports[0].first);
    EXPECT_EQ("Keyword: ProxyCaption is missing\r\nKeyword: ProxyType is missing\r\n", Locale->Reports[0].second);
}

TEST_F(LanguageLoaderTest, BuiltInLanguageLackingTextsIsReportedAsBuiltIn)
{
    // A resource that lacks a text: the loader reports it as a built-in lack.
    class TShortResourceLoader : public TLanguageMessageLoader {
    public:
        using TLanguageMessageLoader::TLanguageMessageLoader;
        // Ignores the key, so whichever language is asked for gets the text without "Yes".
        std::unique_ptr<QIODevice> OpenResourceStream(const QString&) const override
        {
            auto buffer = std::make_unique<QBuffer>();
            // Must come before open, because QBuffer ignores setData on a device that is already
            // open.
            buffer->setData(LanguageText({}, {"Yes"}));
            buffer->open(QIODevice::ReadOnly);
            return buffer;
        }
    } loader(Locale, Locale);

    loader.LoadLanguage(kEnglish, kEnglish, *Texts);

    ASSERT_EQ(1, Locale->Reports.size());
    EXPECT_TRUE(Locale->Reports[0].first);
    EXPECT_EQ("Keyword: Yes is missing\r\n", Locale->Reports[0].second);
}

// German has no file. The two Chinese keys are built in according to TFakeLocale and still fail in
// the same way. No resource is requested at all, so the failure comes before even the English
// fallback is opened.
TEST_F(LanguageLoaderTest, MissingFilesAndChineseResourcesFailWithoutLookingForAResource)
{
    for (const TVellLanguageID& id :
         {TVellLanguageID{"German", "Deutsch"}, TVellLanguageID{"Chinese", "c"}, TVellLanguageID{"ChineseTraditional", "t"}}) {
        try {
            Loader.LoadLanguage(kEnglish, id, *Texts);
            // Reached only if the load did not raise.
            ADD_FAILURE() << id.LangKey.toStdString();
        } catch (const EKarvexError& e) {
            EXPECT_EQ("Language file not found.", e.Message()) << id.LangKey.toStdString();
        }
    }
    EXPECT_TRUE(Loader.ResourceRequests.isEmpty());
}

TEST_F(LanguageLoaderTest, OriginTextsKeepEscapesAndMarkers)
{
    WriteLanguageFile("French", LanguageText({"No=Line one\\r\\nLine two", "Yes=__IgnoreDataValue__"}, {"OK"}));

    // This load gives the texts as they stand in the file: \r\n stays four characters, the marker
    // stays visible, and the missing OK is left empty with neither a fallback nor a report.
    Loader.LoadOrignLanguage(kFrench, *Texts);

    EXPECT_EQ("Line one\\r\\nLine two", Text(TVellMessageID::msgNo));
    EXPECT_EQ("__IgnoreDataValue__", Text(TVellMessageID::msgYes));
    EXPECT_EQ("", Text(TVellMessageID::msgOK));
    EXPECT_TRUE(Locale->Reports.isEmpty());

    // A missing file raises here as well, but with a different message from that of LoadLanguage.
    try {
        Loader.LoadOrignLanguage({"German", "Deutsch"}, *Texts);
        ADD_FAILURE();
    } catch (const EPlainError& e) {
        EXPECT_EQ("UnKnown Error.", e.Message());
    }
}

TEST_F(LanguageLoaderTest, SavedOriginLanguageIsUtf16IniThatReadsBack)
{
    // Starts from the unresolved English texts. The line below then puts a real line break into
    // Yes, which has to fit on a single ini line and come back as a break.
    Loader.LoadOrignLanguage(kEnglish, *Texts);
    (*Texts)[MessageIndex(TVellMessageID::msgYes)] = "Oui\r\nvraiment";
    ASSERT_TRUE(Loader.SaveOriginLanguage(kFrench, *Texts));

    const QString fileName = GetLanguageFolder() + "/French.ini";
    const QByteArray bytes = TestSupport::ReadAll(fileName);
    ASSERT_GE(bytes.size(), 2);
    // The byte order mark of little-endian UTF-16.
    EXPECT_EQ(QByteArray("\xFF\xFE", 2), bytes.left(2));

    TMemoryIniFile ini;
    ini.LoadFromFile(fileName);
    EXPECT_EQ(TTextEncoding::Utf16LE(), ini.Encoding());
    EXPECT_EQ("OK", ini.ReadString("Messages", "OK", ""));
    QStringList keys;
    ini.ReadSection("Messages", keys);
    // Every id is written, so the file has as many keys as there are texts.
    EXPECT_EQ(MessageIdCount, keys.size());

    // Read back as a language: the same texts as the built-in English.
    auto english = std::make_unique<TVellMessageStrs>();
    // The saved texts were unresolved, so the comparison needs English loaded the normal way, with
    // its escapes resolved.
    Loader.LoadLanguage(kEnglish, kEnglish, *english);
    Loader.LoadLanguage(kEnglish, kFrench, *Texts);
    EXPECT_TRUE(Locale->Reports.isEmpty());
    EXPECT_EQ("Oui\r\nvraiment", Text(TVellMessageID::msgYes));
    (*Texts)[MessageIndex(TVellMessageID::msgYes)] = (*english)[MessageIndex(TVellMessageID::msgYes)];
    // Yes was changed on purpose and has just been set back to English, so this compares all the
    // other texts at once.
    EXPECT_TRUE(*english == *Texts);
}

TEST_F(LanguageLoaderTest, SaveOriginLanguageRefusesKeysThatLeaveTheFolder)
{
    // Refusal is reported by the return value, not by an exception, and no file may appear outside
    // the language folder.
    EXPECT_FALSE(Loader.SaveOriginLanguage({"../escaped", "x"}, *Texts));
    EXPECT_FALSE(QFile::exists(GetDataFolder() + "/escaped.ini"));
}

// ---------------------------------------------------------------- list loader

class LanguageListLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLanguageState(); }
    void TearDown() override { ResetLanguageState(); }

    // Keeps the order of the list, so comparisons of keys check the order too.
    static QStringList Keys(const TVellLanguageIDList& list)
    {
        QStringList keys;
        for (const TVellLanguageID& id : list)
            keys.append(id.LangKey);
        return keys;
    }

    std::shared_ptr<TFakeLocale> Locale = std::make_shared<TFakeLocale>();
    TLanguageListLoader Loader{Locale};
};

// The head of each list, in this order, with or without a list file.
const QStringList kBuiltInKeys{"English", "Chinese", "ChineseTraditional"};

TEST_F(LanguageListLoaderTest, ListFileGivesBuiltInsThenFirstOfEachKey)
{
    struct Case {
        const char* Name;
        const char* Xml; // nullptr: no file
        QStringList Keys;
    };
    // In the last case the English entry cannot override the built-in one. " French " is trimmed
    // before it is compared, so it is kept and the second French is dropped. "../outside" and the
    // entry without a key are left out. The element name does not matter, so German counts
    // although its tag is "other". That makes 3 + 2 = 5 keys.
    const Case cases[] = {
        {"no file", nullptr, kBuiltInKeys},
        {"no entries", "<languages/>", kBuiltInKeys},
        {"duplicates",
         "<languages>"
         "<language langKey=\"English\" langDisplay=\"Other\"/>"
         "<!-- a comment -->"
         "<language langKey=\" French \" langDisplay=\" Français \"/>"
         "<language langKey=\"French\" langDisplay=\"Second\"/>"
         "<language langKey=\"../outside\" langDisplay=\"x\"/>"
         "<language langDisplay=\"no key\"/>"
         "<other langKey=\"German\"/>"
         "</languages>",
         kBuiltInKeys + QStringList{"French", "German"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetUp runs once per test, not per case, so the file of the previous case has to go here.
        ResetLanguageState();
        if (c.Xml)
            WriteLanguageList(c.Xml);
        // A new loader for each case, since one that has read its list does not read again.
        TLanguageListLoader loader(Locale);

        const TVellLanguageIDList list = loader.GetApplyLanguages();

        EXPECT_EQ(c.Keys, Keys(list));
        EXPECT_EQ("English", loader.GetLanguageID("English").LangDisplay);
        // True for the last case only; the others end with the three built-in languages.
        if (list.size() > 3) {
            EXPECT_EQ((TVellLanguageID{"French", "Français"}), loader.GetLanguageID("French"));
        }
    }
}

TEST_F(LanguageListLoaderTest, ListIsReadOnceAndLookupsNeverRead)
{
    WriteLanguageList("<languages><language langKey=\"French\" langDisplay=\"Français\"/></languages>");
    // Before the list is loaded even English is unknown: a lookup does not start a read. Call
    // GetApplyLanguages first.
    EXPECT_FALSE(Loader.CheckLanguageExist("French"));
    EXPECT_FALSE(Loader.CheckLanguageExist("English"));

    Loader.GetApplyLanguages();
    WriteLanguageList("<languages/>");

    // Three built-in languages plus French, although the file is empty by now: the list comes from
    // memory.
    EXPECT_EQ(4, Loader.GetApplyLanguages().size());
    EXPECT_TRUE(Loader.CheckLanguageExist("French"));
    EXPECT_FALSE(Loader.CheckLanguageExist("french"));
    try {
        Loader.GetLanguageID("Klingon");
        ADD_FAILURE();
    } catch (const EPlainError& e) {
        EXPECT_EQ("UnKnown Error.", e.Message());
    }
}

TEST_F(LanguageListLoaderTest, MalformedListIsLoggedAndBuiltInsStandIn)
{
    WriteLanguageList("<languages><language langKey=\"French\"></languages>");
    // Must exist before the list is read, or the message would be missed.
    TLogRecorder log;

    EXPECT_EQ(kBuiltInKeys, Keys(Loader.GetApplyLanguages()));
    EXPECT_TRUE(Loader.CheckLanguageExist("English"));
    EXPECT_EQ("English", Loader.GetLanguageID("English").LangKey);
    // Asked a second time to show that the failed read is not logged again: one message is
    // expected below.
    Loader.GetApplyLanguages();

    ASSERT_EQ(1, log.Messages().size());
    EXPECT_TRUE(log.Messages()[0].startsWith("TLanguageIDLoader.GetLanguages ")) << log.Messages()[0].toStdString();
}

TEST_F(LanguageListLoaderTest, SavedListHoldsOnlyExternalLanguages)
{
    // The built-in languages are handed in as well, and the saver has to filter them out.
    Loader.SaveLanguageTypes(BuiltInLanguages() + TVellLanguageIDList{{"French", "Français"}, {"Dutch", "Nederlands"}});

    const QString xml = QString::fromUtf8(TestSupport::ReadAll(LanguageListPath()));
    EXPECT_TRUE(xml.contains("\n  <language langKey=\"French\" langDisplay=\"Français\" />")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("Chinese"));
    // A new loader reads the saved file. The built-in keys at the front do not come from it, as
    // the file holds no Chinese entry.
    EXPECT_EQ((kBuiltInKeys + QStringList{"French", "Dutch"}), Keys(TLanguageListLoader(Locale).GetApplyLanguages()));
}

// ---------------------------------------------------------------- saved choice

TEST(LanguageConfigTest, ChoiceRoundTripsAndAbsentChoiceIsEmpty)
{
    // There is no fixture here, so the test resets the state itself at both ends.
    ResetLanguageState();
    TLanguageConfig config;
    EXPECT_TRUE(config.GetDefaultLanguageID().IsEmpty());

    config.SaveDefaultLanguage({"French", "Français"});

    EXPECT_EQ((TVellLanguageID{"French", "Français"}), config.GetDefaultLanguageID());
    const QString ini = QString::fromUtf8(TestSupport::ReadAll(LanguageIniPath()));
    EXPECT_TRUE(ini.contains("[Default]\nlangKey=French\nlangDisplay=Français\n")) << ini.toStdString();
    ResetLanguageState();
}

} // namespace
