#pragma once
// Publishing personal cloud projects: "/sync/list", "/sync/publish",
// "/sync/unpublish", "/sync/setpassword", "/sync/config", "/sync/delete",
// "/sync/revisions2" and the revision files it links, "/project/reviewnotify",
// "/user/contacts" and "/upload/image". Only the owner changes a project; a
// project of another account is refused as such.
#include "AccountStore.h"
#include "GuessLimit.h"
#include "PreviewBuilder.h"
#include "PublishStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "SyncHandler.h"
#include "SyncStore.h"

#include <QHash>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace PlvService {

class TPublishHandler {
public:
    TPublishHandler(TSyncStore& sync, TSyncHandler& syncHandler, TPublishStore& publications, TAccountStore& accounts,
                    TPreviewBuilder& previews, std::function<QString()> serviceBase, QString imagesFolder);

    static constexpr int MaxPasswordLength = 64;
    static constexpr int MaxReviewAddresses = 50;
    static constexpr int MaxReviewContent = 5000;
    static constexpr int MaxReviewsPerHour = 30;
    static constexpr qint64 MaxImageBytes = 1024 * 1024;
    static constexpr int PasswordIterations = 60000;

    TServiceReply List(const TRequestFields& fields);
    TServiceReply Publish(const TRequestFields& fields);
    TServiceReply Unpublish(const TRequestFields& fields);
    TServiceReply SetPassword(const TRequestFields& fields);
    TServiceReply Config(const TRequestFields& fields);
    TServiceReply Delete(const TRequestFields& fields);
    TServiceReply Revisions(const TRequestFields& fields);
    TServiceReply ReviewNotify(const TRequestFields& fields);
    TServiceReply UploadImage(const TRequestFields& fields);

    // The rule of share passwords: at most MaxPasswordLength characters, no
    // blanks or control characters.
    static bool IsAcceptablePassword(const QString& password);
    // Those who entered a share's password must enter it again.
    void DropSessions(const QString& shareId);
    // For review notices about a team project: the publication row of the
    // project the request's "id" names when the caller is a member of it.
    std::function<std::optional<qint64>(const TRequestFields& fields, qint64 account)> TeamPublicationRow;

    // After a push: a published project's preview follows its new state.
    void Refresh(const TSyncProject& project, TServiceReply& reply);

    // The archive behind a revision link while it lives and its project is
    // still the one the link was made for; nothing otherwise.
    std::shared_ptr<const std::string> RevisionFile(const QString& key);
    // An uploaded image by its stored name.
    std::optional<std::string> ImageFile(const QString& name) const;

    // The address of a share id's start page.
    QString ShareURL(const QString& shareId) const;
    // "building" or "ready": whether the publication's preview is being made.
    QString PreviewState(qint64 row) const;
    // Whether this share id has a live session of that cookie value (a
    // password entered right), and making one.
    bool HasSession(const QString& shareId, const QString& session);
    QString NewSession(const QString& shareId);
    bool CheckPassword(const TPublication& publication, const QString& password) const;
    // A password tried on a share's page: counted, so that a share takes
    // five wrong guesses (from anybody) and then makes everybody wait.
    bool TryPassword(const TPublication& publication, const QString& password);
    // The seconds a share's page waits before it takes another password.
    qint64 PasswordWait(const QString& shareId) const;

    static constexpr qint64 LinkLifeSeconds = 600;

private:
    using TOwned = std::variant<TSyncProject, TServiceReply>;
    TOwned OwnedProject(const TRequestFields& fields, const char* idField = "ID");
    QString RevisionLink(const TSyncProject& project, qint64 version);
    void AddPublication(TServiceReply& reply, const TPublication& publication);

    TSyncStore& FSync;
    TSyncHandler& FSyncHandler;
    TPublishStore& FPublications;
    TAccountStore& FAccounts;
    TPreviewBuilder& FPreviews;
    std::function<QString()> FServiceBase;
    QString FImages;
    std::mutex FLinkLock;
    struct TRevisionLink {
        qint64 ProjectRow = 0;
        QString CloudID; // a row of a deleted project may be reused; its cloud ID never is
        qint64 Version = 0;
        qint64 Expires = 0;
    };
    QHash<QString, TRevisionLink> FLinks;
    // session token's digest -> share id
    QHash<QString, QString> FSessions;
    TGuessLimit FShareGuesses{TGuessLimit::TRule{5, 30, 15 * 60, 10 * 60}};
};

} // namespace PlvService
