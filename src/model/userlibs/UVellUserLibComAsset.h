#pragma once
// One saved component of a user library: its entry in the library index, its
// data file and thumbnail, and the component XML handed back to a page.
#include "model/userlibs/UUserLibInfo.h"

#include <QString>

class TVellUserLib;

class TVellUserLibComAsset {
public:
    explicit TVellUserLibComAsset(TVellUserLib& lib) : FLib(&lib) {}

    // Reads the thumbnail of the component with this id; false when its data
    // file is missing (the entry is then skipped by the library).
    bool Load(const QString& id);
    bool CheckAsset() const;

    // The component XML for a page: a "ComponentLib" sheet whose picture
    // references are full paths of copies in the image cache (named by their
    // key), so the library's own files are never handed out and a save keeps
    // the pictures in the project. Raises EKarvexError when the data file is gone or unreadable.
    QString Data() const;

    TVellComponentInfo Info;
    TVellUserLib& Lib() const { return *FLib; }
    QString DataFile() const;
    // The panel reads it when the cell is first drawn: a large library
    // opens without decoding pictures nobody looks at.
    QString ThumbFile() const;

private:
    TVellUserLib* FLib;
};
