#pragma once
// One HTTP request over Qt Network: method, address, headers, a body or
// multipart form fields and files, a direct connection or an HTTP / SOCKS 5
// proxy, connect and transfer time-outs, progress and cancel. TLS always checks
// the certificate and the host name; SSL errors are never ignored.
//
// Runs on the thread that starts it (the main thread): every callback arrives
// there, from the event loop. Nothing is reported after Cancel or after the
// object is destroyed, so a callback may destroy the request it came from.
#include <QByteArray>
#include <QNetworkProxy>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;

namespace Net {

enum class TNetMethod { Get, Post, Head };

struct TNetProxy {
    enum class TKind { None, Http, Socks5 };
    TKind Kind = TKind::None;
    QString Host;
    quint16 Port = 0;
    QString UserName;
    QString Password;
};

// A multipart form field: a text, or a file whose path is Value (sent under
// its file name only, never the folder).
struct TNetFormField {
    QString Name;
    QString Value;
    bool IsFile = false;
};

enum class TNetError {
    None,
    ConnectTimeout, // no connection within the connect time-out
    TransferTimeout, // nothing moved for the transfer time-out
    Network, // refused, unreachable, proxy, protocol...
    Tls, // certificate or host check failed
    HttpStatus, // a reply whose status is not 2xx (body and headers kept)
    File, // a form file that cannot be read, a sink that cannot be written
    Refused, // the address itself was refused before sending (bad URL, redirect filter)
    TooLarge, // the reply announced or brought more bytes than the request's bound
    CutWhileSending, // the server closed the connection before the request's body was sent whole
};

using THeaderList = QList<QPair<QByteArray, QByteArray>>;

struct TNetResponse {
    TNetError Error = TNetError::None;
    QString ErrorText; // English, for logs
    int Status = 0; // 0 when no reply arrived
    THeaderList Headers;
    QByteArray Body; // empty when the body went to a sink

    bool Ok() const { return Error == TNetError::None; }
    // The body decoded by the character set the reply declares; UTF-8 when it
    // declares none or one that is unknown.
    QString BodyText() const;
    // The first header of that name (any letter case).
    QByteArray Header(const QByteArray& name) const;
};

class TNetRequest {
public:
    // done and total in bytes; total is -1 when the length is unknown.
    using TProgress = std::function<void(qint64 done, qint64 total)>;
    using TFinished = std::function<void(const TNetResponse&)>;
    // Asked before a redirect is followed; false stops the request (Refused).
    using TRedirectFilter = std::function<bool(const QUrl& target)>;

    static constexpr int DefaultConnectTimeoutMs = 8000;
    static constexpr int DefaultTransferTimeoutMs = 60000;

    TNetRequest();
    TNetRequest(const TNetRequest&) = delete;
    TNetRequest& operator=(const TNetRequest&) = delete;
    // Aborts a running request without reporting.
    ~TNetRequest();

    void SetMethod(TNetMethod method);
    void SetUrl(const QUrl& url);
    // Later headers of the same name replace earlier ones.
    void SetHeader(const QByteArray& name, const QByteArray& value);
    // POST: sent as multipart/form-data, in order.
    void SetFormFields(const QList<TNetFormField>& fields);
    void SetProxy(const TNetProxy& proxy);
    // 0 or less: no time-out.
    void SetConnectTimeoutMs(int ms);
    void SetTransferTimeoutMs(int ms);
    // The time the whole reply has, however steadily its bytes come (a
    // server that sends a byte now and then never hits the transfer
    // time-out); 0 or less: none. Ends as a TransferTimeout.
    void SetDeadlineMs(int ms);
    // The most bytes the reply body may have: a reply that announces more
    // or brings more is stopped at once (TooLarge); 0 or less: no bound.
    void SetMaxReplyBytes(qint64 bytes);
    // From the reply's first byte on, every windowMs must bring at least
    // bytes (or the rest of the reply), or the request fails as a network
    // error: a server that stalls or trickles a byte now and then is given
    // up in one window, not at the deadline. 0 or less: no rule.
    void SetMinReplyProgress(qint64 bytes, int windowMs);
    // The body goes to this device as it arrives instead of into Body; the
    // caller keeps it open and alive until the request ends.
    void SetSink(QIODevice* sink);
    void SetRedirectFilter(TRedirectFilter filter);

    void SetOnDownloadProgress(TProgress handler);
    void SetOnUploadProgress(TProgress handler);
    void SetOnFinished(TFinished handler);

    // Starts once; OnFinished is called exactly once later (never from inside
    // Start), unless the request is cancelled or destroyed first.
    void Start();
    void Cancel();

private:
    void Finished();

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// The Qt proxy for our settings: NoProxy for None (a direct connection, also
// when the environment names a proxy).
QNetworkProxy ToQNetworkProxy(const TNetProxy& proxy);

} // namespace Net
