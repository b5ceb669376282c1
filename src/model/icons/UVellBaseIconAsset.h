#pragma once
// One icon of an icon library: its id, its group title and search keys in the
// current language, and the name of its package entry. The content (a bitmap
// or an SVG drawing) is loaded by the subclasses on first use. A library owns
// its icons; everyone else borrows them.
#include "model/icons/UIconLibTypes.h"

#include <QString>

#include <mutex>

class QIODevice;

class TVellBaseIconAsset {
public:
    explicit TVellBaseIconAsset(IIconAssetLib* iconAssetLib) : FIconAssetLib(iconAssetLib) {}
    virtual ~TVellBaseIconAsset() = default;
    TVellBaseIconAsset(const TVellBaseIconAsset&) = delete;
    TVellBaseIconAsset& operator=(const TVellBaseIconAsset&) = delete;

    const QString& ID() const { return FID; }
    const QString& InternalCode() const { return FInternalCode; }
    QString LibName() const { return FIconAssetLib ? FIconAssetLib->GetLibName() : QString(); }
    IIconAssetLib* IconAssetLib() const { return FIconAssetLib; }

    const QString& ShowTags() const { return FShowTags; }
    void SetShowTags(const QString& value) { FShowTags = value; }
    int Priority() const { return FPriority; }
    void SetPriority(int value) { FPriority = value; }
    const QString& SearchKey() const { return FSearchKeys; }
    void SetSearchKey(const QString& value) { FSearchKeys = value; }
    const QString& DisplaySearchKey() const { return FDisplaySearchKey; }
    void SetDisplaySearchKey(const QString& value) { FDisplaySearchKey = value; }

    // Empties the id, tag, keys and priority; the entry name and library stay.
    virtual void Clear();
    virtual void SetID(const QString& id);
    // Copies id, tag, priority and keys; not the entry name nor the library.
    virtual void Assign(const TVellBaseIconAsset& source);
    // Takes the content from the stream's start; null does nothing.
    virtual void Load(QIODevice* stream) = 0;
    // Makes this the most recent icon of its group.
    virtual void AddRecent();

protected:
    // Runs the library's load once per content; a failed load is logged and
    // leaves no content (a damaged icon does not stop its library).
    void LoadOnce(bool& tried);

    // Lazy content may be asked for from a rendering thread and the main
    // thread at once.
    mutable std::recursive_mutex FLazyLock;
    QString FID;
    QString FInternalCode;

private:
    IIconAssetLib* FIconAssetLib = nullptr;
    QString FShowTags;
    int FPriority = 0;
    QString FSearchKeys;
    QString FDisplaySearchKey;
};
