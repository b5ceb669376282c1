#pragma once
// The exported library file (".vkl"): a zip of the library folder. Writing
// packs the folder; reading treats the file as hostile: every entry name is
// checked against the shapes a library folder has (no "..", no absolute or
// device path, no duplicates), the index must name only files that are
// there, pictures must be pictures, and the whole library is unpacked into a
// temporary folder that becomes a library only when every check passed.
#include <QString>

class TUserLibPackage {
public:
    static bool IsPackageName(const QString& fileName);
    // Writes the library folder through a temporary file and a rename; false
    // (and no file) on failure.
    static bool Export(const QString& libFolder, const QString& fileName);

    // The checked library unpacked into a new folder inside parentFolder
    // (its name starts with "."), and the library's name from its index.
    struct TUnpacked {
        QString Folder;
        QString Name;
        QString Description;
        QString Error; // empty on success; nothing is left behind otherwise
    };
    static TUnpacked Unpack(const QString& fileName, const QString& parentFolder);

    // A package of older versions (".vkb"): "vellup.property" naming what it
    // holds, component files at the top level, their thumbnails and
    // pictures. The entries that can be part of a collection are unpacked as
    // they are into a new folder inside parentFolder for the caller to
    // convert; anything else that is harmless is left out, and a name that
    // could leave the folder refuses the whole file.
    static bool IsOldPackageName(const QString& fileName);
    struct TOldUnpacked {
        QString Folder;
        bool IsTemplate = false;
        QString Error; // empty on success; nothing is left behind otherwise
    };
    static TOldUnpacked UnpackOld(const QString& fileName, const QString& parentFolder);

    static constexpr int MaxEntries = 4 * 500 + 8;
    // Bounds on what a package may unpack to, checked before anything is
    // inflated: a small file must not fill the disk.
    static constexpr qint64 MaxEntryBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxTotalBytes = 512 * 1024 * 1024;
};
