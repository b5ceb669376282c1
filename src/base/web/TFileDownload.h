#pragma once
// A download into a file with the client version; reports the path written
// (a renamed one when the target could not be replaced). Frees itself when done.
#include "base/web/TServiceCall.h"

#include <QString>

#include <functional>

class TFileDownloader;

class TFileDownload : public TServiceCall {
public:
    using TOnSuccess = std::function<void(const QString& fileName)>;
    using TOnFail = std::function<void(const QString& message)>;
    using TOnProgress = std::function<void(int percent)>;

    explicit TFileDownload(Rtl::TFreeNotifier* owner = nullptr);
    void Download(const QString& url, const QString& fileName, TOnSuccess success, TOnFail fail,
                  TOnProgress progress = {});

protected:
    ~TFileDownload() override;
    void CancelTransfer() override;

private:
    TFileDownloader* FFileDownload = nullptr;
    TOnSuccess FOnSuccess;
    TOnFail FOnFail;
    TOnProgress FOnProgress;
    QString FFileName;
};
