/*
 * Runs TLanguageManager through starts and language switches and watches what it tells the
 * outside. Four recorders do the watching: one for the user interface, one for observers, one for
 * the message manager and one for the log. A test prepares files, calls NewManager, loads the
 * default language and perhaps switches, then compares the global message texts, the saved choice
 * and the recorders. A successful change is announced on both channels, while a failed one leaves
 * texts and current language as they were. Loaders come from a factory, which a test can replace
 * to supply incomplete texts.
 */
#include "base/texts/UVellLanguage.h"

#include "base/core/MemIniFile.h"
#include "LanguageTestSupport.h"
#include "base/texts/UVellMessageLoader.h"
#include "platform/rtl/TMessageManager.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace LanguageTest;

namespace {

// Collects what a user would be shown, with lists of missing texts kept apart from plain messages,
// so that a test can tell which way a problem was reported.
class TRecordingLanguageUi : public ILanguageUi {
public:
    void ShowMissingTexts(const QString& text) override { MissingTexts.append(text); }
    void ShowMessage(const QString& text) override { Messages.append(text); }

    QStringList MissingTexts;
    QStringList Messages;
};

// Reads the texts that are current when it is told, as a listener would.
class TRecordingObserver : public IObserver {
public:
    void DoObserverNotify(Rtl::TMessage& message) override
    {
        // Other messages are ignored. The text is read during the notification, so the recorded
        // value shows that the new texts are in place before observers are told.
        if (dynamic_cast<TLanguageChangedMessage*>(&message))
            OkTexts.append(MessageText(TVellMessageID::msgOK));
    }
    QStringList OkTexts;
};

// Counts the change messages of the default message manager while it lives.
class TMessageRecorder {
public:
    TMessageRecorder()
    {
        // The callback holds this, so the recorder must stay at its address while subscribed.
        FId = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [this](const TLanguageChangedMessage&, const void* sender) { Senders.append(sender); });
    }
    // Without this the message manager, which outlives the recorder, would call into a destroyed
    // object.
    ~TMessageRecorder() { Rtl::TMessageManager::DefaultManager().Unsubscribe(FId); }

    // The pointers are compared for identity and not dereferenced.
    QList<const void*> Senders;

private:
    Rtl::TMessageManager::TSubscriptionId FId;
};

const char* const kFrenchList =
    "<languages><language langKey=\"French\" langDisplay=\"Français\"/>"
    "<language langKey=\"German\" langDisplay=\"Deutsch\"/></languages>";

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLanguageState(); }
    void TearDown() override
    {
        // Manager stays null in a test that does not call NewManager.
        if (Manager)
            Manager->Observable().UnRegObserver(&Observer);
        ResetLanguageState();
    }

    // Attaches the recorders before the caller loads anything, so the first load is seen as well.
    // The manager held before is destroyed when the new one is assigned, so references returned by
    // earlier calls become invalid.
    TLanguageManager& NewManager(std::shared_ptr<ILanguageFactory> factory = std::make_shared<TLanguageFactory>())
    {
        Manager = std::make_unique<TLanguageManager>(std::move(factory));
        Manager->SetLanguageUi(Ui);
        Manager->Observable().RegObserver(&Observer);
        return *Manager;
    }

    static QStringList Keys(const TVellLanguageIDList& list)
    {
        QStringList keys;
        for (const TVellLanguageID& id : list)
            keys.append(id.LangKey);
        return keys;
    }

    // Reads the choice from disk instead of asking the manager. No file gives an empty string, the
    // same as a file without the key.
    static QString SavedKey()
    {
        TMemoryIniFile ini;
        if (!QFile::exists(LanguageIniPath()))
            return {};
        ini.LoadFromFile(LanguageIniPath());
        return ini.ReadString("Default", "langKey", "");
    }

    std::shared_ptr<TRecordingLanguageUi> Ui = std::make_shared<TRecordingLanguageUi>();
    TRecordingObserver Observer;
    TMessageRecorder Sent;
    TLogRecorder Log;
    // Declared last and so destroyed first, while Ui, Observer, Sent and Log still exist.
    std::unique_ptr<TLanguageManager> Manager;
};

