/*
 * Supplies what depends on the chosen language: the languages there are, the one picked, and the
 * texts of one. TLanguageListLoader fills its cached list on the first GetApplyLanguages, and its
 * two lookups search that cache, so the load has to come first. TLanguageMessageLoader asks the
 * default locale whether a key is built in, opens a resource or an ini file accordingly, and fills
 * the texts by message number through GetMsgKey. LoadLanguage gives texts for display, while
 * LoadOrignLanguage and SaveOriginLanguage work on the stored form. List and config errors are
 * swallowed or logged, but a failed message load throws.
 */
#include "base/texts/UVellMessageLoader.h"
#include "base/core/NestingLimits.h"

#include "base/core/FileReader.h"
#include "base/core/Logger.h"
#include "base/core/MemIniFile.h"
#include "base/core/SystemUtils.h"
#include "base/utils/USysUtils.h"
#include "base/utils/UXmlHelpers.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageLineBreaks.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>
#include <sstream>

namespace {

// Stands for a text that is empty on purpose: LoadLanguage clears it and does not count it as
// missing.
const QString kIgnoreDataValue = QStringLiteral("__IgnoreDataValue__");
// The four plain characters backslash, r, backslash, n, which keep a text on one ini line;
// kLineBreak is the real CR LF pair.
const QString kLineBreakEscape = QStringLiteral("\\r\\n");
const QString kLineBreak = QStringLiteral("\r\n");
const QString kMessagesSection = QStringLiteral("Messages");
const QString kDefaultSection = QStringLiteral("Default");
const QString kLangKey = QStringLiteral("langKey");
const QString kLangDisplay = QStringLiteral("langDisplay");

QString ExceptionText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A key names a file in the language folder, so it must stay a plain name.
bool IsUsableLanguageKey(const QString& key)
{
    // A key such as "../x" would become "<folder>/../x.ini" and leave the language folder, so a
    // separator is refused anywhere in the key.
    return !key.isEmpty() && !key.contains(u'/') && !key.contains(u'\\') && key != QLatin1String(".")
        && key != QLatin1String("..");
}

// Resource names do not depend on case; Qt's do, so find the stored spelling.
QString FindResourceName(const QString& name)
{
    // The exact spelling is tried first, which spares listing the resource root.
    if (QFileInfo::exists(ResourcePathOf(name)))
        return name;
    const QStringList entries = QDir(QStringLiteral(":/")).entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // Nothing matched: the name goes back unchanged, and the caller's own existence test or open
    // has to deal with it.
    return name;
}

void WriteFileSafely(const QString& fileName, const QByteArray& bytes)
{
    QString error;
    if (!Rtl::WriteFileSafely(fileName, bytes, &error))
        throw EKarvexError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, error));
}

// One text per ini line: its line breaks are written as the escape that the
// reader turns back into a line break.
QString EscapeLineBreaks(QString text)
{
    // The pair has to go first. CR LF becomes one escape here; if the lone LF were replaced before
    // it, the CR left over would be replaced too and one break would turn into two.
    text.replace(kLineBreak, kLineBreakEscape);
    text.replace(u'\n', kLineBreakEscape);
    text.replace(u'\r', kLineBreakEscape);
    return text;
}

} // namespace

// ---------------------------------------------------------------- TLanguageListLoader

TLanguageListLoader::TLanguageListLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale)
    : FDefaultLocale(std::move(defaultLocale))
{
    AssertArgument(FDefaultLocale != nullptr, QStringLiteral("TLanguageListLoader needs a default locale."));
}

QString TLanguageListLoader::GetListFileName() const
{
    return GetLanguageFolder() + QStringLiteral("/language.xml");
}

TVellLanguageIDList TLanguageListLoader::GetApplyLanguages()
{
    // The flag tells that loading was done, whether or not it succeeded, so a broken file is
    // neither read nor logged again by this object.
    if (FIsLoaded)
        return FLanguageList;
    TVellLanguageIDList list;
    try {
        list = ReadLanguageList();
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("TLanguageIDLoader.GetLanguages ") + ExceptionText(e));
    } catch (...) {
        TLogger::GetInstance()->Error(QStringLiteral("TLanguageIDLoader.GetLanguages error."));
    }
    // A broken list is kept as the built-in one, so that the program still
    // starts and finds its languages by key; the error is logged once.
    FLanguageList = list.isEmpty() ? BuiltInLanguages() : list;
    FIsLoaded = true;
    return FLanguageList;
}

