#pragma once
// The parsed index ("index.xml") of an icon package: the library's params and
// its items in display order, each with its group's priority and titles.
// The groups themselves live only while the index is parsed.
#include "model/icons/UIconLibTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

struct TIconLibParams {
    std::optional<TIconOwnerType> OwnerType;
    std::optional<TIconSortType> SortType;
    QString LibName;
};

struct TIconLibItem {
    QString ID;
    int Priority = 0;
    QString GroupZn;
    QString GroupEn;
    QString SearchZn;
    QString SearchEn;
    QString SearchSpell;
};

class TIconLibDocument {
public:
    const TIconLibParams& LibParams() const { return FLibParams; }
    const std::vector<TIconLibItem>& LibItemList() const { return FLibItemList; }

    // Parses the index. Raises EKarvexError for XML
    // that is not well formed, a missing "params", "groups", "items" or
    // "searchKey", a repeated group key ("Duplicates not allowed") and an item
    // whose group is not defined (the key followed by " missing.").
    void LoadFromBytes(const QByteArray& bytes);

private:
    TIconLibParams FLibParams;
    std::vector<TIconLibItem> FLibItemList;
};

// Whether a package entry name stays inside its package: not empty, not
// absolute, no "..", no backslash and no drive letter.
bool IsSafeIconEntryName(const QString& name);
