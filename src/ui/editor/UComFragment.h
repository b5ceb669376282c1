#pragma once
// Component fragment files (".cx"): the selected components of a page, with
// the pictures they show, in a zip archive that any page of any project can
// take in again.
//
// A fragment comes from outside and is read as untrusted: the names in its
// index must be picture names of the fragment's own form before they name a
// file, and then only inside a fresh temporary folder; the format version is
// compared as a number; every picture the index names must be in the archive
// (and match its content where the name is a content key). A fragment that
// fails any check is refused with a message before anything is written or
// the page is touched. A fragment is written through a temporary file that
// replaces the target only when complete.
#include "base/core/Error.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class TVellPageWorker;
class TVellComponent;

// A fragment that cannot be read: no archive, no index, a bad version or
// picture name, a missing picture.
class EComFragmentDamaged : public EPlainError {
public:
    using EPlainError::EPlainError;
};

class IComFragment {
public:
    virtual ~IComFragment() = default;
    // Asks for a fragment and places its components at the screen position.
    virtual void ImportFragment(const QPointF& screenPos) = 0;
    // Asks for a file and writes the selected components into it.
    virtual void ExportFragment() = 0;
    virtual void SetPageWorker(TVellPageWorker* worker) = 0;
};

class TComFragment : public IComFragment {
public:
    // Entry folders of the archive: pictures, and the preview picture.
    static const QString PictureFolder;
    static const QString PreviewFolder;
    static const QString IndexEntry;
    static const QString FragmentVersion;
    static const QString FragmentExtension;

    void SetPageWorker(TVellPageWorker* worker) override { FPageWorker = worker; }
    // Errors are told: EKarvexError by its message, anything else as
    // "Export error." / "Import error.".
    void ExportFragment() override;
    void ImportFragment(const QPointF& screenPos) override;

    // The steps below raise instead of telling.
    // Writes the selection of the page worker's active group into the file.
    void ExportToFile(const QString& fileName);
    // Reads the file and imports its components into the active group at
    // localPos (content coordinates); returns them. Nothing happens on a
    // page the user may not edit.
    QList<TVellComponent*> ImportFromFile(const QString& fileName, const QPointF& localPos);

    // The archive of a copy sheet: pictures packed under new names, the
    // index rewritten to name them, and the preview when not null. Raises
    // EPlainError for a sheet that does not parse or a picture file that
    // cannot be read.
    static QByteArray BuildFragment(const QString& sheet, const QImage& preview);
    // The sheet of a fragment archive with its pictures kept in the image
    // cache and the index pointing at them. Raises EComFragmentDamaged, or
    // EKarvexError for a newer format; writes nothing then.
    static QString ReadFragment(const QByteArray& archive);
    // A default file name from a component's display name.
    static QString SafeFileName(const QString& title);

private:
    TVellPageWorker& Worker() const;

    TVellPageWorker* FPageWorker = nullptr;
};
