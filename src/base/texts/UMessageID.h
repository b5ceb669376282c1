#pragma once
// The ids of every text the user sees, and the table that holds the texts of the
// current language. The ids come from one list (UMessageIDList.inc) so that the
// enumeration and the table of names can never drift apart.
#include <QString>

#include <array>
#include <cstddef>

enum class TVellMessageID : int {
#define PLV_MSG(key) msg##key,
#include "base/texts/UMessageIDList.inc"
#undef PLV_MSG
};

// Number of ids; the ordinals run from 0 to MessageIdCount - 1.
inline constexpr int MessageIdCount = 0
#define PLV_MSG(key) +1
#include "base/texts/UMessageIDList.inc"
#undef PLV_MSG
    ;

using TVellMessageStrs = std::array<QString, MessageIdCount>;

// Texts of the current language, indexed by id. Empty until a language is loaded;
// the language manager replaces it as a whole.
extern TVellMessageStrs MessageTexts;

constexpr std::size_t MessageIndex(TVellMessageID id)
{
    return static_cast<std::size_t>(id);
}

// The current-language text of an id.
inline const QString& MessageText(TVellMessageID id)
{
    return MessageTexts[MessageIndex(id)];
}

// The full name of an id ("msgOK"); nullptr for a value outside the enumeration.
const char* MessageIdName(TVellMessageID id);

// The key of an id in a language file: its name without "msg" ("OK").
QString MessageIdKey(TVellMessageID id);

// Finds an id by its full name ("msgOK"), case-sensitively.
bool MessageIdFromName(const QString& name, TVellMessageID& id);

// Finds an id by its language-file key ("OK"), case-sensitively.
bool MessageIdFromKey(const QString& key, TVellMessageID& id);
