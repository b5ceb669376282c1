/*
 * Chooses a language, loads its texts and announces the change. LoadDefaultLanguage and both
 * SwitchLanguage forms end in TryLoad, which runs ApplyLanguage and turns an exception into a
 * logged and shown error plus a false result. ApplyLanguage loads into a separate table and
 * replaces MessageTexts only on success, so a failed load leaves the current language in place.
 * The message loader reports missing texts through CallbackLoadErrorInfo, which either aborts the
 * load or keeps the report until the language is applied. The list has to be fetched before single
 * keys are asked for.
 */
#include "base/texts/UVellLanguage.h"

#include "base/core/Logger.h"
#include "base/core/SystemUtils.h"
#include "base/texts/UVellMessageLoader.h"
#include "platform/rtl/TMessageManager.h"

namespace {

const QString kEnglishKey = QStringLiteral("English");
const QString kChineseKey = QStringLiteral("Chinese");
const QString kChineseTraditionalKey = QStringLiteral("ChineseTraditional");

const QStringList& EnglishKeys()
{
    static const QStringList keys{kEnglishKey};
    return keys;
}

const QStringList& ChineseKeys()
{
    static const QStringList keys{kChineseKey, kChineseTraditionalKey};
    return keys;
}

} // namespace

const TVellLanguageIDList& BuiltInLanguages()
{
    static const TVellLanguageIDList languages{
        {kEnglishKey, QStringLiteral("English")},
        {kChineseKey, QStringLiteral("简体中文")},
        {kChineseTraditionalKey, QStringLiteral("繁體中文")},
    };
    return languages;
}

// The result points into list, so it is valid only while that list lives unchanged.
const TVellLanguageID* FindLanguage(const TVellLanguageIDList& list, const QString& key)
{
    for (const TVellLanguageID& language : list) {
        if (language.LangKey == key)
            return &language;
    }
    return nullptr;
}

// ---------------------------------------------------------------- TLanguageFactory

std::shared_ptr<ILanguageListLoader> TLanguageFactory::CreateListLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale)
{
    return std::make_shared<TLanguageListLoader>(std::move(defaultLocale));
}

std::shared_ptr<ILanguageMessageLoader> TLanguageFactory::CreateMessageLoader(
    std::shared_ptr<ILanguageDefaultLocale> defaultLocale, std::shared_ptr<IMessageLoaderErrorCallback> errorCallback)
{
    return std::make_shared<TLanguageMessageLoader>(std::move(defaultLocale), std::move(errorCallback));
}

std::shared_ptr<ILanguageConfig> TLanguageFactory::CreateConfig()
{
    return std::make_shared<TLanguageConfig>();
}

// ---------------------------------------------------------------- TLanguageManager

TLanguageManager::TLanguageManager(std::shared_ptr<ILanguageFactory> factory)
{
    AssertArgument(factory != nullptr, QStringLiteral("TLanguageManager needs a factory."));
    FObservable = CreateObservable();
    FConfig = factory->CreateConfig();
    // The loaders live inside the manager, so they hold it without owning it.
    const std::shared_ptr<TLanguageManager> self(std::shared_ptr<void>(), this);
    // Aliasing an empty owner gives a pointer without a reference count, so no cycle forms and no
    // loader deletes the manager. The manager is still under construction here, with its default
    // locale not yet set.
    FLanguageListLoader = factory->CreateListLoader(self);
    FMessageLoader = factory->CreateMessageLoader(self, self);
    FDefaultSystemLanguage = SystemLanguageLocale();
    LoadLanguageErrorTexts();
}

TLanguageManager::~TLanguageManager()
{
    // The loaders go first: they point back at the manager.
    FMessageLoader.reset();
    FLanguageListLoader.reset();
}

TVellLanguageLocale TLanguageManager::SystemLanguageLocale() const
{
    // This edition runs in English whatever the desktop's language is.
    return TVellLanguageLocale::mslEnglish;
}

