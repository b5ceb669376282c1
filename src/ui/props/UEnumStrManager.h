#pragma once
// Display texts of enumeration values in the current language. The key of a
// text is the type's name, "." and the value's name (TVellStrokeDash.SdDash),
// never the value's position, so reordering an enumeration keeps its texts.
// A text is read from the language's table when it is asked for, so the names
// shown always follow the texts loaded, however often the language changes.
#include "base/texts/UMessageID.h"

#include <QHash>
#include <QMetaEnum>
#include <QString>

#include <optional>

class TEnumStrManager {
public:
    // The manager of the running program; every language change is checked.
    static TEnumStrManager& Instance();

    // Logs the values the current language gives no text, which are shown by
    // their value names: one missing text never stops a language switch.
    void LogMissingTexts() const;
    // The display text of the value; the value's own name when the language
    // has no text for it, empty for a value the type lacks.
    QString GetEnumNameStr(const QMetaEnum& enumerator, int value) const;
    QString GetEnumNameStr(const QString& typeName, const QString& valueName) const;
    template <class E>
    QString GetEnumNameStrOf(E value) const
    {
        return GetEnumNameStr(QMetaEnum::fromType<E>(), int(value));
    }
    bool HasKey(const QString& key) const { return FTexts.contains(key); }

private:
    // Where a value's text comes from: a message of the language, or a word
    // that is the same in every language.
    struct TTextSource {
        std::optional<TVellMessageID> Message;
        QString FixedWord;
    };

    TEnumStrManager();
    // Empty when the language has no text for it.
    static QString TextOf(const TTextSource& source);

    QHash<QString, TTextSource> FTexts;
};
