#pragma once
// The property map: how the property panel shows each published property,
// one row per property name, the same for every component kind. Whether a
// property takes a value per state or is copied as style is said where it
// is declared (UVellPropertyTraits.h). The rows
// follow the current language: they are rebuilt on every language change.
#include <QString>

#include <memory>
#include <vector>

struct TPropMapEntry {
    // Position in the map, in the order of adding.
    int Index = 0;
    QString Name;
    // Empty for caption-less rows.
    QString Title;
    // The category's caption in the current language.
    QString CategoryID;
    // The category's message id name: the same in every language, so that
    // what is kept per category survives a language change.
    QString CategoryKey;
    QString PropControlClassName;
    // Compact-row widths; 0 for the normal layout.
    float TitleWidth = 0;
    float PropItemSize = 0;
};

using TPropMapEntries = std::vector<std::unique_ptr<TPropMapEntry>>;

// Class-level only; no instance is made.
class TPropMap {
public:
    TPropMap() = delete;

    static const TPropMapEntries& GetItems();
    static const TPropMapEntry* GetFirstItem();
    // Lookups answer with the first row of a name: a few names repeat.
    // Letter case is ignored.
    static const TPropMapEntry* GetItem(const QString& propName);
    // Case-sensitive; empty when there is no such row.
    static QString FindPropControlClassName(const QString& propName);

    // Rebuilds every row from the current language's texts; the language
    // change subscription calls it. The first lookup fills an empty map.
    static void Refill();
};
