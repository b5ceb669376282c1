#pragma once
// The calls of the team synchronisation service for one project: check,
// newer version, pull, merge and push, and the page locks. Each is
// asynchronous and reports exactly one outcome on the main thread, unless its
// owner dies first, which cancels it silently. Failures carry the service's
// code and message, or code 1 and a fixed text when no usable reply came.
// Files named by a pull, merge or push reply are downloaded before the
// completion runs.
#include "base/web/TJsonReply.h"
#include "model/document/UVellAbstractNode.h"
#include "model/team/UTeamTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Rtl {
class TFreeNotifier;
}

class TVellEnterpriseSync {
public:
    // payload: the reply's "payload" (null unless Code is 0).
    using TCheckProc = std::function<void(const TJsonReply& payload, const TEnterpriseCallBackInfo& info)>;
    using TNewVersionProc = std::function<void(bool hasNewer, const TEnterpriseCallBackInfo& info)>;
    // data: the downloaded patch or index (empty on failure).
    using TDownloadProc = std::function<void(const QByteArray& data, bool isIndex, const TEnterpriseCallBackInfo& info)>;
    using TPushProc = std::function<void(const QString& syncID, const QByteArray& index, const TEnterpriseCallBackInfo& info)>;
    using TLocksProc = std::function<void(const std::optional<QList<TEnterprisePageLockInfo>>& locks, const TEnterpriseCallBackInfo& info)>;
    using TPagesProc = std::function<void(const QString& pageIDs, const TEnterpriseCallBackInfo& info)>;
    using TInfoProc = std::function<void(const TEnterpriseCallBackInfo& info)>;

    static void Check(Rtl::TFreeNotifier* owner, const QString& indexFile, const QString& syncID, TCheckProc done);
    static void CheckNewVersion(Rtl::TFreeNotifier* owner, const QString& syncID, int version, TNewVersionProc done);
    static void GetPages(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& comments, const QString& choose,
                         int baseVersion, const QString& diffFile, TDownloadProc done);
    static void Merge(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& comments, const QString& choose,
                      int baseVersion, const QString& diffFile, const QString& patchFile, TDownloadProc done);
    static void Push(Rtl::TFreeNotifier* owner, const QString& comments, const QString& projectFile, TPushProc done);
    static void GetPagesLockInfo(Rtl::TFreeNotifier* owner, const QString& syncID, TLocksProc done);
    // pageIDs: IDs joined with ","; empty items are dropped, and a list with
    // an ID that is no GUID is refused without a request.
    static void LockPage(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& pageIDs, TPagesProc done);
    static void UnLockPage(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& pageIDs, TPagesProc done);
    static void FreeUserAllLockPages(Rtl::TFreeNotifier* owner, const QString& syncID, TInfoProc done);

    // The page IDs of a list, without empty items; nothing when one is no GUID.
    static std::optional<QStringList> CleanPageIDs(const QString& pageIDs);
};
