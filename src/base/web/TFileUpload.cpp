/*
 * Sends form fields and files to the web service in one POST and judges the JSON reply. Upload
 * builds the uploader, adds the token and client version, and has the address checked before
 * anything is sent. The uploader then ends in Completed or Failed; both clear FUploader, hide the
 * indicator, run at most one handler and dispose of the call if it is still alive. CancelTransfer
 * runs no handler.
 */
#include "base/web/TFileUpload.h"

#include "base/core/Error.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TFileUploader.h"

TFileUpload::TFileUpload(Rtl::TFreeNotifier* owner) : TServiceCall(owner) {}

TFileUpload::~TFileUpload()
{
    NotifyFreeing();
    // A call that dies while it shows the indicator must take it down, or it would stay on the
    // screen.
    HideBusy();
}

void TFileUpload::Upload(const QString& url, const THeaderParams& params, TOnSuccess success, TOnFail fail,
                         TOnProgress progress)
{
    if (FUploader)
        return;
    FOnSuccess = std::move(success);
    FOnFail = std::move(fail);
    FOnProgress = std::move(progress);
    auto uploader = std::make_unique<TFileUploader>(url);
    for (const THeaderParam& param : params) {
        // A name of spaces only counts as empty; other names are passed on untrimmed.
        if (!param.Key.trimmed().isEmpty())
            uploader->AddFormHeader(param.Key, param.ValueText(), param.HeaderType);
    }
    const QString token = UserToken();
    if (!token.isEmpty())
        uploader->AddParameter(QStringLiteral("Token"), token);
    uploader->AddParameter(QStringLiteral("clientversion"), QString::fromLatin1(ClientVersionText));
    QString refusal;
    if (!IsAllowedRequestURL(uploader->RequestUrl(), &refusal)) {
        // Later puts the refusal off, so the fail handler does not run inside Upload. The uploader
        // was never started and is freed on return.
        Later([this, refusal] {
            if (RunHandler([&] {
                    if (FOnFail)
                        FOnFail(refusal);
                }))
                Dispose();
        });
        return;
    }
    uploader->SetOnProgressProc([this](int percent) {
        // The first progress report replaces the indicator; later ones find FBusyShown false and
        // change nothing.
        HideBusy();
        RunHandler([&] {
            if (FOnProgress)
                FOnProgress(percent);
        });
    });
    uploader->SetOnCompleteProc([this] { Completed(); });
    uploader->SetOnFailedProc([this] { Failed(); });
    uploader->SetAutoRelease(true);
    uploader->AddFreeNotifySelf(this);
    WatchTransfer(uploader.get(), [this] { FUploader = nullptr; });
    FUploader = uploader.release();
    if (FShowIndicator && BusyIndicator()) {
        BusyIndicator()->ShowOn(Owner());
        FBusyShown = true;
    }
    FUploader->Start();
}

void TFileUpload::Completed()
{
    // Read before FUploader is cleared, as the uploader holds the reply text.
    const QString response = FUploader->Response();
    FUploader = nullptr;
    HideBusy();
    TJsonReply reply;
    QString error;
    // A reply {"code":0} succeeds; {"code":5,"message":"Full"} fails with "Full"; an array, or an
    // object without an integer code, fails with the text thrown here.
    try {
        reply = TJsonReply::Parse(response);
        if (!reply.IsObject())
            throw EJsonError(QStringLiteral("The reply is not a JSON object"));
        const TJsonReply code = reply.Member(QStringLiteral("code"));
        if (!code.IsInteger())
            throw EJsonError(QStringLiteral("The reply has no integer \"code\""));
        if (code.AsInteger() != 0)
            error = reply.S(QStringLiteral("message"));
    } catch (const EPlainError& e) {
        error = e.Message();
    }
    const bool alive = RunHandler([&] {
        if (!error.isEmpty() || reply.IsNull()) {
            if (FOnFail)
                FOnFail(error);
        } else if (FOnSuccess) {
            FOnSuccess(reply);
        }
    });
    if (alive)
        Dispose();
}

void TFileUpload::Failed()
{
    FUploader = nullptr;
    HideBusy();
    if (RunHandler([&] {
            if (FOnFail)
                FOnFail(QStringLiteral("Network is not connected"));
        }))
        Dispose();
}

void TFileUpload::CancelTransfer()
{
    HideBusy();
    if (TFileUploader* uploader = FUploader) {
        FUploader = nullptr;
        uploader->Cancel();
    }
}

void TFileUpload::HideBusy()
{
    // Only a call that showed the indicator hides it, so another call's indicator stays up.
    if (!FBusyShown)
        return;
    FBusyShown = false;
    if (IBusyIndicator* indicator = BusyIndicator())
        indicator->Hide();
}