TEST_F(LanguageManagerTest, StartsInEnglishWithEveryTextAndTellsEveryone)
{
    TLanguageManager& manager = NewManager();
    // Constructing a manager loads nothing; the language is set by LoadDefaultLanguage.
    EXPECT_TRUE(manager.CurrentLanguageID().IsEmpty());

    ASSERT_TRUE(manager.LoadDefaultLanguage());

    EXPECT_EQ((TVellLanguageID{"English", "English"}), manager.CurrentLanguageID());
    EXPECT_EQ(TVellLanguageLocale::mslEnglish, manager.CurrentLocale());
    for (int i = 0; i < MessageIdCount; ++i)
        ASSERT_FALSE(MessageTexts[i].isEmpty()) << i;
    // English was not chosen by anyone, yet the start saves it as the choice.
    EXPECT_EQ("English", SavedKey());
    // Exactly one message, sent by the manager itself.
    EXPECT_EQ(QList<const void*>{&manager}, Sent.Senders);
    EXPECT_EQ(QStringList{"OK"}, Observer.OkTexts);
    EXPECT_TRUE(Ui->MissingTexts.isEmpty());
    EXPECT_TRUE(Ui->Messages.isEmpty());
}

TEST_F(LanguageManagerTest, SavedChineseChoiceStartsInEnglishAndIsNeverOffered)
{
    for (const QString saved : {"Chinese", "ChineseTraditional"}) {
        SCOPED_TRACE(saved.toStdString());
        ResetLanguageState();
        WriteLanguageList(kFrenchList);
        WriteSavedChoice(saved);
        TLanguageManager& manager = NewManager();

        ASSERT_TRUE(manager.LoadDefaultLanguage());

        EXPECT_EQ("English", manager.CurrentLanguageID().LangKey);
        EXPECT_EQ("English", SavedKey());
        EXPECT_EQ((QStringList{"English", "Chinese", "ChineseTraditional", "French", "German"}),
                  Keys(manager.LanguageList()));
        // LanguageList names all known languages, whereas this list leaves out the two Chinese
        // ones, which cannot be loaded.
        EXPECT_EQ((QStringList{"English", "French", "German"}), Keys(manager.ApplyLanugageList()));

        // The recorder lives through both rounds of the loop, so the count is compared with the
        // value just before the switch, not with a fixed number.
        const int sent = Sent.Senders.size();
        // Both overloads refuse, and they do so without a message to the user.
        EXPECT_FALSE(manager.SwitchLanguage(saved));
        EXPECT_FALSE(manager.SwitchLanguage(TVellLanguageID{saved, saved}));
        EXPECT_EQ("English", manager.CurrentLanguageID().LangKey);
        EXPECT_EQ(sent, Sent.Senders.size());
        EXPECT_TRUE(Ui->Messages.isEmpty());
    }
}

TEST_F(LanguageManagerTest, ExternalLanguageLackingATextUsesEnglishAndListsTheKey)
{
    WriteLanguageList(kFrenchList);
    WriteLanguageFile("French", LanguageText({"OK=D'accord"}, {"ProxyCaption"}));
    TLanguageManager& manager = NewManager();
    ASSERT_TRUE(manager.LoadDefaultLanguage());
    // A copy of the English text, taken before the switch replaces the texts.
    const QString englishCaption = MessageText(TVellMessageID::msgProxyCaption);

    EXPECT_TRUE(manager.SwitchLanguage("French"));

    EXPECT_EQ((TVellLanguageID{"French", "Français"}), manager.CurrentLanguageID());
    EXPECT_EQ("D'accord", MessageText(TVellMessageID::msgOK));
    EXPECT_EQ(englishCaption, MessageText(TVellMessageID::msgProxyCaption));
    EXPECT_EQ(QStringList{"Keyword: ProxyCaption is missing\r\n"}, Ui->MissingTexts);
    EXPECT_EQ("French", SavedKey());
    // One entry from the start and one from the switch, each read after the texts had changed.
    EXPECT_EQ((QStringList{"OK", "D'accord"}), Observer.OkTexts);
    EXPECT_EQ(2, Sent.Senders.size());

    // The list is shown once: a later switch starts without it.
    EXPECT_TRUE(manager.SwitchLanguage("English"));
    EXPECT_EQ(1, Ui->MissingTexts.size());
}

