#include "Karvex/Http/TFileUploader.h"

#include "Karvex/Http/TClientRequest.h"

TFileUploader::TFileUploader(const QString& url) : TDownloader(url)
{
    SetWorkMode(TServiceWorkMode::wmWrite);
}

void TFileUploader::Transfer()
{
    RunTransport(THttpMethod::HmPOST);
}

void TFileUploader::TransferDone(const Net::TNetResponse& response)
{
    FResponse = response.BodyText();
}
