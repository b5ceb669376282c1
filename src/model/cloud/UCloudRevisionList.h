#pragma once
// The revisions of a cloud project as the service lists them: numbers are
// numbers (revision 10 comes after 9, not between 1 and 2), newest first,
// and a list that names one revision twice or a download address that is
// not http or https is refused as a whole rather than shown half right.
#include "base/web/TJsonReply.h"

#include <QDateTime>
#include <QString>

#include <vector>

struct TCloudRevision {
    qint64 Version = 0;
    QDateTime SyncTime; // UTC
    QString Comments;
    QString DownloadURL;
    QString PreviewURL; // "-": none
};

class TCloudRevisionList {
public:
    // The "revisions" array; false with the reason when it cannot be trusted.
    static bool Parse(const TJsonReply& reply, std::vector<TCloudRevision>& revisions, QString& error);
};
