#pragma once
// The base of transfers: a GET into memory or a file, or a multipart upload.
// Progress, completion and failure run on the main thread and carry no error
// text; a cancelled transfer reports nothing. Transfers are never signed.
#include "base/web/TBaseRequest.h"

#include <QByteArray>

#include <functional>
#include <memory>

class TClientRequest;
namespace Net {
struct TNetResponse;
}

class TDownloader : public TBaseRequest {
public:
    using TProgressEvent = std::function<void(TDownloader& sender, int percent)>;
    using TFailedEvent = std::function<void(TDownloader& sender)>;
    using TCompleteEvent = std::function<void(TDownloader& sender)>;
    using TDownloadProgress = std::function<void(int percent)>;
    using TProc = std::function<void()>;

    // Once its reply began, a download must bring at least StallBytes in
    // every window of its transfer time-out, at most StallMs: a service that
    // stalls, or trickles a byte now and then, is given up as a network
    // failure within half a minute instead of holding the user until the
    // deadline of the whole reply.
    static constexpr int StallMs = 30000;
    static constexpr qint64 StallBytes = 1024;

    explicit TDownloader(const QString& url = QString());
    ~TDownloader() override;

    TServiceWorkMode WorkMode() const { return FWorkMode; }

    void SetOnProgress(TProgressEvent handler) { FOnProgress = std::move(handler); }
    void SetOnFailed(TFailedEvent handler) { FOnFailed = std::move(handler); }
    void SetOnComplete(TCompleteEvent handler) { FOnComplete = std::move(handler); }
    void SetOnProgressProc(TDownloadProgress proc) { FOnProgressProc = std::move(proc); }
    void SetOnFailedProc(TProc proc) { FOnFailedProc = std::move(proc); }
    void SetOnCompleteProc(TProc proc) { FOnCompleteProc = std::move(proc); }

    // The received body; valid in the completion handlers.
    const QByteArray& DownloadData() const { return FDownloadStream; }
    // Valid in the handlers: the HTTP status (0 without reply) and an English
    // detail of a failure, for logs.
    int StatusCode() const { return FStatusCode; }
    QString ErrorText() const { return FErrorText; }

protected:
    void Execute() override;
    void BuildTransport() override;
    void ReleaseTransport() override;
    void AbortTransport() override;

    void SetWorkMode(TServiceWorkMode mode) { FWorkMode = mode; }
    TClientRequest* Transport() const { return FRequest.get(); }
    // Builds the transport and a fresh download stream; false (with the reason
    // in error) stops the transfer as a failure.
    virtual bool BeginTransfer(QString& error);
    // Runs the transport; the subclass picks the method.
    virtual void Transfer();
    virtual void EndTransfer();
    // After a successful transfer, before completion is reported; false (with
    // the reason in error) turns it into a failure.
    virtual bool SaveResult(QString& error);
    // Sees every reply before it is judged (the uploader keeps its text).
    virtual void TransferDone(const Net::TNetResponse& response);
    // A device that receives the body while it arrives, instead of memory.
    virtual QIODevice* CreateDownloadSink(QString& error);
    // Called when the transfer failed or was cancelled, to drop a partial file.
    virtual void DiscardDownloadSink() {}

    void RunTransport(THttpMethod method);

private:
    void HandleResponse(const Net::TNetResponse& response);
    void ReportProgress(int percent);
    void ReportComplete();
    void ReportFailure(const QString& detail);

    std::unique_ptr<TClientRequest> FRequest;
    QByteArray FDownloadStream;
    TServiceWorkMode FWorkMode = TServiceWorkMode::wmRead;
    TProgressEvent FOnProgress;
    TFailedEvent FOnFailed;
    TCompleteEvent FOnComplete;
    TDownloadProgress FOnProgressProc;
    TProc FOnFailedProc;
    TProc FOnCompleteProc;
    int FStatusCode = 0;
    QString FErrorText;
};
