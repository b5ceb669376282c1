#include "platform/net/TNetRequest.h"

#include <QAuthenticator>
#include <QBuffer>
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

#include <algorithm>
#include <utility>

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

// The first part of a form: it rewinds only before its first byte went
// out, or as often as a proxy asked for its log-in (the request is then sent
// again with it). Qt sends a request again on a new connection when the
// server closed the old one before any reply, a POST too, which the server
// may already have carried out (a push, a merge); such a form ends as an
// error instead. A GET has no body and is still sent again.
template <class TDevice>
class TRewindsUnread : public TDevice {
public:
    template <class... TArgs>
    explicit TRewindsUnread(std::shared_ptr<int> proxyLogins, TArgs&&... args)
        : TDevice(std::forward<TArgs>(args)...), FProxyLogins(std::move(proxyLogins))
    {
    }
    bool reset() override
    {
        if (FRead && *FProxyLogins == FLoginsSeen)
            return false;
        if (!TDevice::reset())
            return false;
        FRead = false;
        FLoginsSeen = *FProxyLogins;
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = TDevice::readData(data, maxSize);
        FRead = FRead || n > 0;
        return n;
    }

private:
    std::shared_ptr<int> FProxyLogins;
    int FLoginsSeen = 0;
    bool FRead = false;
};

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
    qint64 ProgressBytes = 0;
    int ProgressWindowMs = 0;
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
    QTimer* ProgressTimer = nullptr;
    // The reply's bytes so far, of how many (-1: unknown), and at the
    // start of the current progress window.
    qint64 Received = 0;
    qint64 ReceivedTotal = -1;
    qint64 WindowStart = 0;
    bool Started = false;
    bool Running = false;
    bool Cancelled = false;
    bool ConnectTimedOut = false;
    // How many log-ins the proxy asked for: each lets the form's body be
    // sent once more.
    std::shared_ptr<int> ProxyLogins = std::make_shared<int>(0);
    bool ProxyLoginGiven = false;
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
        if (ProgressTimer) {
            ProgressTimer->disconnect();
            ProgressTimer->stop();
            ProgressTimer->deleteLater();
            ProgressTimer = nullptr;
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

    // An HTTP proxy's log-in is given when the proxy asks for it, not from
    // the proxy's settings, so that the form's body knows it is sent again
    // for that reason. A second question means the log-in was refused.
    void AnswerProxyLogin()
    {
        if (Proxy.Kind != TNetProxy::TKind::Http || Proxy.UserName.isEmpty())
            return;
        QNetworkProxy bare = Manager->proxy();
        bare.setUser(QString());
        bare.setPassword(QString());
        Manager->setProxy(bare);
        QObject::connect(Manager, &QNetworkAccessManager::proxyAuthenticationRequired, Manager,
                         [this](const QNetworkProxy&, QAuthenticator* authenticator) {
                             if (ProxyLoginGiven)
                                 return;
                             ProxyLoginGiven = true;
                             ++*ProxyLogins;
                             authenticator->setUser(Proxy.UserName);
                             authenticator->setPassword(Proxy.Password);
                         });
    }

    // At the end of each window: what the reply brought in it.
    void CheckProgress()
    {
        const qint64 owed = ReceivedTotal >= 0 ? std::min(ProgressBytes, ReceivedTotal - WindowStart) : ProgressBytes;
        if (Received - WindowStart < owed) {
            Fail(TNetError::Network, QStringLiteral("The reply stalled: %1 bytes in %2 ms, fewer than %3")
                                         .arg(Received - WindowStart).arg(ProgressWindowMs).arg(owed));
            return;
        }
        WindowStart = Received;
    }

    void WatchProgress(QNetworkReply* reply)
    {
        ProgressTimer = new QTimer();
        QObject::connect(ProgressTimer, &QTimer::timeout, reply, [this] { CheckProgress(); });
        // The reply's headers start the first window: the server may take
        // its time to prepare a reply (the transfer time-out waits for that).
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] {
            if (ProgressTimer && !ProgressTimer->isActive())
                ProgressTimer->start(ProgressWindowMs);
        });
    }

    // nullptr with PendingError set when a file cannot be read.
    QHttpMultiPart* BuildMultiPart()
    {
        auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        bool first = true;
        for (const TNetFormField& field : FormFields) {
            QHttpPart part;
            QByteArray disposition = "form-data; name=" + QuotedHeaderValue(field.Name);
            if (!field.IsFile) {
                part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
                if (!first) {
                    part.setBody(field.Value.toUtf8());
                } else {
                    auto* body = new TRewindsUnread<QBuffer>(ProxyLogins, multiPart);
                    body->setData(field.Value.toUtf8());
                    body->open(QIODevice::ReadOnly);
                    part.setBodyDevice(body);
                }
            } else {
                QFile* file = first ? new TRewindsUnread<QFile>(ProxyLogins, field.Value, multiPart) : new QFile(field.Value, multiPart);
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
            first = false;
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
void TNetRequest::SetMinReplyProgress(qint64 bytes, int windowMs)
{
    FImpl->ProgressBytes = bytes;
    FImpl->ProgressWindowMs = windowMs;
}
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
    d.AnswerProxyLogin();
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
    if (d.ProgressBytes > 0 && d.ProgressWindowMs > 0)
        d.WatchProgress(reply);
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
        FImpl->Received = received;
        FImpl->ReceivedTotal = total;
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
               && (error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::UnknownNetworkError
                   || error == QNetworkReply::ContentReSendError)) {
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
    if (d.ProgressTimer)
        d.ProgressTimer->stop();
    TFinished handler = d.OnFinished;
    // The handler may destroy this request; nothing is touched afterwards.
    Report(std::move(handler), response);
}

} // namespace Net
