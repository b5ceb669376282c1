#pragma once
// A download into memory with the client version. Frees itself when done.
#include "Karvex/Http/TServiceCall.h"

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

    explicit TMemoryDownloader(Rtl::TFreeNotifier* owner = nullptr);
    void Download(const QString& url, TOnSuccess success, TOnFail fail, TOnProgress progress = {});

protected:
    ~TMemoryDownloader() override;
    void CancelTransfer() override;

private:
    TMemoryDownload* FDownloader = nullptr;
    TOnSuccess FSuccess;
    TOnFail FFail;
    TOnProgress FProgress;
};
