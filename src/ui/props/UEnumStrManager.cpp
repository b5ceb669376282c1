#include "ui/props/UEnumStrManager.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"

namespace {

struct TEnumTextRow {
    const char* TypeName;
    const char* ValueName;
    const char* MessageName; // null for a fixed word
    const char16_t* FixedWord;
};

const TEnumTextRow EnumTextRows[] = {
#include "ui/props/UEnumStrRows.inc"
};

QString EnumTextKey(const QString& typeName, const QString& valueName)
{
    return typeName + QLatin1Char('.') + valueName;
}

QString EnumRowText(const TEnumTextRow& row)
{
    if (!row.MessageName)
        return QString::fromUtf16(row.FixedWord);
    TVellMessageID id{};
    if (!MessageIdFromName(QString::fromLatin1(row.MessageName), id))
        return {};
    return MessageText(id);
}

} // namespace

TEnumStrManager& TEnumStrManager::Instance()
{
    static TEnumStrManager manager;
    return manager;
}

TEnumStrManager::TEnumStrManager()
{
    FEnumStrMap.reserve(200);
    RegisterAll();
    // The manager lives as long as the program: the subscription is never ended.
    Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
        [this](const TLanguageChangedMessage&) { RegisterAll(); });
}

void TEnumStrManager::RegisterAll()
{
    QStringList missing;
    for (const TEnumTextRow& row : EnumTextRows) {
        const QString key = EnumTextKey(QString::fromLatin1(row.TypeName), QString::fromLatin1(row.ValueName));
        QString text = EnumRowText(row);
        if (text.isEmpty()) {
            missing << key;
            text = QString::fromLatin1(row.ValueName);
        }
        FEnumStrMap.insert(key, text);
    }
    if (!missing.isEmpty())
        TLogger::GetInstance()->Warn(QStringLiteral("Enumeration values shown by name: ") + missing.join(u','));
}

QString TEnumStrManager::GetEnumNameStr(const QString& typeName, const QString& valueName) const
{
    const auto found = FEnumStrMap.constFind(EnumTextKey(typeName, valueName));
    if (found != FEnumStrMap.constEnd())
        return *found;
    return valueName;
}

QString TEnumStrManager::GetEnumNameStr(const QMetaEnum& enumerator, int value) const
{
    const char* valueName = enumerator.valueToKey(value);
    if (!valueName)
        return {};
    return GetEnumNameStr(QString::fromLatin1(enumerator.enumName()), QString::fromLatin1(valueName));
}
