#pragma once
// One loaded resource configuration of auto-fill: the category of each fill
// type and the file's version. A set never changes once loaded, so whoever
// holds one may read it while the store installs a newer one.
#include "ui/editor/UAutoFitResourceCategory.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class TAutoFitCategorySet {
public:
    // An empty set: no categories, version 0.
    TAutoFitCategorySet() = default;

    // The configuration text parsed; any error (no JSON, a category without a
    // title) gives an empty set.
    static std::shared_ptr<const TAutoFitCategorySet> Parse(const QByteArray& json);
    // The file read and parsed; a missing or unreadable file gives an empty set.
    static std::shared_ptr<const TAutoFitCategorySet> Load(const QString& fileName);

    // The category of that fill type, or null.
    const TResourceCategory* GetResourceCfg(TAutoFitType fitType) const;
    const TStringResourceCategory* TextCategory() const;
    const TImageResourceCategory* ImageCategory() const;
    // The number of loaded categories.
    int Count() const { return int(FCfg.size()); }
    int Version() const { return FVersion; }

private:
    void DoParse(const QByteArray& json);

    // By the fill type's name ("ftText", "ftImage").
    std::map<QString, std::unique_ptr<TResourceCategory>> FCfg;
    int FVersion = 0;
};
