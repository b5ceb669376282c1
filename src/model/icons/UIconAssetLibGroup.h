#pragma once
// One kind of icon library (bitmap or vector icons): every package of one
// folder, loaded together, put in display order, indexed by icon id, with
// the group's tags and its recent-icon list.
#include "model/icons/UIconAssetLib.h"
#include "model/icons/UIconPackageFiles.h"
#include "model/icons/UIconRecentImp.h"
#include "model/icons/UIconTags.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <cassert>
#include <functional>
#include <memory>
#include <vector>

template <class T>
class IIconLibrary {
public:
    virtual ~IIconLibrary() = default;
    virtual const QList<T*>& GetAllAssets() const = 0;
    // Null before the first load.
    virtual IIconTagsPtr GetIconTags() const = 0;
    // Exact, case-sensitive; null for an empty or unknown id.
    virtual T* FindAsset(const QString& key) const = 0;
    // proc, when given, is called with each library's name right after it
    // was read; an error it raises fails the whole load.
    virtual void LoadLibs(const std::function<void(const QString&)>& proc) = 0;
    virtual void SetRecentFilename(const QString& fileName) = 0;
    virtual void SetWorkerDir(const QString& dirName) = 0;
    virtual void SetLoadFiles(const QStringList& files) = 0;
};

template <class T>
using IIconLibraryPtr = std::shared_ptr<IIconLibrary<T>>;

template <class T>
class TIconAssetLibGroup : public IIconLibrary<T>, public IIconLibGroupLink {
public:
    using TLib = TIconAssetLib<T>;

    TIconAssetLibGroup() { FAssetMaps.reserve(500); }

    // Saves the recent list; errors are ignored.
    ~TIconAssetLibGroup() override
    {
        SaveRecentList();
        FIconTags.reset();
        Empty();
    }

    const QList<T*>& GetAllAssets() const override { return FAllAssets; }
    IIconTagsPtr GetIconTags() const override { return FIconTags; }
    T* FindAsset(const QString& key) const override { return key.isEmpty() ? nullptr : FAssetMaps.value(key); }
    const std::vector<std::unique_ptr<TLib>>& LibList() const { return FLibList; }

    void SetRecentFilename(const QString& fileName) override { FRecentFilename = fileName; }
    void SetWorkerDir(const QString& dirName) override
    {
        assert(!dirName.isEmpty());
        FWorkerDir = dirName;
    }
    void SetLoadFiles(const QStringList& files) override { FLoadFiles = files; }
    // The language the titles and keys are taken in.
    void SetLanguageKey(const QString& key) { FLanguageKey = key; }

    void AddRecentAsset(TVellBaseIconAsset* asset) override
    {
        if (FIconTags)
            FIconTags->AddRecent(asset);
    }
    bool IsChineseLanguage() const override
    {
        return FLanguageKey == QLatin1String("Chinese") || FLanguageKey == QLatin1String("ChineseTraditional");
    }

    void LoadLibs(const std::function<void(const QString&)>& proc) override
    {
        CheckFolder();
        CleanFolder();
        // The icons used since the last load go to the file first, so that a
        // reload (after a language switch) keeps them; and the old tags must
        // not outlive the icons they point to.
        SaveRecentList();
        FIconTags.reset();
        Empty();
        try {
            LoadPackages(proc);
            SortLibs();
            Index();
            LoadTagsAndRecent();
        } catch (...) {
            FIconTags.reset();
            Empty();
            throw;
        }
    }

private:
    void SaveRecentList()
    {
        if (!FIconTags || FRecentFilename.isEmpty())
            return;
        TIconRecentList list;
        for (TVellBaseIconAsset* asset : FIconTags->GetRecent()->List())
            list.append({asset->ID(), asset->LibName()});
        TIconRecentImp(FRecentFilename).SaveRecent(list);
    }

    void CheckFolder() const
    {
        bool ok = TIconPackageFiles::IsFolder(FWorkerDir);
        for (const QString& name : FLoadFiles)
            ok = ok && TIconPackageFiles::Exists(FWorkerDir + QLatin1Char('/') + name + QStringLiteral(".vki2"));
        if (!ok)
            throw EKarvexError(MessageText(TVellMessageID::msgAssetIconDirectoryNotExist));
    }

