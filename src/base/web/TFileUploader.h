#pragma once
// A multipart upload (POST of the form fields); the reply body becomes Response.
// Progress follows the bytes sent.
#include "base/web/TDownloader.h"

class TFileUploader : public TDownloader {
public:
    explicit TFileUploader(const QString& url = QString());
    // The reply body; valid in the completion handlers.
    QString Response() const { return FResponse; }

protected:
    void Transfer() override;
    void TransferDone(const Net::TNetResponse& response) override;

private:
    QString FResponse;
};
