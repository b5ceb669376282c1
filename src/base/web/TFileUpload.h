#pragma once
// A multipart upload to the web service with the user's token and the client
// version; the reply is judged like a THTTP reply. Frees itself when done.
#include "base/web/THeaderParam.h"
#include "base/web/TJsonReply.h"
#include "base/web/TServiceCall.h"

#include <functional>

class TFileUploader;

class TFileUpload : public TServiceCall {
public:
    using TOnSuccess = std::function<void(const TJsonReply& reply)>;
    using TOnFail = std::function<void(const QString& message)>;
    using TOnProgress = std::function<void(int percent)>;

    explicit TFileUpload(Rtl::TFreeNotifier* owner = nullptr);
    bool ShowIndicator() const { return FShowIndicator; }
    void SetShowIndicator(bool value) { FShowIndicator = value; }

    // Text fields and files (FhFile: the value is the path) as form fields.
    void Upload(const QString& url, const THeaderParams& params, TOnSuccess success, TOnFail fail,
                TOnProgress progress = {});

protected:
    ~TFileUpload() override;
    void CancelTransfer() override;

private:
    void Completed();
    void Failed();
    void HideBusy();

    TOnSuccess FOnSuccess;
    TOnProgress FOnProgress;
    TOnFail FOnFail;
    TFileUploader* FUploader = nullptr;
    bool FShowIndicator = false;
    bool FBusyShown = false;
};
