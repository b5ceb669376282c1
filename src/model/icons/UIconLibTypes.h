#pragma once
// The small types and interfaces the icon libraries share: the owner and sort
// kinds of a package, the recent-icon record, and the faces that a library,
// its load strategy and its tag set show to each other.
#include "base/utils/UGlobalTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class TIconLibDocument;
class TVellBaseIconAsset;

// A package's "params" may leave either kind unset (missing or unknown
// name): such a library counts as neither system nor top.
std::optional<TIconOwnerType> IconOwnerTypeFromName(const QString& name);
std::optional<TIconSortType> IconSortTypeFromName(const QString& name);

struct TIconRecentData {
    QString ID;
    QString LibName;
    friend bool operator==(const TIconRecentData&, const TIconRecentData&) = default;
};

using TIconRecentList = QList<TIconRecentData>;

// The library's face towards its icons.
class IIconAssetLib {
public:
    virtual ~IIconAssetLib() = default;
    virtual QString GetLibName() const = 0;
    virtual void AddRecent(TVellBaseIconAsset* asset) = 0;
    // Reads the icon's package entry into it; raises when the entry is
    // missing, damaged or too large.
    virtual void CallLoadResource(TVellBaseIconAsset* asset) = 0;
};

class IIconLoadStrategy {
public:
    virtual ~IIconLoadStrategy() = default;
    virtual void SetFilename(const QString& fileName) = 0;
    // Null after ReleaseDocument.
    virtual TIconLibDocument* GetLibDocument() = 0;
    // The entry's bytes into stream, positioned at 0. Safe from any thread.
    virtual void ExtractAssetStream(const QString& id, QIODevice& stream) = 0;
    virtual void Release() = 0;
    virtual void ReleaseDocument() = 0;
};

class TIconTagSource;

class IIconTags {
public:
    virtual ~IIconTags() = default;
    virtual TIconTagSource* GetAll() = 0;
    virtual TIconTagSource* GetRecent() = 0;
    virtual const QList<TIconTagSource*>& GetTags() = 0;
    virtual TIconTagSource* GetCurrent() = 0;
    virtual void SetCurrent(TIconTagSource* current) = 0;
    virtual void LoadTags(const QList<TVellBaseIconAsset*>& assets, const std::function<void()>& proc) = 0;
    virtual void AddRecent(TVellBaseIconAsset* asset) = 0;
};

using IIconTagsPtr = std::shared_ptr<IIconTags>;

class IIconRecent {
public:
    virtual ~IIconRecent() = default;
    virtual void LoadRecent(TIconRecentList& list) = 0;
    virtual void SaveRecent(const TIconRecentList& list) = 0;
};
