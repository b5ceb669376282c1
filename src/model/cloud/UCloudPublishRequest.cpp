/*
 * Turns each publishing action into one request: the arguments become named form fields, and the
 * request layer receives them with the owner and both handlers. No state is kept between calls,
 * and no argument is checked beyond leaving out an empty config or image name. Replies reach the
 * caller untouched, except in Contacts, which first reduces them to a list of addresses.
 */
#include "model/cloud/UCloudPublishRequest.h"

#include "base/web/THTTP.h"
#include "base/web/UQuietRequest.h"
#include "base/web/UURLHelper.h"

namespace {

// The field name is upper-case "ID" for the calls that use this helper. NotifyReview sends a
// lower-case "id" and so builds its own field; the two spellings are not interchangeable here.
THeaderParam IdParam(const QString& cloudId)
{
    return MakeHeaderParam(QStringLiteral("ID"), cloudId);
}

// No separator is inserted, so the path must bring its own leading slash, as "/upload/image" does.
QString ServicePath(const char* path)
{
    return TURLHelper::ServiceURL + QLatin1String(path);
}

} // namespace

void TCloudPublishRequest::List(Rtl::TFreeNotifier* owner, TOnReply success, TOnFail fail)
{
    TQuietRequest::SendWaited(owner, TURLHelper::SyncListURL, {}, false, std::move(success), std::move(fail));
}

void TCloudPublishRequest::Publish(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail,
                                   const QString& defaultConfig)
{
    THeaderParams params{IdParam(cloudId)};
    // Without a default the field is left out altogether, so the request never carries an empty
    // config.
    if (!defaultConfig.isEmpty())
        params.append(MakeHeaderParam(QStringLiteral("config"), defaultConfig));
    TQuietRequest::Send(owner, TURLHelper::SyncPublishURL, params, false, std::move(success), std::move(fail));
}

void TCloudPublishRequest::Unpublish(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail)
{
    TQuietRequest::Send(owner, TURLHelper::SyncUnpublishURL, {IdParam(cloudId)}, false, std::move(success), std::move(fail));
}

void TCloudPublishRequest::SetSharePassword(Rtl::TFreeNotifier* owner, const QString& cloudId, const QString& password,
                                            TOnReply success, TOnFail fail)
{
    // An empty password is not filtered out, unlike the config in Publish: the field is then sent
    // with an empty value.
    TQuietRequest::Send(owner, TURLHelper::SyncSetPasswordURL, {IdParam(cloudId), MakeHeaderParam(QStringLiteral("password"), password)},
                        true, std::move(success), std::move(fail));
}

void TCloudPublishRequest::SetHtmlConfig(Rtl::TFreeNotifier* owner, const QString& cloudId, const QString& configJson,
                                         TOnReply success, TOnFail fail)
{
    // The JSON text is passed on unparsed, so a malformed one is noticed by the service at the
    // earliest.
    TQuietRequest::Send(owner, TURLHelper::SyncConfigURL, {IdParam(cloudId), MakeHeaderParam(QStringLiteral("config"), configJson)},
                        true, std::move(success), std::move(fail));
}

void TCloudPublishRequest::UploadImage(Rtl::TFreeNotifier* owner, const QString& fileName, TOnReply success, TOnFail fail)
{
    THeaderParams params;
    // FhFile marks the value as the name of a file rather than as plain text. With an empty name
    // the request still goes out, only without fields, so the handlers are used in both cases.
    if (!fileName.isEmpty())
        params.push_back(MakeHeaderParam(QStringLiteral("file"), fileName, TFormHeaderType::FhFile));
    TQuietRequest::Send(owner, ServicePath("/upload/image"), params, true, std::move(success), std::move(fail));
}

void TCloudPublishRequest::Delete(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail)
{
    TQuietRequest::Send(owner, TURLHelper::SyncDeleteURL, {IdParam(cloudId)}, false, std::move(success), std::move(fail));
}

void TCloudPublishRequest::Revisions(Rtl::TFreeNotifier* owner, const QString& title, const QString& cloudId, TOnReply success,
                                     TOnFail fail)
{
    TQuietRequest::Send(owner, TURLHelper::SyncRevisionsURL, {MakeHeaderParam(QStringLiteral("title"), title), IdParam(cloudId)}, false,
                        std::move(success), std::move(fail));
}

void TCloudPublishRequest::NotifyReview(Rtl::TFreeNotifier* owner, const QString& cloudId, const QString& emails, const QString& content,
                                        TOnReply success, TOnFail fail)
{
    // The addresses travel as one string in a single field, while Contacts hands them out as a
    // list; a caller that feeds one into the other has to join them first.
    TQuietRequest::Send(owner, ServicePath("/project/reviewnotify"),
                        {MakeHeaderParam(QStringLiteral("id"), cloudId), MakeHeaderParam(QStringLiteral("content"), content),
                         MakeHeaderParam(QStringLiteral("emails"), emails)},
                        true, std::move(success), std::move(fail));
}

void TCloudPublishRequest::Contacts(Rtl::TFreeNotifier* owner, std::function<void(const QStringList& emails)> success, TOnFail fail)
{
    // The handler is moved into the lambda because the reply comes after this function has
    // returned, when its parameters are gone.
    TQuietRequest::Send(owner, TURLHelper::UserContactsURL, {}, false, [success = std::move(success)](const TJsonReply& reply) {
        QStringList emails;
        const TJsonReply list = reply.Member(QStringLiteral("payload"));
        // Entries without an address are skipped, while order and duplicates stay: three entries,
        // one of them without an email, give two addresses. If none is left, success still runs,
        // with an empty list.
        for (int i = 0; i < list.Count(); ++i)
            if (!list.At(i).S(QStringLiteral("email")).isEmpty())
                emails << list.At(i).S(QStringLiteral("email"));
        success(emails);
    }, std::move(fail));
}
