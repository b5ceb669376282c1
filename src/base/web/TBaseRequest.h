#pragma once
// The base of every web request: address, query parameters, headers and form
// fields, an optional owner, and the life cycle. A request is made with new,
// configured, started once on the main thread, and then belongs to itself:
// with AutoRelease (the default) it frees itself on the main thread after its
// last report. Its handlers run on the main thread. A request tied to an owner
// is cancelled when the owner dies and then reports nothing.
#include "base/web/HttpTypes.h"
#include "base/web/TParamHeaders.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QString>
#include <QUrl>

#include <memory>

class TBaseRequest : public Rtl::TFreeNotifier {
public:
    explicit TBaseRequest(const QString& url = QString());
    ~TBaseRequest() override;

    // Setting splits "address?a=1&b=2" into the address and the parameters
    // (decoded; a piece without "=" is a value with an empty name). Reading
    // gives the address followed by the fully encoded parameters.
    QString URL() const;
    void SetURL(const QString& url);
    QString Address() const { return FURL; }
    QUrl RequestUrl() const;

    TRequestMode RequestMode() const { return FRequestMode; }
    void SetRequestMode(TRequestMode mode) { FRequestMode = mode; }
    bool AutoRelease() const { return FAutoRelease; }
    void SetAutoRelease(bool value) { FAutoRelease = value; }
    bool IsWorking() const { return FIsWorking; }
    bool IsCancel() const { return FIsCancel; }
    // Something the caller parks on the request; released with it.
    std::shared_ptr<void> Ref() const { return FRef; }
    void SetRef(std::shared_ptr<void> ref) { FRef = std::move(ref); }

    // Plain http goes only to loopback hosts unless a caller fetching public
    // content without secrets allows it.
    bool AllowPlainHttp() const { return FAllowPlainHttp; }
    void SetAllowPlainHttp(bool value) { FAllowPlainHttp = value; }
    // Copied from the request settings when the request is made.
    int ConnectTimeoutMs() const { return FConnectTimeoutMs; }
    void SetConnectTimeoutMs(int ms) { FConnectTimeoutMs = ms; }
    int TransferTimeoutMs() const { return FTransferTimeoutMs; }
    void SetTransferTimeoutMs(int ms) { FTransferTimeoutMs = ms; }
    // The time the whole reply has (0: none), however steadily a server
    // trickles it, and the largest reply body (0: no bound). Every request
    // has a deadline; text replies (JSON calls) are bounded too, downloads
    // by what their caller knows (an announced size).
    static constexpr int DefaultDeadlineMs = 10 * 60 * 1000;
    int DeadlineMs() const { return FDeadlineMs; }
    void SetDeadlineMs(int ms) { FDeadlineMs = ms; }
    qint64 MaxReplyBytes() const { return FMaxReplyBytes; }
    void SetMaxReplyBytes(qint64 bytes) { FMaxReplyBytes = bytes; }

    void AddHeader(const QString& name, const QString& value) { FHeader.Add(name, value); }
    void AddParameter(const QString& name, const QString& value) { FParameter.Add(name, value); }
    void AddFormHeader(const QString& name, const QString& value, TFormHeaderType type) { FFormHeader.AddFormHeader(name, value, type); }
    TParamHeaders& Parameter() { return FParameter; }
    TParamHeaders& Header() { return FHeader; }
    TParamHeaders& FormHeader() { return FFormHeader; }

    // Ties the request to owner: the owner's death cancels it. nullptr unties.
    void AddFreeNotifySelf(Rtl::TFreeNotifier* owner);
    Rtl::TFreeNotifier* Owner() const { return FOwnerComponent; }

    // Registers with the request group, asks its before-request callback, and
    // runs the request unless it is already working. dmSynchronize waits here
    // (in a local event loop) until the request has finished.
    void Start();
    // Nothing is reported afterwards; a started request with AutoRelease is
    // then freed on the next turn of the event loop.
    void Cancel();

protected:
    // Starts the work; the subclass calls Finish exactly once when it is over
    // (also for a failure found before anything was sent).
    virtual void Execute() = 0;
    virtual void BuildTransport() = 0;
    virtual void ReleaseTransport() = 0;
    virtual void AbortTransport() {}
    // Leaves the group and frees the request when AutoRelease is on. The
    // caller must not touch the request after it returns.
    virtual void Finish();

    void SetWorking(bool value) { FIsWorking = value; }
    // Empty when the address may be used, else the reason (for reports and logs).
    QString CheckAddress() const;

private:
    void ForgetOwner();

    std::shared_ptr<void> FRef;
    Rtl::TFreeNotifier* FOwnerComponent = nullptr;
    Rtl::TFreeNotifier::TNotifyId FOwnerNotifyId = 0;
    QString FURL;
    TRequestMode FRequestMode = TRequestMode::dmAsynchronous;
    bool FAutoRelease = true;
    bool FIsWorking = false;
    bool FIsCancel = false;
    bool FStarted = false;
    bool FFinished = false;
    bool FAllowPlainHttp = false;
    int FConnectTimeoutMs = 0;
    int FTransferTimeoutMs = 0;
    int FDeadlineMs = DefaultDeadlineMs;
    qint64 FMaxReplyBytes = 0;
    TParamHeaders FParameter;
    TParamHeaders FHeader;
    TParamHeaders FFormHeader;
    class QEventLoop* FSyncLoop = nullptr;
};
