/*
 * Loads an icon package in two stages: LoadFromFile reads the index and builds one T per accepted
 * entry, and CallLoadResource later reads a single icon's contents. The load strategy links the
 * stages, so it is kept after its parsed document is released. Recent icons are passed on through
 * a raw group pointer, so a group must outlive its libraries.
 */
#pragma once
// One package of an icon library group: its name, owner and sort kind, its
// icons in package order, and the open package that icon contents are read
// from on demand.
#include "model/icons/UIconLibDocument.h"
#include "model/icons/UIconLoadStrategy.h"
#include "model/icons/UVellBaseIconAsset.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"

#include <QBuffer>

#include <exception>
#include <memory>
#include <vector>

// What a library needs of its group.
class IIconLibGroupLink {
public:
    virtual ~IIconLibGroupLink() = default;
    virtual void AddRecentAsset(TVellBaseIconAsset* asset) = 0;
    virtual bool IsChineseLanguage() const = 0;
};

// T must be constructible from a pointer to this library and offer the setters BuildAssets calls.
// Copying is off because each icon is built with this object's address and is owned by one list.
template <class T>
class TIconAssetLib : public IIconAssetLib {
public:
    explicit TIconAssetLib(IIconLibGroupLink* group) : FIconLibGroup(group) {}
    ~TIconAssetLib() override = default;
    TIconAssetLib(const TIconAssetLib&) = delete;
    TIconAssetLib& operator=(const TIconAssetLib&) = delete;

    const std::vector<std::unique_ptr<T>>& AssetList() const { return FAssetList; }
    const QString& LibName() const { return FLibName; }
    std::optional<TIconOwnerType> OwnerType() const { return FOwnerType; }
    std::optional<TIconSortType> SortType() const { return FSortType; }

    // Opens the package and builds its icons; raises when the package cannot
    // be read. Icons with a bad entry name are logged and left out.
    virtual void LoadFromFile(const QString& fileName)
    {
        std::shared_ptr<IIconLoadStrategy> strategy = CreateLoadStrategy();
        strategy->SetFilename(fileName);
        FLoadStrategy = strategy;
        BuildAssets(*strategy->GetLibDocument(), fileName);
        // BuildAssets has taken what it needs by now; releasing the document earlier would pull
        // the index away from under it.
        FLoadStrategy->ReleaseDocument();
    }

    // An override can supply another package reader; LoadFromFile asks for a new one on each call.
    virtual std::shared_ptr<IIconLoadStrategy> CreateLoadStrategy() { return std::make_shared<TIconLoadStrategy>(); }

    QString GetLibName() const override { return FLibName; }

    void AddRecent(TVellBaseIconAsset* asset) override
    {
        if (FIconLibGroup)
            FIconLibGroup->AddRecentAsset(asset);
    }

    void CallLoadResource(TVellBaseIconAsset* asset) override
    {
        // Before LoadFromFile there is no strategy to read with, and the request is ignored.
        if (!FLoadStrategy || !asset)
            return;
        // The buffer ends with this call, so Load() must take what it needs before returning.
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        FLoadStrategy->ExtractAssetStream(asset->InternalCode(), stream);
        asset->Load(&stream);
    }

private:
    void BuildAssets(const TIconLibDocument& document, const QString& fileName)
    {
        FOwnerType = document.LibParams().OwnerType;
        FSortType = document.LibParams().SortType;
        FLibName = document.LibParams().LibName;
        // Without a group the English texts are used.
        const bool chinese = FIconLibGroup && FIconLibGroup->IsChineseLanguage();
        for (const TIconLibItem& item : document.LibItemList()) {
            auto asset = std::make_unique<T>(this);
            try {
                if (!IsSafeIconEntryName(item.ID))
                    throw EKarvexError(QStringLiteral("the entry name leaves the package"));
                // Inside the try, so an id that the setter refuses by raising is handled like a
                // bad entry name.
                asset->SetID(item.ID);
            } catch (const std::exception& e) {
                TLogger::GetInstance()->Error(QStringLiteral("Icon %1 of %2 is left out: %3")
                                                  .arg(item.ID, fileName, QString::fromUtf8(e.what())));
                continue;
            }
            asset->SetPriority(item.Priority);
            asset->SetShowTags(chinese ? item.GroupZn : item.GroupEn);
            // The spelling can be searched but is not displayed: "家", "home" and "jia" give the
            // search key "家,home,jia" and the display key "家,home".
            asset->SetSearchKey(chinese ? item.SearchZn + ',' + item.SearchEn + ',' + item.SearchSpell
                                        : item.SearchEn);
            asset->SetDisplaySearchKey(chinese ? item.SearchZn + ',' + item.SearchEn : item.SearchEn);
            FAssetList.push_back(std::move(asset));
        }
    }

    // Borrowed, and may be null.
    IIconLibGroupLink* FIconLibGroup;
    std::vector<std::unique_ptr<T>> FAssetList;
    QString FLibName;
    std::optional<TIconOwnerType> FOwnerType;
    std::optional<TIconSortType> FSortType;
    std::shared_ptr<IIconLoadStrategy> FLoadStrategy;
};
