#include "platform/net/TNetRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

namespace Net {

namespace {

// A header parameter value must not break out of its quotes or its line.
QByteArray QuotedHeaderValue(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "");
    bytes.replace('\n', "");
    return '"' + bytes + '"';
}

QByteArray CharsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset=")) {
            QByteArray value = item.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return QByteArray();
}

TNetError ErrorKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        return TNetError::Tls;
    case QNetworkReply::TimeoutError:
        return TNetError::TransferTimeout;
    default:
        return TNetError::Network;
    }
}

} // namespace

QString TNetResponse::BodyText() const
{
    const QByteArray charset = CharsetOf(Header("Content-Type"));
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    return QString::fromUtf8(Body);
}

QByteArray TNetResponse::Header(const QByteArray& name) const
{
    for (const auto& header : Headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

QNetworkProxy ToQNetworkProxy(const TNetProxy& proxy)
{
    switch (proxy.Kind) {
    case TNetProxy::TKind::Http:
        return QNetworkProxy(QNetworkProxy::HttpProxy, proxy.Host, proxy.Port, proxy.UserName, proxy.Password);
    case TNetProxy::TKind::Socks5:
        return QNetworkProxy(QNetworkProxy::Socks5Proxy, proxy.Host, proxy.Port, proxy.UserName, proxy.Password);
    case TNetProxy::TKind::None:
        break;
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

struct TNetRequest::TImpl {
    TNetMethod Method = TNetMethod::Get;
    QUrl Url;
    THeaderList Headers;
    QList<TNetFormField> FormFields;
    bool HasForm = false;
    TNetProxy Proxy;
    int ConnectTimeoutMs = DefaultConnectTimeoutMs;
    int TransferTimeoutMs = DefaultTransferTimeoutMs;
    int DeadlineMs = 0;
    qint64 MaxReplyBytes = 0;
    QIODevice* Sink = nullptr;
    qint64 SinkBytes = 0;
    TRedirectFilter RedirectFilter;
    TProgress OnDownloadProgress;
    TProgress OnUploadProgress;
    TFinished OnFinished;

    // Qt objects are released with deleteLater: a callback may destroy the
    // request while one of them is emitting.
    QNetworkAccessManager* Manager = nullptr;
    QNetworkReply* Reply = nullptr;
    QTimer* ConnectTimer = nullptr;
    QTimer* DeadlineTimer = nullptr;
    bool Started = false;
    bool Running = false;
    bool Cancelled = false;
    bool ConnectTimedOut = false;
    TNetError PendingError = TNetError::None;
    // The body's progress as last reported: a connection closed before the
    // end was cut by the server while we were still sending.
    qint64 UploadSent = 0;
    qint64 UploadTotal = 0;
    QString PendingErrorText;
    std::shared_ptr<int> Life = std::make_shared<int>(0);

    ~TImpl() { Release(); }

    // Stops the reply with an error of ours, reported when it finishes.
    void Fail(TNetError error, const QString& text)
    {
        if (PendingError != TNetError::None || !Reply)
            return;
        PendingError = error;
        PendingErrorText = text;
        Reply->abort();
    }

    void Release()
    {
        if (ConnectTimer) {
            ConnectTimer->disconnect();
            ConnectTimer->stop();
            ConnectTimer->deleteLater();
            ConnectTimer = nullptr;
        }
        if (DeadlineTimer) {
            DeadlineTimer->disconnect();
            DeadlineTimer->stop();
            DeadlineTimer->deleteLater();
            DeadlineTimer = nullptr;
        }
        if (Reply) {
            // Not aborted: a reply whose failure is already on its way still
            // counts as running, and Qt warns when an abort meets that
            // failure. Destroying a running reply stops its transfer.
            Reply->disconnect();
            Reply->deleteLater();
            Reply = nullptr;
        }
        if (Manager) {
            Manager->deleteLater();
            Manager = nullptr;
        }
    }

    QNetworkRequest BuildRequest() const
    {
        QNetworkRequest request(Url);
        for (const auto& header : Headers)
            request.setRawHeader(header.first, header.second);
        if (TransferTimeoutMs > 0)
            request.setTransferTimeout(TransferTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             RedirectFilter ? QNetworkRequest::UserVerifiedRedirectPolicy
                                            : QNetworkRequest::NoLessSafeRedirectPolicy);
        return request;
    }

    // nullptr with PendingError set when a file cannot be read.
    QHttpMultiPart* BuildMultiPart()
    {
        auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const TNetFormField& field : FormFields) {
            QHttpPart part;
            QByteArray disposition = "form-data; name=" + QuotedHeaderValue(field.Name);
            if (!field.IsFile) {
                part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
                part.setBody(field.Value.toUtf8());
            } else {
                auto* file = new QFile(field.Value, multiPart);
                if (!file->open(QIODevice::ReadOnly)) {
                    PendingError = TNetError::File;
                    PendingErrorText = QStringLiteral("Cannot read the file %1: %2").arg(field.Value, file->errorString());
                    delete multiPart;
                    return nullptr;
                }
                disposition += "; filename=" + QuotedHeaderValue(QFileInfo(field.Value).fileName());
                part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
                part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
                part.setBodyDevice(file);
            }
            multiPart->append(part);
        }
        return multiPart;
    }
};

TNetRequest::TNetRequest() : FImpl(std::make_unique<TImpl>()) {}

TNetRequest::~TNetRequest() = default;

void TNetRequest::SetMethod(TNetMethod method) { FImpl->Method = method; }
void TNetRequest::SetUrl(const QUrl& url) { FImpl->Url = url; }
void TNetRequest::SetHeader(const QByteArray& name, const QByteArray& value)
{
    auto& headers = FImpl->Headers;
    headers.removeIf([&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

void TNetRequest::SetFormFields(const QList<TNetFormField>& fields)
{
    FImpl->FormFields = fields;
    FImpl->HasForm = true;
}

void TNetRequest::SetProxy(const TNetProxy& proxy) { FImpl->Proxy = proxy; }
void TNetRequest::SetConnectTimeoutMs(int ms) { FImpl->ConnectTimeoutMs = ms; }
void TNetRequest::SetTransferTimeoutMs(int ms) { FImpl->TransferTimeoutMs = ms; }
void TNetRequest::SetDeadlineMs(int ms) { FImpl->DeadlineMs = ms; }
void TNetRequest::SetMaxReplyBytes(qint64 bytes) { FImpl->MaxReplyBytes = bytes; }
void TNetRequest::SetSink(QIODevice* sink) { FImpl->Sink = sink; }
void TNetRequest::SetRedirectFilter(TRedirectFilter filter) { FImpl->RedirectFilter = std::move(filter); }
void TNetRequest::SetOnDownloadProgress(TProgress handler) { FImpl->OnDownloadProgress = std::move(handler); }
void TNetRequest::SetOnUploadProgress(TProgress handler) { FImpl->OnUploadProgress = std::move(handler); }
void TNetRequest::SetOnFinished(TFinished handler) { FImpl->OnFinished = std::move(handler); }

void TNetRequest::Cancel()
{
    if (FImpl->Cancelled)
        return;
    FImpl->Cancelled = true;
    FImpl->Running = false;
    FImpl->Release();
}

namespace {

// Calls the finished handler of a request that may die inside it.
void Report(TNetRequest::TFinished handler, const TNetResponse& response)
{
    if (handler)
        handler(response);
}

} // namespace

void TNetRequest::Start()
{
    TImpl& d = *FImpl;
    if (d.Started || d.Cancelled)
        return;
    d.Started = true;
    d.Running = true;
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());

    d.Manager = new QNetworkAccessManager();
    d.Manager->setProxy(ToQNetworkProxy(d.Proxy));
    // Certificates and host names are checked by default; we never connect
    // sslErrors to anything that would ignore them.

    QHttpMultiPart* multiPart = nullptr;
    if (d.Method == TNetMethod::Post && d.HasForm)
        multiPart = d.BuildMultiPart();
    if (d.PendingError == TNetError::None && !d.Url.isValid()) {
        d.PendingError = TNetError::Refused;
        d.PendingErrorText = QStringLiteral("Invalid address: %1").arg(d.Url.errorString());
    }
    if (d.PendingError != TNetError::None) {
        // Reported from the event loop like every other outcome.
        std::weak_ptr<int> life = d.Life;
        QTimer::singleShot(0, d.Manager, [this, life] {
            if (life.expired() || FImpl->Cancelled)
                return;
            FImpl->Running = false;
            TNetResponse response;
            response.Error = FImpl->PendingError;
            response.ErrorText = FImpl->PendingErrorText;
            Report(FImpl->OnFinished, response);
        });
        return;
    }

    const QNetworkRequest request = d.BuildRequest();
    switch (d.Method) {
    case TNetMethod::Get:
        d.Reply = d.Manager->get(request);
        break;
    case TNetMethod::Head:
        d.Reply = d.Manager->head(request);
        break;
    case TNetMethod::Post:
        if (multiPart) {
            d.Reply = d.Manager->post(request, multiPart);
            multiPart->setParent(d.Reply);
        } else {
            // A POST without form fields sends an empty body.
            QNetworkRequest withType = request;
            withType.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
            d.Reply = d.Manager->post(withType, QByteArray());
        }
        break;
    }
    QNetworkReply* reply = d.Reply;

    if (d.ConnectTimeoutMs > 0) {
        d.ConnectTimer = new QTimer();
        d.ConnectTimer->setSingleShot(true);
        QObject::connect(d.ConnectTimer, &QTimer::timeout, reply, [this] {
            FImpl->ConnectTimedOut = true;
            if (FImpl->Reply)
                FImpl->Reply->abort();
        });
        auto connected = [this] {
            if (FImpl->ConnectTimer)
                FImpl->ConnectTimer->stop();
        };
        QObject::connect(reply, &QNetworkReply::requestSent, reply, connected);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, connected);
        QObject::connect(reply, &QNetworkReply::encrypted, reply, connected);
        d.ConnectTimer->start(d.ConnectTimeoutMs);
    }
    if (d.DeadlineMs > 0) {
        d.DeadlineTimer = new QTimer();
        d.DeadlineTimer->setSingleShot(true);
        QObject::connect(d.DeadlineTimer, &QTimer::timeout, reply, [this] {
            FImpl->Fail(TNetError::TransferTimeout, QStringLiteral("The whole reply did not arrive within %1 ms").arg(FImpl->DeadlineMs));
        });
        // The reply's time starts once the request is sent: a large upload
        // on a slow link has the transfer time-out, not this deadline.
        if (d.Method != TNetMethod::Post)
            d.DeadlineTimer->start(d.DeadlineMs);
        const auto replyBegins = [this] {
            if (FImpl->DeadlineTimer && !FImpl->DeadlineTimer->isActive() && FImpl->PendingError == TNetError::None)
                FImpl->DeadlineTimer->start(FImpl->DeadlineMs);
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, replyBegins);
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [replyBegins](qint64 sent, qint64 total) {
            if (total > 0 && sent == total)
                replyBegins();
        });
    }
    if (d.RedirectFilter) {
        QObject::connect(reply, &QNetworkReply::redirected, reply, [this](const QUrl& target) {
            const QUrl next = FImpl->Reply ? FImpl->Reply->url().resolved(target) : target;
            if (FImpl->RedirectFilter(next)) {
                Q_EMIT FImpl->Reply->redirectAllowed();
            } else {
                FImpl->PendingError = TNetError::Refused;
                FImpl->PendingErrorText = QStringLiteral("Redirect refused: %1").arg(next.host());
                FImpl->Reply->abort();
            }
        });
    }
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 sent, qint64 total) {
        // Qt ends every upload's progress with 0 of 0, also one cut short:
        // only real progress tells how far the body went.
        if (total > 0) {
            FImpl->UploadSent = sent;
            FImpl->UploadTotal = total;
        }
        if (sent > 0 && FImpl->ConnectTimer)
            FImpl->ConnectTimer->stop();
        if (FImpl->OnUploadProgress && total != 0)
            FImpl->OnUploadProgress(sent, total);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] {
        if (!FImpl->Sink || !FImpl->Reply)
            return;
        const QByteArray chunk = FImpl->Reply->readAll();
        FImpl->SinkBytes += chunk.size();
        if (FImpl->MaxReplyBytes > 0 && FImpl->SinkBytes > FImpl->MaxReplyBytes) {
            FImpl->Fail(TNetError::TooLarge, QStringLiteral("The reply is larger than %1 bytes").arg(FImpl->MaxReplyBytes));
            return;
        }
        if (FImpl->Sink->write(chunk) != chunk.size()) {
            FImpl->PendingError = TNetError::File;
            FImpl->PendingErrorText = QStringLiteral("Cannot write the download: %1").arg(FImpl->Sink->errorString());
            FImpl->Reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this](qint64 received, qint64 total) {
        if (FImpl->ConnectTimer)
            FImpl->ConnectTimer->stop();
        // Checked as the bytes come, before the body is read or written:
        // a reply must not fill the memory or the disk first.
        const qint64 most = FImpl->MaxReplyBytes;
        if (most > 0 && (received > most || total > most)) {
            FImpl->Fail(TNetError::TooLarge, QStringLiteral("The reply is larger than %1 bytes").arg(most));
            return;
        }
        if (FImpl->OnDownloadProgress && (received > 0 || total > 0))
            FImpl->OnDownloadProgress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this] { Finished(); });
}

void TNetRequest::Finished()
{
    TImpl& d = *FImpl;
    if (!d.Reply || d.Cancelled)
        return;
    QNetworkReply* reply = d.Reply;
    TNetResponse response;
    response.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& header : reply->rawHeaderPairs())
        response.Headers.append(header);
    if (!reply->isOpen() || d.PendingError != TNetError::None) {
        // Aborted, or stopped by us (too large, too slow): nothing is kept.
    } else if (d.Sink) {
        const QByteArray rest = reply->readAll();
        if (d.PendingError == TNetError::None && d.Sink->write(rest) != rest.size()) {
            d.PendingError = TNetError::File;
            d.PendingErrorText = QStringLiteral("Cannot write the download: %1").arg(d.Sink->errorString());
        }
    } else {
        response.Body = reply->readAll();
    }

    const QNetworkReply::NetworkError error = reply->error();
    if (d.PendingError != TNetError::None) {
        response.Error = d.PendingError;
        response.ErrorText = d.PendingErrorText;
    } else if (d.ConnectTimedOut) {
        response.Error = TNetError::ConnectTimeout;
        response.ErrorText = QStringLiteral("No connection within %1 ms").arg(d.ConnectTimeoutMs);
    } else if (error == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out aborts a reply that we did not cancel.
        response.Error = TNetError::TransferTimeout;
        response.ErrorText = QStringLiteral("Nothing transferred within %1 ms").arg(d.TransferTimeoutMs);
    } else if (response.Status != 0 && (response.Status < 200 || response.Status > 299)) {
        response.Error = TNetError::HttpStatus;
        response.ErrorText = QStringLiteral("HTTP status %1").arg(response.Status);
    } else if (error != QNetworkReply::NoError && d.UploadTotal > 0 && d.UploadSent < d.UploadTotal
               && (error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::UnknownNetworkError)) {
        // The server stops reading a request it gave up on (too slow, too
        // large); its answer is lost with the connection while we still send.
        response.Error = TNetError::CutWhileSending;
        response.ErrorText = QStringLiteral("The server closed the connection after %1 of %2 bytes: %3")
                                 .arg(d.UploadSent).arg(d.UploadTotal).arg(reply->errorString());
    } else if (error != QNetworkReply::NoError) {
        response.Error = ErrorKind(error);
        response.ErrorText = reply->errorString();
    }

    d.Running = false;
    if (d.ConnectTimer)
        d.ConnectTimer->stop();
    if (d.DeadlineTimer)
        d.DeadlineTimer->stop();
    TFinished handler = d.OnFinished;
    // The handler may destroy this request; nothing is touched afterwards.
    Report(std::move(handler), response);
}

} // namespace Net
