#pragma once
// The personal-cloud calls of the web service. Each is asynchronous; its
// handlers run on the main thread unless the owner dies first, which
// cancels the call silently. The request layer adds the user's token.
#include "base/web/TJsonReply.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace Rtl {
class TFreeNotifier;
}

class TCloudRequest {
public:
    using TOnReply = std::function<void(const TJsonReply& reply)>;
    using TOnFail = std::function<void(const QString& message, int code)>;
    using TOnData = std::function<void(const QByteArray& data)>;
    using TOnProgress = std::function<void(int percent)>;

    struct TPreSync {
        QString Title;
        QString IndexJson;
        QString ProjectID;
        QString FileName;
        qint64 Version = 0;
    };
    static void GetSyncInfo(Rtl::TFreeNotifier* owner, const TPreSync& info, TOnReply success, TOnFail fail);

    struct TPush {
        QString Title;
        QString PatchFile;
        QString Comment;
        QString DiffJson;
        QString ProjectID;
        qint64 Version = 0;
        int PageCount = 0;
    };
    // progress: percent of the patch sent so far.
    static void PushPatch(Rtl::TFreeNotifier* owner, const TPush& push, TOnReply success, TOnFail fail,
                          std::function<void(int percent)> progress = {});
    static void PullPatch(Rtl::TFreeNotifier* owner, const QString& title, const QString& projectId, const QString& diffJson,
                          qint64 version, TOnReply success, TOnFail fail);
    static void CheckProjectExist(Rtl::TFreeNotifier* owner, const QString& title, const QString& projectId, TOnReply success,
                                  TOnFail fail);
    static void RequestDownloadURL(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail);
    static void Download(Rtl::TFreeNotifier* owner, const QString& url, TOnData success, std::function<void(const QString&)> fail,
                         TOnProgress progress);
};