TVellLanguageIDList TLanguageManager::LanguageList() const
{
    return FLanguageListLoader->GetApplyLanguages();
}

TVellLanguageIDList TLanguageManager::ListAppliedLanguages() const
{
    TVellLanguageIDList offered;
    for (const TVellLanguageID& language : LanguageList()) {
        if (!IsWithheldLanguage(language.LangKey))
            offered.append(language);
    }
    return offered;
}

bool TLanguageManager::IsWithheldLanguage(const QString& key) const
{
    return !FChineseOffered && ChineseKeys().contains(key);
}

bool TLanguageManager::IsDefaultLanguage(const QString& key) const
{
    AssertArgument(!key.isEmpty(), QStringLiteral("IsDefaultLanguage needs a key."));
    return EnglishKeys().contains(key) || ChineseKeys().contains(key);
}

// Knows the built-in keys only; any other key ends in the error below, so ask IsDefaultLanguage
// first when a key may come from the language list.
TVellLanguageLocale TLanguageManager::GetLanguageLocale(const QString& key) const
{
    if (EnglishKeys().contains(key))
        return TVellLanguageLocale::mslEnglish;
    if (ChineseKeys().contains(key))
        return TVellLanguageLocale::mslChinese;
    RaiseUnknownError();
}

QStringList TLanguageManager::GetDefaultLanguageListByLocale(TVellLanguageLocale locale) const
{
    return locale == TVellLanguageLocale::mslChinese ? ChineseKeys() : EnglishKeys();
}

TVellLanguageID TLanguageManager::LanguageOfLocale(TVellLanguageLocale locale) const
{
    // Two languages share the Chinese locale; the simplified one stands for both.
    return FLanguageListLoader->GetLanguageID(locale == TVellLanguageLocale::mslChinese ? kChineseKey : kEnglishKey);
}

bool TLanguageManager::LoadDefaultLanguage()
{
    TVellLanguageID chosen;
    TVellLanguageID fallback;
    try {
        // Also fetches the list that the key checks below rely on.
        if (FLanguageListLoader->GetApplyLanguages().isEmpty())
            throw EKarvexError(LanguageErrorTexts[letLoadLanguageTypes]);
        fallback = LanguageOfLocale(FDefaultSystemLanguage);
        // Stays the choice when the saved key is empty, unknown or withheld.
        chosen = fallback;
        const QString savedKey = FConfig->GetDefaultLanguageID().LangKey;
        if (FLanguageListLoader->CheckLanguageExist(savedKey) && !IsWithheldLanguage(savedKey))
            chosen = FLanguageListLoader->GetLanguageID(savedKey);
    } catch (const std::exception& e) {
        HandleLanguageError(&e);
        // Without a list or a fallback there is nothing left to try.
        return false;
    }
    // If the failed choice was already the fallback, the second attempt below is skipped, as it
    // would repeat the same load and show its error again.
    if (TryLoad(chosen))
        return true;
    // A saved language that no longer loads (its file was removed or broken)
    // must not keep the program from starting: the error was shown, English
    // takes its place.
    return chosen.LangKey != fallback.LangKey && TryLoad(fallback);
}

bool TLanguageManager::SwitchLanguage(const QString& key)
{
    // Called for its effect: CheckLanguageExist asks only the list already read.
    FLanguageListLoader->GetApplyLanguages();
    if (!FLanguageListLoader->CheckLanguageExist(key) || IsWithheldLanguage(key))
        return false;
    return SwitchLanguage(FLanguageListLoader->GetLanguageID(key));
}

bool TLanguageManager::SwitchLanguage(const TVellLanguageID& id)
{
    // Checked here as well, because callers can reach this form without going through the key
    // form.
    if (IsWithheldLanguage(id.LangKey))
        return false;
    return TryLoad(id);
}

