/*
 * Turns the base transfer into a POST of the form fields and keeps the reply text for Response.
 */
#include "base/web/TFileUploader.h"

#include "base/web/TClientRequest.h"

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
