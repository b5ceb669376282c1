#pragma once
// The changes a page's commands make to a top-level component that only a
// picture painted at export time can show (a colour, a text, a stack
// panel's item, a scroll position), on the component itself or on one
// inside it. A key reads "<property>=<value>", or "<inner ID>|<property>=
// <value>" for a component inside; the player builds the same keys. Two
// changes of different properties (or components) can both be in force:
// the pictures of such combinations are painted too, while they are few.
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

class THtmlPictureChanges {
public:
    // More combined pictures than this for one component are not painted:
    // the player then shows the latest change alone.
    static constexpr int MaxCombinations = 32;

    // The keys for the top-level component from the keys by target ID:
    // its own, then those of the components inside it (contains answers
    // whether an ID lies inside it).
    template <class TContains>
    static QStringList KeysWithin(const QString& topID, const std::map<QString, QStringList>& byTarget,
                                  TContains contains)
    {
        QStringList keys;
        if (const auto own = byTarget.find(topID); own != byTarget.end())
            keys = own->second;
        for (const auto& [id, inner] : byTarget)
            if (id != topID && CanPrefix(id) && contains(id))
                for (const QString& key : inner)
                    keys.append(id + QLatin1Char('|') + key);
        return keys;
    }

    // Whether an ID can lead a key: it must not be mistaken for the rest.
    static bool CanPrefix(const QString& id);
    // The inner component's ID of a key; empty for the component's own.
    static QString InnerID(const QString& key);
    // The key without its inner ID.
    static QString Change(const QString& key);
    // What a key changes: the inner ID and the property; two keys of one
    // group cannot be in force together.
    static QString Group(const QString& key);
    // Every set of two or more keys, one of a group at most, that can be in
    // force together, in the order their groups first come; none when there would be
    // more than MaxCombinations.
    static QList<QStringList> Combinations(const QStringList& keys);
};
