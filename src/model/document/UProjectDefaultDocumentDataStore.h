#pragma once
// The in-memory copies of a document's page, master and thumbnail entries.
// Names follow the archive's rule: ASCII letter case is ignored, so an entry
// found in the archive is found here under the same name.
#include "model/document/UVellNodeDocument.h"
#include "model/document/UZipFileEx.h"

#include <QHash>

#include <memory>

class TProjectDefaultDocumentDataStore : public IDocumentDataStore {
public:
    bool IsExist(const QString& APath) const override;
    // Raises "ID not exist." for a name that is not stored.
    QByteArray LoadResource(const QString& APath) const override;
    // Raises for an empty name. Replaces what was stored under the name.
    void AddResource(const QString& APath, const QByteArray& data) override;
    void RemoveResource(const QString& APath) override;
    // Kept compressed until first loaded: opening a large project inflates
    // only the pages it shows. A damaged entry is reported when loaded.
    void AddPackedResource(const QString& APath, const TZipRawEntry& entry) override;
    bool PackedResource(const QString& APath, TZipRawEntry& entry) const override;

    int Count() const { return int(FCacheStream.size()); }

private:
    struct TEntry {
        QString Name;
        // Loading inflates a packed entry once; the store is read on the
        // document's thread only.
        mutable QByteArray Data;
        mutable std::shared_ptr<const TZipRawEntry> Packed;
    };
    QHash<QString, TEntry> FCacheStream; // keyed by the name with ASCII letters lowered
};
