#pragma once
// What the publishing dialogs are given and call back. The requests to the
// web service belong to cloud publishing; the dialogs only call these
// procedures and show what comes back.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "ui/htmloptions/UVellDescriptor.h"

using UPlotvaneOptionsTypes::TVellPlatform;

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct TPublishProjectParam {
    QString ID;
    QString Key;
    QString URL;
    QString ShareURL;
    // The password entered in this program, when known: the service keeps
    // only a digest and tells no more than whether one is set.
    QString Password;
    bool IsTeamProject = false;
    TVellPlatform Platform = TVellPlatform::MtMobile;
    bool HasPassword = false;
    // The preview is still being made: the address shows it once it is ready.
    bool PreviewBuilding = false;
};

TPublishProjectParam MakePublishProjectParam(const QString& id, const QString& key, const QString& url,
                                             TVellPlatform platform, const QString& password,
                                             const QString& shareURL);

using TPublishFailure = std::function<void(const QString& message)>;
// Sends a publication's settings (how the player shows it, its share
// password) and calls one of the two. No password: the one the publication
// has stays as it is (the user left the field untouched); an empty one
// removes the protection.
using TShareSubmitProc = std::function<void(const THtmlOptions& options, const QString& projectID,
                                            const std::optional<QString>& password, std::function<void()> success,
                                            TPublishFailure failure)>;
// Fetches the e-mail addresses of the people to notify.
using TContributorsProc =
    std::function<void(const QString& projectID, std::function<void(const QStringList&)> success, TPublishFailure failure)>;
// Sends a review notice: addresses joined by ",", the message text.
using TNotifyReviewProc = std::function<void(const QString& projectID, const QString& emails, const QString& content,
                                             std::function<void()> success, TPublishFailure failure)>;

// The project a review notice is about.
struct TReviewProjectInfo {
    QString ID;
    QString Title;
    QString Password;
    QString URL;
    bool IsTeamProject = false;
};

// What the dialogs show the user; replaced in tests.
struct TPublishMessages {
    std::function<void(const QString&)> Alert;
    std::function<void(const QString&)> Toast;
    std::function<void(const QString&)> OpenURL;
    static TPublishMessages Program();
};