// Gives an empty list when there is no file and throws when the file cannot be opened or parsed;
// GetApplyLanguages turns both into the built-in languages.
TVellLanguageIDList TLanguageListLoader::ReadLanguageList() const
{
    const QString fileName = GetListFileName();
    if (!QFileInfo(fileName).isFile())
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!parsed)
        throw EKarvexError(QStringLiteral("%1: %2 at offset %3")
                               .arg(fileName, QString::fromUtf8(parsed.description()))
                               .arg(qint64(parsed.offset)));
    CheckXmlNesting(document, fileName);

    // Starting from the built-in languages lets them win over the file, and the first of two equal
    // keys wins over the second. If "en" is built in, the entries "de", "de", "en" add one
    // language.
    TVellLanguageIDList list = BuiltInLanguages();
    for (pugi::xml_node node : document.document_element().children()) {
        // Text directly under the root is a child node too, but has no attributes. The element's
        // name is not checked; its attributes decide.
        if (node.type() != pugi::node_element)
            continue;
        const QString key = GetXmlAttrText(node, kLangKey, QString()).trimmed();
        const QString display = GetXmlAttrText(node, kLangDisplay, QString()).trimmed();
        if (IsUsableLanguageKey(key) && !FindLanguage(list, key))
            list.append({key, display});
    }
    return list;
}

// Writes the external languages alone; ReadLanguageList puts the built-in ones in front when it
// reads the file back. The cached FLanguageList is not changed by a save.
void TLanguageListLoader::SaveLanguageTypes(const TVellLanguageIDList& list)
{
    try {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("languages");
        for (const TVellLanguageID& language : list) {
            if (!IsUsableLanguageKey(language.LangKey) || FDefaultLocale->IsDefaultLanguage(language.LangKey))
                continue;
            pugi::xml_node node = root.append_child("language");
            SetXmlAttrText(node, kLangKey, language.LangKey);
            SetXmlAttrText(node, kLangDisplay, language.LangDisplay);
        }
        // The document is turned into text in memory first, so the file is not touched before the
        // content is complete.
        std::ostringstream text;
        document.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
        const QString fileName = GetListFileName();
        ForceFileDirectory(fileName);
        WriteFileSafely(fileName, QByteArray::fromStdString(text.str()));
    } catch (...) {
        // The list is a convenience: a failed save leaves the old one in place.
    }
}

bool TLanguageListLoader::CheckLanguageExist(const QString& key) const
{
    return FindLanguage(FLanguageList, key) != nullptr;
}

// An unknown key raises instead of giving a blank language; a caller that is not sure asks
// CheckLanguageExist first.
TVellLanguageID TLanguageListLoader::GetLanguageID(const QString& key) const
{
    const TVellLanguageID* language = FindLanguage(FLanguageList, key);
    if (!language)
        RaiseUnknownError();
    return *language;
}

// ---------------------------------------------------------------- TLanguageConfig

QString TLanguageConfig::GetConfigFileName() const
{
    return GetConfigFolder() + QStringLiteral("/language.ini");
}

// A blank result means that no choice is known, either because there is no file or because reading
// it failed.
TVellLanguageID TLanguageConfig::GetDefaultLanguageID() const
{
    try {
        const QString fileName = GetConfigFileName();
        if (!QFileInfo(fileName).isFile())
            return {};
        TMemoryIniFile ini;
        ini.LoadFromFile(fileName);
        return {ini.ReadString(kDefaultSection, kLangKey, QString()),
                ini.ReadString(kDefaultSection, kLangDisplay, QString())};
    } catch (...) {
        return {};
    }
}

void TLanguageConfig::SaveDefaultLanguage(const TVellLanguageID& id)
{
    const QString prefix = QStringLiteral("TLanguageConfig.SaveDefaultLanguage");
    try {
        const QString fileName = GetConfigFileName();
        ForceFileDirectory(fileName);
        TMemoryIniFile ini;
        // The present file is loaded before the two values are set, so that its other entries
        // survive the save.
        if (QFileInfo(fileName).isFile()) {
            // An exception other than EPlainError passes to the outer handlers, which log it and
            // leave the file unsaved.
            try {
                ini.LoadFromFile(fileName);
            } catch (const EPlainError&) {
                ini.Clear(); // an unreadable choice is simply replaced
            }
        }
        ini.WriteString(kDefaultSection, kLangKey, id.LangKey);
        ini.WriteString(kDefaultSection, kLangDisplay, id.LangDisplay);
        ini.SaveToFile(fileName);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(prefix + ExceptionText(e));
    } catch (...) {
        TLogger::GetInstance()->Error(prefix);
    }
}

// ---------------------------------------------------------------- TLanguageMessageLoader

TLanguageMessageLoader::TLanguageMessageLoader(std::shared_ptr<ILanguageDefaultLocale> defaultLocale,
                                               std::shared_ptr<IMessageLoaderErrorCallback> errorCallback)
    : FDefaultLocale(std::move(defaultLocale)), FLoaderErrorCallback(std::move(errorCallback))
{
    AssertArgument(FDefaultLocale != nullptr, QStringLiteral("TLanguageMessageLoader needs a default locale."));
    AssertArgument(FLoaderErrorCallback != nullptr, QStringLiteral("TLanguageMessageLoader needs an error callback."));
}

QString TLanguageMessageLoader::GetMsgKey(TVellMessageID id) const
{
    return MessageIdKey(id);
}

QString TLanguageMessageLoader::GetLanguageFileName(const QString& key) const
{
    return GetLanguageFolder() + u'/' + key + QStringLiteral(".ini");
}

