#pragma once
// Brings the saved components of older versions into the user's library
// group. Older versions kept collections (components, templates, pictures)
// as folders of XML files in two older trees. Each collection is copied,
// the copy checked, and only then is the original marked done with a
// "compatible.dat" file; an original is never changed otherwise nor deleted,
// and a second run finds nothing to do.
#include <QString>

class TVellUserLibGroup;

class TUserAssetsCompatible {
public:
    // oldestLibs and middleLibs are the "libs" folders of the two older
    // trees, each holding "coms", "templates" and "images".
    TUserAssetsCompatible(QString oldestLibs, QString middleLibs, TVellUserLibGroup& group);

    bool CanUpdateAsset() const;
    // The number of collections that became libraries.
    int ExecUpdateAsset();

    static constexpr const char* Marker = "compatible.dat";

    // Builds a library folder at built from a collection folder of component
    // (or template) files: the files and pictures the library format knows
    // are copied, a component file that does not parse is left out, and the
    // library index is written. The collection is not changed. False, with
    // built removed, on failure.
    static bool BuildLibraryFolder(const QString& collection, const QString& built, const QString& name,
                                   bool isTemplate);

private:
    void MergeOldest();
    bool ConvertCollection(const QString& folder, bool isTemplate);
    int PendingCount(const QString& libs) const;

    QString FOldest;
    QString FMiddle;
    TVellUserLibGroup& FGroup;
};