TEST_F(LanguageManagerTest, SwitchingToTheCurrentLanguageDoesNothing)
{
    TLanguageManager& manager = NewManager();
    ASSERT_TRUE(manager.LoadDefaultLanguage());
    // The saved file is removed and one text is altered, so that a reload or a save would leave a
    // trace. Neither may happen in the switch below.
    QFile::remove(LanguageIniPath());
    MessageTexts[MessageIndex(TVellMessageID::msgOK)] = "untouched";

    EXPECT_TRUE(manager.SwitchLanguage("English"));

    EXPECT_EQ("untouched", MessageText(TVellMessageID::msgOK));
    // The single message stems from the start.
    EXPECT_EQ(1, Sent.Senders.size());
    EXPECT_EQ(1, Observer.OkTexts.size());
    EXPECT_FALSE(QFile::exists(LanguageIniPath()));
}

TEST_F(LanguageManagerTest, FailedSwitchKeepsTheTextsAndShowsTheError)
{
    WriteLanguageList(kFrenchList); // German is listed, but has no file
    TLanguageManager& manager = NewManager();
    ASSERT_TRUE(manager.LoadDefaultLanguage());

    // A key the list does not know is refused silently. German below is listed but has no file,
    // and that is shown to the user.
    EXPECT_FALSE(manager.SwitchLanguage("Klingon"));
    EXPECT_TRUE(Ui->Messages.isEmpty());

    EXPECT_FALSE(manager.SwitchLanguage("German"));
    EXPECT_EQ(QStringList{"Language file not found."}, Ui->Messages);
    EXPECT_TRUE(Log.Messages().contains("Language file not found."));

    // Applying an id the list does not know names it.
    EXPECT_FALSE(manager.SwitchLanguage(TVellLanguageID{"Klingon", "tlhIngan"}));
    // Read with value(), which gives an empty string if there is no second message, so the test
    // fails normally instead of going out of range.
    EXPECT_EQ("Keyword: Klingon is missing", Ui->Messages.value(1));

    EXPECT_EQ("English", manager.CurrentLanguageID().LangKey);
    EXPECT_EQ("OK", MessageText(TVellMessageID::msgOK));
    EXPECT_EQ(1, Sent.Senders.size());
}

TEST_F(LanguageManagerTest, SavedExternalLanguageIsRestoredAndAVanishedOneGivesEnglish)
{
    WriteLanguageList(kFrenchList);
    WriteLanguageFile("French", LanguageText({"OK=D'accord"}));
    WriteSavedChoice("French");
    // The reference is used for this call only; afterwards the test goes through Manager, which
    // holds the same object.
    ASSERT_TRUE(NewManager().LoadDefaultLanguage());
    EXPECT_EQ("French", Manager->CurrentLanguageID().LangKey);
    EXPECT_EQ("D'accord", MessageText(TVellMessageID::msgOK));

    // German was chosen, then its file was removed: the start tells so and goes on in English.
    Manager->Observable().UnRegObserver(&Observer);
    WriteSavedChoice("German");
    ASSERT_TRUE(NewManager().LoadDefaultLanguage());
    EXPECT_EQ("English", Manager->CurrentLanguageID().LangKey);
    EXPECT_EQ(QStringList{"Language file not found."}, Ui->Messages);
    // The fallback is saved over the lost choice, so German is no longer the language to start
    // with.
    EXPECT_EQ("English", SavedKey());
}

