#pragma once
// Loads an image from an address. Without a fail handler a failure is shown as
// a toast. Frees itself when done.
#include "base/web/TServiceCall.h"

#include <QImage>
#include <QString>

#include <functional>

class TMemoryDownload;

class TImageLoader : public TServiceCall {
public:
    using TOnSuccess = std::function<void(const QImage& image)>;
    using TOnFail = std::function<void(const QString& message)>;

    explicit TImageLoader(Rtl::TFreeNotifier* owner = nullptr);
    // Public images may come over plain http (no secrets are sent).
    void Load(const QString& url, TOnSuccess success, TOnFail fail = {});

protected:
    ~TImageLoader() override;
    void CancelTransfer() override;

private:
    void Failed();

    TMemoryDownload* FLoader = nullptr;
    TOnSuccess FOnSuccess;
    TOnFail FOnFail;
};