std::unique_ptr<QIODevice> TLanguageMessageLoader::OpenResourceStream(const QString& key) const
{
    return CreateRCDataStream(FindResourceName(QStringLiteral("language_") + key));
}

std::unique_ptr<QIODevice> TLanguageMessageLoader::OpenLanguageStream(const QString& key, bool builtIn) const
{
    if (builtIn) {
        // This edition carries the English texts only; another built-in table
        // is there only in a test that put it in.
        if (FDefaultLocale->GetLanguageLocale(key) != TVellLanguageLocale::mslEnglish &&
            !QFileInfo::exists(ResourcePathOf(FindResourceName(QStringLiteral("language_") + key))))
            throw EKarvexError(LanguageErrorTexts[letFileNotFound]);
        return OpenResourceStream(key);
    }
    const QString fileName = GetLanguageFileName(key);
    // A key that is not a plain name is refused before the disk is asked about its path.
    if (!IsUsableLanguageKey(key) || !QFileInfo(fileName).isFile())
        throw EKarvexError(LanguageErrorTexts[letFileNotFound]);
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw EPlainError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file->errorString()));
    return file;
}

void TLanguageMessageLoader::ReadProperties(const QString& key, bool builtIn, TProperties& properties) const
{
    const std::unique_ptr<QIODevice> stream = OpenLanguageStream(key, builtIn);
    properties.LoadFromStream(*stream);
}

// Both this language and its fallback are read before texts is written, so an exception from
// either leaves the caller's texts as they were.
void TLanguageMessageLoader::LoadLanguage(const TVellLanguageID& fallback, const TVellLanguageID& id,
                                          TVellMessageStrs& texts)
{
    const bool builtIn = FDefaultLocale->IsDefaultLanguage(id.LangKey);
    TProperties properties;
    ReadProperties(id.LangKey, builtIn, properties);

    TVellMessageStrs fallbackTexts;
    // The inner call passes the fallback as both arguments, which makes this false there and ends
    // the recursion after one level. A built-in language takes no fallback, so its missing texts
    // stay empty.
    const bool useFallback = !builtIn && fallback.LangKey != id.LangKey;
    if (useFallback)
        LoadLanguage(fallback, fallback, fallbackTexts);

    QString missing;
    for (int i = 0; i < MessageIdCount; ++i) {
        const QString key = GetMsgKey(static_cast<TVellMessageID>(i));
        // Trimming makes a value of nothing but spaces count as missing.
        const QString value = properties.Values(key).trimmed();
        QString text = value;
        if (value.isEmpty()) {
            // A gap is reported even when the fallback fills it. If message 5 is absent and the
            // fallback has "Open", texts[5] becomes "Open" and the key of message 5 still goes
            // into the report.
            missing += MissingKeyText(key) + kLineBreak;
            if (useFallback)
                text = fallbackTexts[i];
        }
        if (value == kIgnoreDataValue)
            text.clear();
        texts[i] = DecodeMessageLineBreaks(text);
    }
    // One report covers the language, with a line for each missing key. The fallback's own gaps
    // were reported earlier, by the inner call.
    if (!missing.isEmpty())
        FLoaderErrorCallback->CallbackLoadErrorInfo(builtIn, missing);
}

// Gives the texts as they are stored: not trimmed, line breaks still escaped, the ignore marker
// kept, and neither a fallback nor a report for missing ones.
void TLanguageMessageLoader::LoadOrignLanguage(const TVellLanguageID& id, TVellMessageStrs& texts)
{
    const bool builtIn = FDefaultLocale->IsDefaultLanguage(id.LangKey);
    // Declared outside the try block so that just the opening is covered; an error while reading
    // the stream reaches the caller unchanged.
    std::unique_ptr<QIODevice> stream;
    try {
        stream = OpenLanguageStream(id.LangKey, builtIn);
    } catch (const EPlainError&) {
        RaiseUnknownError();
    }
    TProperties properties;
    properties.LoadFromStream(*stream);
    for (int i = 0; i < MessageIdCount; ++i)
        texts[i] = properties.Values(GetMsgKey(static_cast<TVellMessageID>(i)));
}

// Texts from LoadOrignLanguage can be passed straight back: an escaped break holds no real CR or
// LF, so EscapeLineBreaks does not escape it twice.
bool TLanguageMessageLoader::SaveOriginLanguage(const TVellLanguageID& id, const TVellMessageStrs& texts)
{
    if (!IsUsableLanguageKey(id.LangKey))
        return false;
    try {
        TMemoryIniFile ini(TTextEncoding::Utf16LE());
        for (int i = 0; i < MessageIdCount; ++i)
            ini.WriteString(kMessagesSection, GetMsgKey(static_cast<TVellMessageID>(i)), EscapeLineBreaks(texts[i]));
        const QString fileName = GetLanguageFileName(id.LangKey);
        ForceFileDirectory(fileName);
        ini.SaveToFile(fileName);
        return true;
    } catch (...) {
        return false;
    }
}
