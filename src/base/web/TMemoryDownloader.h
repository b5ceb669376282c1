#pragma once
// A download into memory with the client version. Frees itself when done.
#include "base/web/TParamHeaders.h"
#include "base/web/TServiceCall.h"

#include <QByteArray>
#include <QString>

#include <functional>

class TMemoryDownload;

class TMemoryDownloader : public TServiceCall {
public:
    // data is valid only during the call.
    using TOnSuccess = std::function<void(const QByteArray& data)>;
    using TOnFail = std::function<void(const QString& message)>;
    using TOnProgress = std::function<void(int percent)>;

    // The largest download held in memory.
    static constexpr qint64 MaxBytes = 512ll * 1024 * 1024;

    explicit TMemoryDownloader(Rtl::TFreeNotifier* owner = nullptr);
    // Sent with the download; call before Download. The user agent stays the
    // request layer's fixed one whatever is given here.
    void AddHeader(const QString& name, const QString& value) { FHeaders.Add(name, value); }
    void Download(const QString& url, TOnSuccess success, TOnFail fail, TOnProgress progress = {});

protected:
    ~TMemoryDownloader() override;
    void CancelTransfer() override;

private:
    TMemoryDownload* FDownloader = nullptr;
    TOnSuccess FSuccess;
    TOnFail FFail;
    TOnProgress FProgress;
    TParamHeaders FHeaders;
};
