#pragma once
// The languages the program knows, and the manager that loads the texts of one
// of them into MessageTexts and tells the rest of the program when it did.
// The manager works through small interfaces so that where the list, the
// choice and the texts come from can be replaced, and it shows its two dialogs
// through ILanguageUi, which the program installs (the library has no widgets).
#include "base/core/Error.h"
#include "base/core/Types.h"
#include "base/texts/ULanguageErrorTexts.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TMessage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

struct TVellLanguageID {
    QString LangKey;     // names the language's resource and file
    QString LangDisplay; // shown in the language menu

    bool IsEmpty() const { return LangKey.isEmpty(); }
    friend bool operator==(const TVellLanguageID&, const TVellLanguageID&) = default;
};

using TVellLanguageIDList = QList<TVellLanguageID>;

enum class TVellLanguageLocale { mslEnglish, mslChinese };

// The built-in languages in menu order: English, Chinese, ChineseTraditional.
const TVellLanguageIDList& BuiltInLanguages();
// The first language of list with exactly that key, or nullptr.
const TVellLanguageID* FindLanguage(const TVellLanguageIDList& list, const QString& key);

class ILanguageListLoader {
public:
    virtual ~ILanguageListLoader() = default;
    // Every known language: the built-in ones, then those of the language list.
    virtual TVellLanguageIDList GetApplyLanguages() = 0;
    // Writes the languages that are not built in as the language list.
    virtual void SaveLanguageTypes(const TVellLanguageIDList& list) = 0;
    // Asks the list already read; never reads it.
    virtual bool CheckLanguageExist(const QString& key) const = 0;
    // Raises "UnKnown Error." for a key the list does not know.
    virtual TVellLanguageID GetLanguageID(const QString& key) const = 0;
};

class ILanguageMessageLoader {
public:
    virtual ~ILanguageMessageLoader() = default;
    // The checked texts of id; a text id lacks comes from fallback when id is
    // not built in.
    virtual void LoadLanguage(const TVellLanguageID& fallback, const TVellLanguageID& id, TVellMessageStrs& texts) = 0;
    // The texts of id as they stand in its file, without checks or escapes.
    virtual void LoadOrignLanguage(const TVellLanguageID& id, TVellMessageStrs& texts) = 0;
    virtual bool SaveOriginLanguage(const TVellLanguageID& id, const TVellMessageStrs& texts) = 0;
    virtual QString GetMsgKey(TVellMessageID id) const = 0;
};

class IMessageLoaderErrorCallback {
public:
    virtual ~IMessageLoaderErrorCallback() = default;
    virtual void CallbackLoadErrorInfo(bool isDefaultLanguage, const QString& errorInfo) = 0;
};

class ILanguageConfig {
public:
    virtual ~ILanguageConfig() = default;
    // The saved choice; empty when there is none or it cannot be read.
    virtual TVellLanguageID GetDefaultLanguageID() const = 0;
    virtual void SaveDefaultLanguage(const TVellLanguageID& id) = 0;
};

class ILanguageDefaultLocale {
public:
    virtual ~ILanguageDefaultLocale() = default;
    // Whether the key is one of a built-in language.
    virtual bool IsDefaultLanguage(const QString& key) const = 0;
    virtual TVellLanguageLocale GetLanguageLocale(const QString& key) const = 0;
    virtual QStringList GetDefaultLanguageListByLocale(TVellLanguageLocale locale) const = 0;
};

class ILanguageFactory {
public:
    virtual ~ILanguageFactory() = default;
    virtual std::shared_ptr<ILanguageListLoader> CreateListLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale) = 0;
    virtual std::shared_ptr<ILanguageMessageLoader> CreateMessageLoader(
        std::shared_ptr<ILanguageDefaultLocale> defaultLocale, std::shared_ptr<IMessageLoaderErrorCallback> errorCallback) = 0;
    virtual std::shared_ptr<ILanguageConfig> CreateConfig() = 0;
};

// The dialogs the manager needs; modal in the program, recorded in tests.
class ILanguageUi {
public:
    virtual ~ILanguageUi() = default;
    // The list of missing texts, one "Keyword: ... is missing" per line.
    virtual void ShowMissingTexts(const QString& text) = 0;
    virtual void ShowMessage(const QString& text) = 0;
};

