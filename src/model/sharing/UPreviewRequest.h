#pragma once
// How the phone-preview server answers one request, apart from the sockets:
// the viewer's version check, the JSON replies in their fixed key order, the
// redirect of browsers to the download page, and the project snapshot.
#include <QByteArray>
#include <QString>

#include <memory>

struct TPreviewRequest {
    // The path after the server's token.
    QString Path;
    bool HasPageVersion = false;
    QString PageVersion;
    QString ProjectVersion;
    QString Referer;
};

struct TPreviewReply {
    int Status = 200;
    QString ContentType;
    QByteArray Body;
    // Sent instead of Body when set: the snapshot, shared with the server so
    // that a Refresh does not pull it from under a request being answered.
    std::shared_ptr<const QByteArray> Snapshot;
    QString Location;
};

struct TPreviewProject {
    QString Name;
    bool IsTeamProject = false;
    std::shared_ptr<const QByteArray> Snapshot;
};

class TPreviewRequestRules {
public:
    static constexpr const char* MinPageVersion = "5.0";
    static constexpr const char* MinProjectVersion = "2.9";
    static constexpr const char* ViewerReferer = "Plotvane";

    // Compares dotted versions part by part as numbers ("10.0" > "5.0");
    // missing parts count as 0. A text that is not a version is older than
    // any version.
    static int CompareVersions(const QString& a, const QString& b);
    static bool IsViewerAccepted(const QString& pageVersion, const QString& projectVersion);
    // Addresses beginning with "192." come first; the rest keep their order
    // under a stable sort. A strict weak order.
    static bool AddressLess(const QString& a, const QString& b);
    static TPreviewReply Answer(const TPreviewRequest& request, const TPreviewProject& project,
                                const QString& downloadPageURL);
    static QByteArray StatusJson(bool ok, const TPreviewProject* accepted);
};
