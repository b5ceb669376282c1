#pragma once
// Where the languages come from: the list of external languages
// ("language.xml" in the language folder), the saved choice ("language.ini" in
// the config folder) and the texts of one language (a built-in resource
// "language_<key>" or "<key>.ini" in the language folder).
#include "base/texts/UVellLanguage.h"

#include <QIODevice>
#include <QString>

#include <memory>

class TProperties;

class TLanguageListLoader : public ILanguageListLoader {
public:
    explicit TLanguageListLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale);

    // Read once; a list that cannot be read is logged and the built-in
    // languages stand in for it.
    TVellLanguageIDList GetApplyLanguages() override;
    void SaveLanguageTypes(const TVellLanguageIDList& list) override;
    bool CheckLanguageExist(const QString& key) const override;
    TVellLanguageID GetLanguageID(const QString& key) const override;

protected:
    virtual QString GetListFileName() const;

private:
    TVellLanguageIDList ReadLanguageList() const;

    bool FIsLoaded = false;
    TVellLanguageIDList FLanguageList;
    std::shared_ptr<ILanguageDefaultLocale> FDefaultLocale;
};

class TLanguageConfig : public ILanguageConfig {
public:
    TVellLanguageID GetDefaultLanguageID() const override;
    // Errors are logged, never raised: a lost choice must not stop a switch.
    void SaveDefaultLanguage(const TVellLanguageID& id) override;

protected:
    virtual QString GetConfigFileName() const;
};

class TLanguageMessageLoader : public ILanguageMessageLoader {
public:
    TLanguageMessageLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale,
                           std::shared_ptr<IMessageLoaderErrorCallback> errorCallback);

    void LoadLanguage(const TVellLanguageID& fallback, const TVellLanguageID& id, TVellMessageStrs& texts) override;
    void LoadOrignLanguage(const TVellLanguageID& id, TVellMessageStrs& texts) override;
    // Writes every text into section "Messages" of "<key>.ini", UTF-16 LE.
    bool SaveOriginLanguage(const TVellLanguageID& id, const TVellMessageStrs& texts) override;
    QString GetMsgKey(TVellMessageID id) const override;

protected:
    virtual QString GetLanguageFileName(const QString& key) const;
    // The compiled-in texts of a built-in language; raises when there are none.
    virtual std::unique_ptr<QIODevice> OpenResourceStream(const QString& key) const;

private:
    std::unique_ptr<QIODevice> OpenLanguageStream(const QString& key, bool builtIn) const;
    void ReadProperties(const QString& key, bool builtIn, TProperties& properties) const;

    std::shared_ptr<ILanguageDefaultLocale> FDefaultLocale;
    std::shared_ptr<IMessageLoaderErrorCallback> FLoaderErrorCallback;
};