class TLanguageFactory : public ILanguageFactory {
public:
    std::shared_ptr<ILanguageListLoader> CreateListLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale) override;
    std::shared_ptr<ILanguageMessageLoader> CreateMessageLoader(
        std::shared_ptr<ILanguageDefaultLocale> defaultLocale,
        std::shared_ptr<IMessageLoaderErrorCallback> errorCallback) override;
    std::shared_ptr<ILanguageConfig> CreateConfig() override;
};

// A built-in language lacks texts; the message lists the missing keys.
class TLanguageResError : public EKarvexError {
public:
    using EKarvexError::EKarvexError;
};

// Sent after every language load, through the default message manager and to
// the manager's observers.
class TLanguageChangedMessage : public Rtl::TMessage {};

class TLanguageManager : public IMessageLoaderErrorCallback, public ILanguageDefaultLocale {
public:
    explicit TLanguageManager(std::shared_ptr<ILanguageFactory> factory);
    ~TLanguageManager() override;
    TLanguageManager(const TLanguageManager&) = delete;
    TLanguageManager& operator=(const TLanguageManager&) = delete;

    const TVellLanguageID& CurrentLanguageID() const { return FCurrenLanguage; }
    TVellLanguageLocale CurrentLocale() const { return FCurrentLanguageLocale; }
    // Every known language.
    TVellLanguageIDList LanguageList() const;
    // The languages offered to the user.
    TVellLanguageIDList ApplyLanugageList() const { return ListAppliedLanguages(); }
    IObservable& Observable() const { return *FObservable; }

    void SetLanguageUi(std::shared_ptr<ILanguageUi> ui) { FUi = std::move(ui); }

    // This edition runs in English: the Chinese languages are neither offered
    // nor restored, and the locale stays English, so every choice between a
    // Chinese and an international variant takes the international one. The
    // Chinese interface's own paths are still there; a test that exercises
    // them offers the Chinese languages (with a Chinese table it carries).
    // The program never does.
    void SetChineseOffered(bool offered) { FChineseOffered = offered; }

    // Loads the saved language, or English; false when no language could be
    // loaded, in which case the program cannot start.
    bool LoadDefaultLanguage();
    bool SwitchLanguage(const QString& key);
    bool SwitchLanguage(const TVellLanguageID& id);

    void CallbackLoadErrorInfo(bool isDefaultLanguage, const QString& errorInfo) override;
    bool IsDefaultLanguage(const QString& key) const override;
    TVellLanguageLocale GetLanguageLocale(const QString& key) const override;
    QStringList GetDefaultLanguageListByLocale(TVellLanguageLocale locale) const override;

protected:
    // Shows and logs an error of loading; e is null for an exception that is
    // no std::exception.
    virtual void HandleLanguageError(const std::exception* e);
    virtual void ShowMissingTexts(const QString& text);

private:
    TVellLanguageIDList ListAppliedLanguages() const;
    // Not offered in this edition (unless SetChineseOffered): the built-in
    // languages of the Chinese locale.
    bool IsWithheldLanguage(const QString& key) const;
    TVellLanguageLocale SystemLanguageLocale() const;
    TVellLanguageID LanguageOfLocale(TVellLanguageLocale locale) const;
    bool TryLoad(const TVellLanguageID& id);
    void ApplyLanguage(const TVellLanguageID& id);
    void NotifyLanguageChanged();
    void ShowPendingMissingTexts();
    void ShowMessage(const QString& text);

    std::shared_ptr<ILanguageConfig> FConfig;
    std::shared_ptr<ILanguageMessageLoader> FMessageLoader;
    std::shared_ptr<ILanguageListLoader> FLanguageListLoader;
    TVellLanguageLocale FCurrentLanguageLocale = TVellLanguageLocale::mslEnglish;
    TVellLanguageLocale FDefaultSystemLanguage = TVellLanguageLocale::mslEnglish;
    TVellLanguageID FCurrenLanguage;
    std::shared_ptr<IObservable> FObservable;
    QString FLastErrorInfo;
    std::shared_ptr<ILanguageUi> FUi;
    bool FChineseOffered = false;
};

// The program's one language manager, created on first use.
TLanguageManager& LanguageManager();
