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

private:
    void MergeOldest();
    bool ConvertCollection(const QString& folder, bool isTemplate);
    int PendingCount(const QString& libs) const;

    QString FOldest;
    QString FMiddle;
    TVellUserLibGroup& FGroup;
};