bool TLanguageManager::TryLoad(const TVellLanguageID& id)
{
    try {
        ApplyLanguage(id);
        // Comes after the language is applied, so missing texts in a language that is not built in
        // are reported without undoing the switch.
        ShowPendingMissingTexts();
        return true;
    } catch (const std::exception& e) {
        // Drops a report kept by the failed load; otherwise the next successful load would show
        // it.
        FLastErrorInfo.clear();
        HandleLanguageError(&e);
    } catch (...) {
        FLastErrorInfo.clear();
        HandleLanguageError(nullptr);
    }
    return false;
}

void TLanguageManager::ApplyLanguage(const TVellLanguageID& id)
{
    AssertCondition(FMessageLoader != nullptr, QStringLiteral("TLanguageManager has no message loader."));
    if (!FLanguageListLoader->CheckLanguageExist(id.LangKey))
        throw EKarvexError(MissingKeyText(id.LangKey));
    // Choosing the current language again counts as success but neither saves nor notifies. At the
    // start the current key is empty, so the first load goes through.
    if (id.LangKey == FCurrenLanguage.LangKey)
        return;

    // A heap table: the texts are many, and MessageTexts changes only once
    // loading succeeded.
    const auto texts = std::make_unique<TVellMessageStrs>();
    // The fallback follows the locale of the language still in use, which is English at the first
    // load. An exception here leaves all the state below untouched.
    FMessageLoader->LoadLanguage(LanguageOfLocale(FCurrentLanguageLocale), id, *texts);
    MessageTexts = std::move(*texts);

    FCurrenLanguage = id;
    // Only a Chinese language that was offered gets this far as one.
    FCurrentLanguageLocale =
            ChineseKeys().contains(id.LangKey) ? TVellLanguageLocale::mslChinese : TVellLanguageLocale::mslEnglish;
    FConfig->SaveDefaultLanguage(id);
    // Last, so that receivers already see the new texts, language and locale.
    NotifyLanguageChanged();
}

void TLanguageManager::NotifyLanguageChanged()
{
    Rtl::TMessageManager::DefaultManager().SendMessage(this, std::make_unique<TLanguageChangedMessage>());
    FObservable->NotifyObservers(std::make_unique<TLanguageChangedMessage>());
}

void TLanguageManager::CallbackLoadErrorInfo(bool isDefaultLanguage, const QString& errorInfo)
{
    // A built-in language must be complete: the exception leaves the loader and ends in TryLoad.
    // For other languages the report waits in FLastErrorInfo, where a later one replaces it.
    if (isDefaultLanguage)
        throw TLanguageResError(errorInfo);
    FLastErrorInfo = errorInfo;
}

void TLanguageManager::HandleLanguageError(const std::exception* e)
{
    // Logged before a modal dialog can hold things up, and also when no dialogs are installed.
    TLogger::GetInstance()->Error(e ? QString::fromUtf8(e->what()) : LanguageErrorTexts[letLoadDefaultLanguage]);
    // TLanguageResError derives from EKarvexError, so it has to be tested first. A null e fails
    // both casts and gets the general text, as does any other standard exception, whose own words
    // go only to the log.
    if (const auto* resError = dynamic_cast<const TLanguageResError*>(e))
        ShowMissingTexts(resError->Message());
    else if (const auto* karvexError = dynamic_cast<const EKarvexError*>(e))
        ShowMessage(karvexError->Message());
    else
        ShowMessage(LanguageErrorTexts[letLoadDefaultLanguage]);
}

void TLanguageManager::ShowMissingTexts(const QString& text)
{
    if (FUi)
        FUi->ShowMissingTexts(text);
    FLastErrorInfo.clear();
}

void TLanguageManager::ShowPendingMissingTexts()
{
    // Passes a copy, because ShowMissingTexts takes a reference and clears FLastErrorInfo itself.
    if (!FLastErrorInfo.isEmpty())
        ShowMissingTexts(QString(FLastErrorInfo));
}

void TLanguageManager::ShowMessage(const QString& text)
{
    if (FUi)
        FUi->ShowMessage(text);
}

TLanguageManager& LanguageManager()
{
    static TLanguageManager manager(std::make_shared<TLanguageFactory>());
    return manager;
}
