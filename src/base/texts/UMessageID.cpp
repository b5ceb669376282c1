/*
 * Translates message ids to names and language-file keys and back, and holds the current texts.
 * The names come from the same list as the enumeration, so an ordinal indexes kNames directly.
 * Lookups by text share one hash, built on first use.
 */
#include "base/texts/UMessageID.h"

#include <QHash>

TVellMessageStrs MessageTexts;

namespace {

const char* const kNames[] = {
#define PLV_MSG(key) "msg" #key,
#include "base/texts/UMessageIDList.inc"
#undef PLV_MSG
};

static_assert(sizeof(kNames) / sizeof(kNames[0]) == MessageIdCount);

// Added to a name's pointer it skips the prefix: "msgOK" becomes "OK".
constexpr int kPrefixLength = 3; // "msg"

// Keys of the language files, hashed once: a language file has as many lines as there
// are ids and each line is looked up.
const QHash<QString, int>& KeyIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> result;
        result.reserve(MessageIdCount);
        for (int i = 0; i < MessageIdCount; ++i)
            result.insert(QString::fromLatin1(kNames[i] + kPrefixLength), i);
        return result;
    }();
    return index;
}

bool IsValid(TVellMessageID id)
{
    // Any int can be cast to the enumeration, so the range is checked before kNames is indexed.
    const int ordinal = static_cast<int>(id);
    return ordinal >= 0 && ordinal < MessageIdCount;
}

} // namespace

const char* MessageIdName(TVellMessageID id)
{
    return IsValid(id) ? kNames[static_cast<int>(id)] : nullptr;
}

QString MessageIdKey(TVellMessageID id)
{
    return IsValid(id) ? QString::fromLatin1(kNames[static_cast<int>(id)] + kPrefixLength) : QString();
}

bool MessageIdFromKey(const QString& key, TVellMessageID& id)
{
    const auto found = KeyIndex().constFind(key);
    // On a miss id keeps the caller's value.
    if (found == KeyIndex().constEnd())
        return false;
    id = static_cast<TVellMessageID>(found.value());
    return true;
}

bool MessageIdFromName(const QString& name, TVellMessageID& id)
{
    if (!name.startsWith(QLatin1String("msg")))
        return false;
    return MessageIdFromKey(name.mid(kPrefixLength), id);
}
