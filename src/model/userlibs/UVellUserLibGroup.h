#pragma once
// The signed-in user's libraries: a folder of library folders with one group
// index that names each library and its state towards the cloud. The index
// is replaced through a temporary file and a rename; a library folder is
// built aside and renamed into place, so a failure never leaves half a
// library. A library the index does not list is left alone on disk: only
// RemoveLib deletes a folder.
#include "model/userlibs/UUserLibInfo.h"
#include "model/userlibs/UVellUserLib.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <vector>

class TVellUserLibGroup {
public:
    // The folder of the group; empty (nobody signed in) finds no library.
    void SetPath(const QString& folder) { FPath = folder; }
    QString GetPath() const { return FPath; }
    void SetOwner(const TUserLibOwner& owner) { FOwner = owner; }
    const TUserLibOwner& Owner() const { return FOwner; }

    // Reads the group index and every library it lists. An index that does
    // not parse is kept beside as "Index_<time>.xml" and replaced by an empty
    // one. Libraries with broken parts open with the readable items and are
    // listed in Notices().
    bool Load();
    void Clear();

    // A new library with the given name; nil when the group has no folder or
    // a file cannot be written (nothing is left behind then).
    TVellUserLib* CreateLib(const QString& name, const QString& description, const QString& thumbPath = {});
    TVellUserLib* FindLib(const QString& libGuid) const;
    // Deletes the library folder; the index entry is marked deleted first.
    bool RemoveLib(TVellUserLib* lib);
    bool ShowLib(const QString& libGuid, bool isShow);
    bool EditLibInfo(const QString& libGuid, const QString& name, const QString& description, bool isThumbMotified);
    bool MarkModified(const QString& libGuid);
    // The library is in step with its cloud copy at that version: the
    // entry gets the cloud id and version and loses its modified marks.
    bool RecordCloudState(const QString& libGuid, const QString& libId, qint64 version);
    // A library another account shares: its owner's e-mail, which decides
    // who may change it. Text with control characters is refused.
    bool RecordOwner(const QString& libGuid, const QString& ownerEmail);
    // A public library this account subscribed to.
    bool RecordPublic(const QString& libGuid, const QString& ownerName, const QString& previewURL);
    // The account cancelled its subscription to this public library: its
    // components go, but the library stays listed, hidden and to be
    // downloaded, so that subscribing again fills this same library. The
    // folder keeps only the library's picture and an empty index.
    bool RecordUnsubscribed(const QString& libGuid);
    // Another account's public library this account no longer subscribes
    // to: neither the side panel, the manager nor Sync offers it.
    bool IsUnsubscribedPublic(const TVellUserLibInfo& info) const;
    // Drops every unsubscribed public library whose cloud id the service no
    // longer offers as public: nothing could ever fill it again.
    void DropUnlistedPublic(const QSet<QString>& publicIds);
    // How many accounts the owner shares the library with.
    bool RecordShareCount(const QString& libGuid, int count);
    // The service no longer has the library for this account (deleted there,
    // or its share withdrawn): it stays on disk and in the list, hidden from
    // the side panel, until the user deletes it.
    bool MarkCloudDeleted(const QString& libGuid);
    // Given every cloud id the service lists for this account, marks each
    // library on the cloud it no longer lists; the ids of those marked. One
    // never downloaded holds nothing of the user's and simply goes.
    QStringList MarkUnlisted(const QSet<QString>& cloudIds);
    // Every library the service lists that no library here carries joins
    // the group as one to be downloaded: an empty library under the cloud id
    // and the listed name, owner and version, which the manager shows and a
    // sync fills. A public library unsubscribed here that the list names
    // again (subscribed on another installation) is subscribed again, still
    // to be downloaded. The names of those that could not be recorded.
    QStringList RecordCloudLibs(const QList<TUserLibCloudEntry>& listed);
    // The downloaded folder (built beside the group, its files checked)
    // takes the place of the empty one of a library marked to be
    // downloaded; the entry keeps its id, place and display choice (a public
    // library, just subscribed to, is displayed) and is in step with the
    // cloud at version. False, with the library as it was and
    // the built folder removed, on failure.
    bool FillDownloadedLib(const QString& libGuid, const QString& builtFolder, const QString& name, const QString& description,
                           qint64 version);
    // The cloud copy was removed on the owner's word: the library is local
    // only again.
    bool RecordUnpublished(const QString& libGuid);
    // Moves a library to another place of the list; the order is kept in
    // the group index, which from then on holds the user's order: loading,
    // a new library (at the end) and a rename keep it.
    bool MoveLib(const QString& libGuid, int newIndex);

    bool ExportLib(const QString& libGuid, const QString& fileName) const;
    // Imports a ".vkl" file, or an older ".vkb" package, as a new library;
    // on failure error gets a clear message and nothing of the group changes.
    TVellUserLib* ImportLib(const QString& fileName, QString& error);

    // Takes a library folder built beside the group (its files checked by
    // the caller) as a new library: renamed into place, then listed. Nil,
    // with the folder removed, on failure.
    TVellUserLib* AdoptLibFolder(const QString& builtFolder, const QString& name, const QString& description);
    // Moves every library of another group folder into this group: its
    // folder is renamed into this one and it becomes a library of this
    // account, to be uploaded by the next sync. A library that cannot be
    // moved stays where it was. The names of those taken.
    QStringList TakeLibsOf(const QString& otherGroupFolder);

    // The libraries in list order, and those shown in the side panel (one
    // still to be downloaded has nothing to show or to take components yet).
    const std::vector<std::unique_ptr<TVellUserLib>>& UserLibList() const { return FLibs; }
    std::vector<TVellUserLib*> ShowUserLibList() const;
    QStringList Notices() const;

    // Fills info from the library's group-index entry; unchanged when absent.
    void ReadEntry(TVellUserLibInfo& info) const;
    QString IndexPath() const;
    static QImage DefaultThumb();
    // A library name from a file name: the base name with what a library
    // name may not hold replaced, bounded.
    static QString LibNameOfFile(const QString& fileName);

private:
    bool EnsureIndex();
    void SortByName();
    void PlaceInOrder();
    TVellUserLib* ImportOldLib(const QString& fileName, QString& error);
    bool AddCloudLib(const TUserLibCloudEntry& cloud);
    void Resubscribe(const QString& cloudId);
    bool EditEntry(const QString& libGuid, const std::function<void(pugi::xml_node)>& edit);
    QString BuildLibFolder(const QString& guid, const QString& name, const QString& description,
                           const QImage& thumb);
    TVellUserLib* AdoptFolder(const QString& builtFolder, const QString& guid, const QString& name,
                              const QString& description);
    TVellUserLib* TakeLib(TVellUserLibGroup& other, const TVellUserLib& lib);
    bool DropEntry(const QString& libGuid);
    bool ReplaceFolder(TVellUserLib& lib, const QString& builtFolder, const std::function<void(pugi::xml_node)>& edit);

    QString FPath;
    TUserLibOwner FOwner;
    std::vector<std::unique_ptr<TVellUserLib>> FLibs;
    // The user ordered the libraries by hand (the index says so).
    bool FUserOrder = false;
};
