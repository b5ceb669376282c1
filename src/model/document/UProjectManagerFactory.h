#pragma once
// The project document and the project manager never create their storage
// and prompt objects themselves: they ask the one process-wide factory,
// whose class the program registers at start-up. The default factory gives
// the zip-backed entry access and the in-memory data store; the desktop
// program's factory adds a prompt object that talks to the user.
#include "base/web/TNetworkServiceGroup.h"
#include "model/document/UVellNodeDocument.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct TZipRawEntry;

enum class TDocumentOpenMode { omRead, omReadWrite };

// How the project manager talks to the user while a project opens.
class IProjectAlert {
public:
    virtual ~IProjectAlert() = default;
    virtual bool IsOpenProjectShowPrompt(const QString& Filename) = 0;
    virtual void ShowOpenPropInfo(const QString& Content) = 0;
    virtual void ShowOpenProgressPropInfo(const QString& AContent, int AProgress) = 0;
    virtual void HideOpenPropInfo() = 0;
    virtual void ShowProjectConvertAlert(const QString& AFilename) = 0;
    virtual void Alert(const QString& Content) = 0;
};

// Access to the entries of a zip archive held in a stream, between
// BeforeSave and AfterSave. Entry names are looked up ignoring the case of
// ASCII letters.
class IDocumentStrategy {
public:
    virtual ~IDocumentStrategy() = default;
    // Opens the archive over the stream from position 0; the stream stays
    // the caller's.
    virtual void BeforeSave(QIODevice* AStream, TDocumentOpenMode OpenMode) = 0;
    // Closes the archive; for a writable one this writes its directory.
    virtual void AfterSave() = 0;
    // The target is rewound, filled with the entry's bytes and rewound again.
    virtual void LoadResource(const QString& APath, QIODevice& AStream) = 0;
    // Replaces any entry of that name by the whole source stream.
    virtual void AddResource(const QString& APath, QIODevice& AStream) = 0;
    virtual void RemoveResource(const QString& APath) = 0;
    virtual bool IsExist(const QString& APath) = 0;
    virtual QStringList GetFileNames() = 0;
    // An entry as stored, unread, and such an entry written back unchanged:
    // how an entry that cannot be read is kept (UZipFileEx.h).
    virtual TZipRawEntry LoadRawResource(const QString& APath) = 0;
    virtual void AddRawResource(const QString& APath, const TZipRawEntry& AEntry) = 0;
    // An entry with every check of a read made except inflating it, for a
    // data store that inflates entries when they are first asked for; false
    // where this strategy cannot hand entries out packed.
    virtual bool LoadPackedResource(const QString& APath, TZipRawEntry& AEntry);

    // The same over bytes; a strategy that holds the bytes may hand them
    // over without the round trip through a stream.
    virtual QByteArray LoadResource(const QString& APath);
    void AddResource(const QString& APath, const QByteArray& bytes);
};

class TProjectManagerFactory;
using TProjectManagerFactoryClass = std::function<std::unique_ptr<TProjectManagerFactory>()>;

class TProjectManagerFactory {
public:
    virtual ~TProjectManagerFactory() = default;
    TProjectManagerFactory(const TProjectManagerFactory&) = delete;
    TProjectManagerFactory& operator=(const TProjectManagerFactory&) = delete;

    // Remembers how to make the factory; a later call replaces it, while an
    // instance already made is kept.
    static void RegisterFactoryClass(TProjectManagerFactoryClass factoryClass);
    template <class TFactory>
    static void RegisterFactoryClass()
    {
        RegisterFactoryClass([] { return std::unique_ptr<TProjectManagerFactory>(new TFactory()); });
    }
    // Made on first use; raises "Instantiation class is empty" when no class
    // was registered.
    static TProjectManagerFactory& CurrentFactory();
    // Frees the instance (program end; tests that register another class).
    static void FreeCurrentFactory();

    virtual std::shared_ptr<IProjectAlert> CreateProjectAlert() = 0;
    virtual std::shared_ptr<IDocumentStrategy> CreateDocumentStrategy() = 0;
    virtual std::shared_ptr<IDocumentDataStore> CreateDocumentProxy() = 0;

protected:
    // Instances are made only through CurrentFactory.
    TProjectManagerFactory() = default;
};

class TProjectDefaultFactory : public TProjectManagerFactory {
public:
    std::shared_ptr<IProjectAlert> CreateProjectAlert() override;
    std::shared_ptr<IDocumentStrategy> CreateDocumentStrategy() override;
    std::shared_ptr<IDocumentDataStore> CreateDocumentProxy() override;
};

// Says nothing and never asks.
class TProjectDefaultAlert : public IProjectAlert {
public:
    bool IsOpenProjectShowPrompt(const QString&) override { return false; }
    void ShowOpenPropInfo(const QString&) override {}
    void ShowOpenProgressPropInfo(const QString&, int) override {}
    void HideOpenPropInfo() override {}
    void ShowProjectConvertAlert(const QString&) override {}
    void Alert(const QString&) override {}
};

// Registered with the request group at start-up: requests to our web service
// carry the client version and the system; requests elsewhere are left alone.
class TBeforeRequestCallback : public IBeforeRequestCallback {
public:
    void BeforeRequest(TBaseRequest& request) override;
};
