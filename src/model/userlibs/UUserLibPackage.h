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

    static constexpr int MaxEntries = 4 * 500 + 8;
};