    // Files that are no expected package are removed from the package folder
    // (carried packages leave nothing on disk to clean).
    void CleanFolder() const
    {
        if (TIconPackageFiles::IsCarried(FWorkerDir))
            return;
        const QDir dir(FWorkerDir);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            bool expected = false;
            for (const QString& name : FLoadFiles)
                expected = expected || info.fileName().endsWith(name + QStringLiteral(".vki2"), Qt::CaseInsensitive);
            if (!expected) {
                QFile::setPermissions(info.filePath(), info.permissions() | QFileDevice::WriteOwner);
                QFile::remove(info.filePath());
            }
        }
    }

    void Empty()
    {
        FAssetMaps.clear();
        FAllAssets.clear();
        FLibList.clear();
    }

    // A package that cannot be read is logged and skipped: one damaged file
    // must not take every icon away.
    void LoadPackages(const std::function<void(const QString&)>& proc)
    {
        for (const QString& path : TIconPackageFiles::PackagesIn(FWorkerDir)) {
            auto lib = std::make_unique<TLib>(this);
            try {
                lib->LoadFromFile(path);
            } catch (const std::exception& e) {
                TLogger::GetInstance()->Error(
                    QStringLiteral("Icon package %1 is skipped: %2").arg(path, QString::fromUtf8(e.what())));
                continue;
            }
            if (proc)
                proc(lib->LibName());
            FLibList.push_back(std::move(lib));
        }
    }

    // Most-top, then top, then the rest; system libraries first in each run,
    // otherwise in folder order.
    void SortLibs()
    {
        auto pass = [this](size_t from, auto matches) {
            size_t pos = from;
            for (size_t i = from; i < FLibList.size(); ++i) {
                if (!matches(*FLibList[i]))
                    continue;
                auto lib = std::move(FLibList[i]);
                FLibList.erase(FLibList.begin() + qsizetype(i));
                FLibList.insert(FLibList.begin() + qsizetype(pos), std::move(lib));
                ++pos;
            }
            return pos;
        };
        pass(0, [](const TLib& lib) { return lib.OwnerType() == TIconOwnerType::CtSystem; });
        const size_t afterMostTop = pass(0, [](const TLib& lib) { return lib.SortType() == TIconSortType::StMostTop; });
        pass(afterMostTop, [](const TLib& lib) { return lib.SortType() == TIconSortType::StTop; });
    }

    // A second icon of the same id is logged and left out of the index.
    void Index()
    {
        for (const auto& lib : FLibList) {
            for (const auto& asset : lib->AssetList()) {
                if (FAssetMaps.contains(asset->ID())) {
                    TLogger::GetInstance()->Warn(
                        QStringLiteral("Icon %1 of %2 repeats an id and is left out.").arg(asset->ID(), lib->LibName()));
                    continue;
                }
                FAssetMaps.insert(asset->ID(), asset.get());
                FAllAssets.append(asset.get());
            }
        }
    }

    void LoadTagsAndRecent()
    {
        auto tags = std::make_shared<TIconTags>();
        QList<TVellBaseIconAsset*> assets;
        assets.reserve(FAllAssets.size());
        for (T* asset : FAllAssets)
            assets.append(asset);
        tags->LoadTags(assets, [this, &tags] {
            if (FRecentFilename.isEmpty())
                return;
            TIconRecentList list;
            TIconRecentImp(FRecentFilename).LoadRecent(list);
            for (const TIconRecentData& entry : list)
                if (T* asset = FindAsset(entry.ID))
                    tags->GetRecent()->List().append(asset);
        });
        FIconTags = tags;
    }

    std::vector<std::unique_ptr<TLib>> FLibList;
    QHash<QString, T*> FAssetMaps;
    QList<T*> FAllAssets;
    QString FWorkerDir;
    QStringList FLoadFiles;
    IIconTagsPtr FIconTags;
    QString FRecentFilename;
    QString FLanguageKey;
};