TEST_F(LanguageManagerTest, MalformedLanguageListIsLoggedAndTheStartGoesOn)
{
    WriteLanguageList("<languages><language langKey=\"French\"");
    WriteSavedChoice("French");
    TLanguageManager& manager = NewManager();

    ASSERT_TRUE(manager.LoadDefaultLanguage());

    // The saved French cannot be found without a readable list, so the start falls back to
    // English.
    EXPECT_EQ("English", manager.CurrentLanguageID().LangKey);
    EXPECT_EQ((QStringList{"English", "Chinese", "ChineseTraditional"}), Keys(manager.LanguageList()));
    EXPECT_EQ(QStringList{"English"}, Keys(manager.ApplyLanugageList()));
    // One message, although the start and both list queries needed the list. The user is shown
    // nothing.
    ASSERT_EQ(1, Log.Messages().size());
    EXPECT_TRUE(Log.Messages()[0].startsWith("TLanguageIDLoader.GetLanguages "));
    EXPECT_TRUE(Ui->Messages.isEmpty());
}

// A factory whose built-in English lacks the text of "Yes".
class TShortEnglishFactory : public TLanguageFactory {
public:
    class TLoader : public TLanguageMessageLoader {
    public:
        using TLanguageMessageLoader::TLanguageMessageLoader;
        // Serves the same incomplete text for any key, so the English load itself comes up short.
        std::unique_ptr<QIODevice> OpenResourceStream(const QString&) const override
        {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(LanguageText({}, {"Yes"}));
            buffer->open(QIODevice::ReadOnly);
            return buffer;
        }
    };

    // The manager gets its loader from here. Locale and callback are passed on, so the loader's
    // report about missing texts still reaches the manager.
    std::shared_ptr<ILanguageMessageLoader> CreateMessageLoader(
        std::shared_ptr<ILanguageDefaultLocale> locale, std::shared_ptr<IMessageLoaderErrorCallback> callback) override
    {
        return std::make_shared<TLoader>(std::move(locale), std::move(callback));
    }
};

TEST_F(LanguageManagerTest, BuiltInLanguageLackingTextsStopsTheStartAndListsThem)
{
    TLanguageManager& manager = NewManager(std::make_shared<TShortEnglishFactory>());

    EXPECT_FALSE(manager.LoadDefaultLanguage());

    EXPECT_EQ(QStringList{"Keyword: Yes is missing\r\n"}, Ui->MissingTexts);
    EXPECT_TRUE(Ui->Messages.isEmpty());
    // OK was present in the resource and is still empty: when a built-in language is incomplete,
    // none of its texts are taken over.
    EXPECT_TRUE(MessageText(TVellMessageID::msgOK).isEmpty());
    EXPECT_TRUE(manager.CurrentLanguageID().IsEmpty());
    EXPECT_TRUE(Sent.Senders.isEmpty());
    EXPECT_EQ(QStringList{"Keyword: Yes is missing\r\n"}, Log.Messages());
}

TEST_F(LanguageManagerTest, BuiltInLocalesAreFixed)
{
    TLanguageManager& manager = NewManager();
    EXPECT_TRUE(manager.IsDefaultLanguage("ChineseTraditional"));
    EXPECT_FALSE(manager.IsDefaultLanguage("english"));
    // An empty key is an error, not simply a language that is not built in.
    EXPECT_THROW(manager.IsDefaultLanguage(""), EPlainError);
    EXPECT_EQ(TVellLanguageLocale::mslChinese, manager.GetLanguageLocale("Chinese"));
    EXPECT_EQ(TVellLanguageLocale::mslEnglish, manager.GetLanguageLocale("English"));
    // A key that is not built in raises, so check IsDefaultLanguage before asking for a locale.
    EXPECT_THROW(manager.GetLanguageLocale("French"), EPlainError);
    EXPECT_EQ((QStringList{"Chinese", "ChineseTraditional"}),
              manager.GetDefaultLanguageListByLocale(TVellLanguageLocale::mslChinese));
}

} // namespace
