/*
 * Turns a table of rows, included from a separate list, into a hash that maps a type and value
 * name to the source of its display text. The constructor fills the hash once, logs the gaps and
 * subscribes to language changes so the gaps are logged again after each one. Lookups go through
 * the hash and then TextOf, which resolves the message at that moment, and they fall back to the
 * value's own name.
 */
#include "ui/props/UEnumStrManager.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"

#include <QStringList>

#include <iterator>

namespace {

struct TEnumTextRow {
    const char* TypeName;
    const char* ValueName;
    const char* MessageName; // null for a fixed word
    const char16_t* FixedWord;
};

// The array's length comes from the included rows, so a new row needs no other change here.
const TEnumTextRow EnumTextRows[] = {
#include "ui/props/UEnumStrRows.inc"
};

QString EnumTextKey(const QString& typeName, const QString& valueName)
{
    return typeName + QLatin1Char('.') + valueName;
}

} // namespace

TEnumStrManager& TEnumStrManager::Instance()
{
    static TEnumStrManager manager;
    return manager;
}

TEnumStrManager::TEnumStrManager()
{
    FTexts.reserve(int(std::size(EnumTextRows)));
    for (const TEnumTextRow& row : EnumTextRows) {
        TTextSource source;
        if (!row.MessageName) {
            source.FixedWord = QString::fromUtf16(row.FixedWord);
        } else {
            // A source left with neither message nor word gives an empty text, so the value still
            // counts as a known key but is logged as missing.
            TVellMessageID id{};
            // A name the message table lacks leaves the value shown by name.
            if (MessageIdFromName(QString::fromLatin1(row.MessageName), id))
                source.Message = id;
        }
        // If two rows had the same key, the later one would replace the earlier.
        FTexts.insert(EnumTextKey(QString::fromLatin1(row.TypeName), QString::fromLatin1(row.ValueName)), source);
    }
    LogMissingTexts();
    // The manager lives as long as the program: the subscription is never ended.
    Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [this](const TLanguageChangedMessage&) { LogMissingTexts(); });
}

QString TEnumStrManager::TextOf(const TTextSource& source)
{
    if (source.Message)
        return MessageText(*source.Message);
    return source.FixedWord;
}

void TEnumStrManager::LogMissingTexts() const
{
    QStringList missing;
    for (auto it = FTexts.constBegin(); it != FTexts.constEnd(); ++it)
        if (TextOf(it.value()).isEmpty())
            missing << it.key();
    if (missing.isEmpty())
        return;
    // The hash has no fixed order; sorting keeps the logged line the same from run to run.
    missing.sort();
    TLogger::GetInstance()->Warn(QStringLiteral("Enumeration values shown by name: ") + missing.join(u','));
}

QString TEnumStrManager::GetEnumNameStr(const QString& typeName, const QString& valueName) const
{
    const auto found = FTexts.constFind(EnumTextKey(typeName, valueName));
    if (found == FTexts.constEnd())
        return valueName;
    const QString text = TextOf(*found);
    return text.isEmpty() ? valueName : text;
}

QString TEnumStrManager::GetEnumNameStr(const QMetaEnum& enumerator, int value) const
{
    // Null when the number matches no key of the enumeration; the result is then empty, since
    // there is not even a name to fall back on.
    const char* valueName = enumerator.valueToKey(value);
    if (!valueName)
        return {};
    return GetEnumNameStr(QString::fromLatin1(enumerator.enumName()), QString::fromLatin1(valueName));
}
