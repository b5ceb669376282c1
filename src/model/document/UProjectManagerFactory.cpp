/*
 * Holds two process-wide slots, the registered maker and the one factory built from it on demand,
 * through which storage and prompt objects are obtained. The default factory hands out a new
 * shared object on each call. The byte forms of the entry access wrap a memory buffer around the
 * stream forms, so a strategy has to implement only the latter. The request callback stands apart
 * and uses none of this.
 */
#include "model/document/UProjectManagerFactory.h"

#include "base/core/Error.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TBaseRequest.h"
#include "model/document/UProjectDefaultDocumentDataStore.h"
#include "model/document/UProjectDefaultDocumentStrategy.h"

#include <QBuffer>

namespace {

// A function-local static is built on first call, so registering during another file's static
// initialisation works too.
TProjectManagerFactoryClass& RegisteredClass()
{
    static TProjectManagerFactoryClass factoryClass;
    return factoryClass;
}

std::unique_ptr<TProjectManagerFactory>& Instance()
{
    static std::unique_ptr<TProjectManagerFactory> instance;
    return instance;
}

} // namespace

// ---- IDocumentStrategy byte forms.

QByteArray IDocumentStrategy::LoadResource(const QString& APath)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    LoadResource(APath, buffer);
    return buffer.data();
}

bool IDocumentStrategy::LoadPackedResource(const QString& APath, TZipRawEntry& AEntry)
{
    (void)APath;
    (void)AEntry;
    return false;
}

void IDocumentStrategy::AddResource(const QString& APath, const QByteArray& bytes)
{
    // QBuffer needs a non-const array; the copy shares its bytes with the caller's. Both end with
    // this call, so the stream form must finish reading before it returns.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    AddResource(APath, buffer);
}

// ---- The factory.

void TProjectManagerFactory::RegisterFactoryClass(TProjectManagerFactoryClass factoryClass)
{
    RegisteredClass() = std::move(factoryClass);
}

TProjectManagerFactory& TProjectManagerFactory::CurrentFactory()
{
    if (!Instance()) {
        if (!RegisteredClass())
            throw EPlainError(QStringLiteral("Instantiation class is empty"));
        // If the maker throws, the slot stays empty and the next call tries again.
        Instance() = RegisteredClass()();
    }
    return *Instance();
}

void TProjectManagerFactory::FreeCurrentFactory()
{
    // The registered maker stays, so a later CurrentFactory builds a fresh instance; references
    // obtained earlier dangle.
    Instance().reset();
}

std::shared_ptr<IProjectAlert> TProjectDefaultFactory::CreateProjectAlert()
{
    return std::make_shared<TProjectDefaultAlert>();
}

std::shared_ptr<IDocumentStrategy> TProjectDefaultFactory::CreateDocumentStrategy()
{
    return std::make_shared<TProjectDefaultDocumentStrategy>();
}

std::shared_ptr<IDocumentDataStore> TProjectDefaultFactory::CreateDocumentProxy()
{
    return std::make_shared<TProjectDefaultDocumentDataStore>();
}

// ---- Request callback.

void TBeforeRequestCallback::BeforeRequest(TBaseRequest& request)
{
    const QString base = ServiceBaseURL();
    // Every string contains the empty one, so without the first test an unset base would match all
    // requests.
    if (base.isEmpty() || !request.URL().contains(base, Qt::CaseInsensitive))
        return;
    request.AddParameter(QStringLiteral("clientversion"), QStringLiteral("3.2.8"));
    request.AddParameter(QStringLiteral("system"), QStringLiteral("linux"));
}
