#pragma once
// Reads the keyboard shortcut list: its rows in their order, named in one
// language. A value's "{Act_...}" stands for the keys that window command
// carries, asked of the caller, so the list shows the keys in effect.
#include "ui/helpviews/FormShortCuts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class TShortCutList {
public:
    // The keys of a command as people write them; empty for a command that
    // has none (that way of doing it is then left out of the row).
    using TKeysOf = std::function<QString(const QString& actionName)>;

    // The list's element for a language: "zhCN", "zhTW", else "enUS".
    static QString LanguageElement(const QString& languageKey);
    // The rows of xml in that language; an item without it is skipped, and
    // a document that cannot be read gives no rows.
    static QList<TShortCutRow> Read(const QByteArray& xml, const QString& languageElement, const TKeysOf& keysOf);
    // The program's own list.
    static QList<TShortCutRow> ReadBuiltIn(const QString& languageKey, const TKeysOf& keysOf);

private:
    static QString FillKeys(const QString& value, const TKeysOf& keysOf);
};
