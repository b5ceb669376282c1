#pragma once
// The calls of publishing and of "My cloud projects": list, publish,
// unpublish, share password, preview options, logo, delete, revisions,
// review notices and the addresses they went to. Asynchronous like the sync
// calls; the request layer adds the token and never logs form fields, so
// a share password or an address goes nowhere but the service.
#include "model/cloud/UCloudRequest.h"

#include <QStringList>

class TCloudPublishRequest {
public:
    using TOnReply = TCloudRequest::TOnReply;
    using TOnFail = TCloudRequest::TOnFail;

    static void List(Rtl::TFreeNotifier* owner, TOnReply success, TOnFail fail);
    // defaultConfig: the preview options a project gets when it has none yet.
    static void Publish(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail,
                        const QString& defaultConfig = QString());
    static void Unpublish(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail);
    static void SetSharePassword(Rtl::TFreeNotifier* owner, const QString& cloudId, const QString& password, TOnReply success,
                                 TOnFail fail);
    static void SetHtmlConfig(Rtl::TFreeNotifier* owner, const QString& cloudId, const QString& configJson, TOnReply success,
                              TOnFail fail);
    // fileName empty: the call goes without the file (no logo).
    static void UploadImage(Rtl::TFreeNotifier* owner, const QString& fileName, TOnReply success, TOnFail fail);
    static void Delete(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail);
    static void Revisions(Rtl::TFreeNotifier* owner, const QString& title, const QString& cloudId, TOnReply success, TOnFail fail);
    static void NotifyReview(Rtl::TFreeNotifier* owner, const QString& cloudId, const QString& emails, const QString& content,
                             TOnReply success, TOnFail fail);
    static void Contacts(Rtl::TFreeNotifier* owner, std::function<void(const QStringList& emails)> success, TOnFail fail);
};
