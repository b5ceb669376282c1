#pragma once
// One user library on disk: a folder named by the library's id holding the
// library index, a thumbnail, one data file and one thumbnail per component
// and the pictures the components use. Every file is replaced through a
// temporary file and a rename, so a failed write leaves the library as it
// was; a broken component is skipped and logged while the rest opens.
#include "model/userlibs/UUserLibInfo.h"
#include "model/userlibs/UVellUserLibComAsset.h"

#include <QStringList>

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <vector>

class TVellUserLibGroup;

enum class TUserLibSortType { stSortByLibName, stSortByLibTime };

class TVellUserLib {
public:
    static constexpr int MaxComponents = 500;

    TVellUserLib(const QString& libID, TVellUserLibGroup& group);

    // Reads the library index; false when already loaded. Components whose
    // files are missing or unreadable are skipped and named in Notes().
    bool Load();
    bool ReLoad();
    void Clear();
    bool IsLoad() const { return FIsLoaded; }
    bool CheckUserLib() const;
    // Only the owner changes a library.
    bool CheckPermission(const QString& userEmail) const { return Info.OwnerEmail == userEmail; }

    // Stores the entry with its thumbnail and pictures. Raises
    // EFileNotFoundError for a picture that is gone and EKarvexError for any
    // other failure, among them a sheet that is empty or does not parse: an
    // empty item is never stored.
    TVellUserLibComAsset* Add(const TUserLibComEntry& entry);
    bool Remove(TVellUserLibComAsset* asset);
    // A rename gives the component a new id; the new files are written and
    // read back before the index changes and the old files go.
    bool Rename(TVellUserLibComAsset* asset, const QString& name);
    void Sort(TUserLibSortType sortType);
    bool EditInfo(const QString& name, const QString& description);
    TVellUserLibComAsset* FindComAsset(const QString& id) const;
    int GetAvailableComCount() const { return int(FAssets.size()); }
    const std::vector<std::unique_ptr<TVellUserLibComAsset>>& AssetList() const { return FAssets; }
    // Components whose name contains the text, ignoring case; with
    // withSpelling (a Chinese interface) also those whose name's pinyin
    // initials or full spelling do ("wd" and "wode" find a name written 我的).
    std::vector<TVellUserLibComAsset*> Search(const QString& text, bool withSpelling = false) const;

    // Hands the picture files one by one to add, which stores each as a
    // component of this library, while the library has room. More than
    // MaxPicturesPerImport files at once are refused as a whole.
    static constexpr int MaxPicturesPerImport = 100;
    struct TPictureImport {
        int Handed = 0;           // files given to add
        bool TooMany = false;     // nothing was tried
        bool LimitReached = false; // stopped at MaxComponents
    };
    TPictureImport ImportPictures(const QStringList& files, const std::function<void(const QString&)>& add,
                                  const std::function<void(int position, int count)>& progress = {});

    QString GetPath() const;
    QString GetIndexPath() const;
    QString GetThumbFile() const;
    // What the last Load skipped, for the notice naming the library.
    const QStringList& Notes() const { return FNotes; }

    TVellUserLibInfo Info;
    TVellUserLibGroup& Group() const { return FGroup; }

private:
    void ReadIndex();
    void RebuildIndex();
    QString StorePictures(pugi::xml_node node, QStringList& stored);
    bool AppendIndexEntry(const QString& id, const QString& name, const QDateTime& time);
    bool MarkIndexDeleted(const QString& id);

    TVellUserLibGroup& FGroup;
    std::vector<std::unique_ptr<TVellUserLibComAsset>> FAssets;
    bool FIsLoaded = false;
    QStringList FNotes;
};
