#pragma once
// Display texts of enumeration values in the current language. The key of a
// text is the type's name, "." and the value's name (TVellStrokeDash.SdDash),
// never the value's position, so reordering an enumeration keeps its texts.
// The table is filled again on every language change.
#include <QHash>
#include <QMetaEnum>
#include <QString>

class TEnumStrManager {
public:
    // The manager of the running program; the language change refills it.
    static TEnumStrManager& Instance();

    // Fills the table from the current language's texts. A value without a
    // text keeps its value name, so one missing text never stops a language
    // switch; it is logged.
    void RegisterAll();
    // The display text of the value; the value's own name when no text is
    // registered for it (logged), empty for a value the type lacks.
    QString GetEnumNameStr(const QMetaEnum& enumerator, int value) const;
    QString GetEnumNameStr(const QString& typeName, const QString& valueName) const;
    template <class E>
    QString GetEnumNameStrOf(E value) const
    {
        return GetEnumNameStr(QMetaEnum::fromType<E>(), int(value));
    }
    bool HasKey(const QString& key) const { return FEnumStrMap.contains(key); }

private:
    TEnumStrManager();
    QHash<QString, QString> FEnumStrMap;
};
