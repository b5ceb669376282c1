/*
 * Handles the owner's side of publishing cloud projects and what visitors of a share need: links,
 * passwords and sessions. The project calls begin with OwnedProject, which turns the token and
 * project id into either a project or a finished failure reply. Publishing and changed options
 * lead to TPreviewBuilder, whose queue may still be at work when the reply goes out, so replies
 * carry a preview state. Revision links and share sessions are kept in two tables under the one
 * lock FLinkLock, and changing the password, unpublishing or deleting ends the sessions of the
 * share.
 */
#include "PublishHandler.h"

#include "PasswordHash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>


namespace PlvService {

namespace {

TServiceReply PublishNoLogin()
{
    return TServiceReply::Failure(TReplyCode::BadToken, QStringLiteral("Your login has expired. Please log in again."));
}

TServiceReply PublishNoProject()
{
    return TServiceReply::Failure(TReplyCode::NotFound, QStringLiteral("There is no such cloud project."));
}

bool PublishIsMobile(const QString& platform)
{
    return platform == QLatin1String("MtMobile") || platform == QLatin1String("MtPad");
}

// Takes ASCII letters only and wants an ending of 2 to 24 letters after the last point, so a bare
// host name or a number address is refused.
bool PublishIsEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9._%+\-]{1,64}@[A-Za-z0-9.\-]{1,190}\.[A-Za-z]{2,24}$)"));
    return pattern.match(text).hasMatch();
}

// The stored name's extension for the picture kinds a browser shows as a
// logo; nothing for anything else.
QString PublishImageExtension(const std::string& bytes)
{
    // The length is passed along because the ICO signature begins with zero bytes, at which a
    // plain C string would end. Content shorter than the signature does not match.
    const auto starts = [&bytes](const char* magic, size_t size) { return bytes.size() >= size && bytes.compare(0, size, magic, size) == 0; };
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral("png");
    if (starts("\xFF\xD8\xFF", 3))
        return QStringLiteral("jpg");
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return QStringLiteral("gif");
    if (starts("\0\0\1\0", 4))
        return QStringLiteral("ico");
    return QString();
}

// Second 0 gives "1970-01-01T00:00:00.000Z".
QString PublishIsoTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace

// The stores, the sync handler and the preview builder are held by reference and must outlive this
// object.
TPublishHandler::TPublishHandler(TSyncStore& sync, TSyncHandler& syncHandler, TPublishStore& publications,
                                 TAccountStore& accounts, TPreviewBuilder& previews, std::function<QString()> serviceBase,
                                 QString imagesFolder)
    : FSync(sync), FSyncHandler(syncHandler), FPublications(publications), FAccounts(accounts), FPreviews(previews),
      FServiceBase(std::move(serviceBase)), FImages(std::move(imagesFolder))
{
    QDir().mkpath(FImages);
}

// The same rule the dialogs apply: no blanks or control characters inside.
bool TPublishHandler::IsAcceptablePassword(const QString& password)
{
    if (password.size() > MaxPasswordLength)
        return false;
    // Below 33 lie the control characters and the blank; 0x7F is the delete character and 0x3000
    // the wide blank of East Asian text. An empty password passes, which SetPassword needs for
    // removing the protection.
    for (const QChar c : password)
        if (c.unicode() < 33 || c.unicode() == 0x7F || c.unicode() == 0x3000)
            return false;
    return true;
}

// Returns the project or the failure reply to send, so callers test for TServiceReply first and
// may use the project only after that. The login is checked before the id, so a caller without one
// learns nothing about the fields or the project.
TPublishHandler::TOwned TPublishHandler::OwnedProject(const TRequestFields& fields, const char* idField)
{
    const std::optional<TAccountRecord> account = FAccounts.AccountOfToken(fields.Token());
    if (!account)
        return PublishNoLogin();
    const QString id = fields.Value(QLatin1String(idField));
    if (id.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(idField)));
    const std::optional<TSyncProject> project = FSync.FindAnyByCloud(id);
    if (!project)
        return PublishNoProject();
    if (project->Account != account->ID)
        return PublishNoProject(); // the same answer as for an unknown project, so ids cannot be probed
    return *project;
}

// The base is asked for at each call and not kept, so a link follows the address the service has
// at that moment.
QString TPublishHandler::ShareURL(const QString& shareId) const
{
    return QStringLiteral("%1/share/%2/index.html").arg(FServiceBase(), shareId);
}

// Link and access code are blanked unless the project is published, whatever the stored record
// still holds. The password flag is told either way.
void TPublishHandler::AddPublication(TServiceReply& reply, const TPublication& publication)
{
    reply.AddText("ShareURL", publication.Published ? ShareURL(publication.ShareID) : QString());
    reply.AddText("Key", publication.Published ? publication.AccessCode : QString());
    // The share password is kept as a digest only: it is never sent back.
    reply.AddText("Password", QString());
    reply.Add("HasPassword", rapidjson::Value(publication.HasPassword()));
    // "building" while its preview waits or is being made, the one shown meanwhile being the last good one.
    reply.AddText("previewState", PreviewState(publication.ProjectRow));
}

// A waiting or running export wins over the outcome of an earlier one. A failed export with an
// older preview still in place counts as "ready", since visitors do see something; the error
// itself is not told here.
QString TPublishHandler::PreviewState(qint64 row) const
{
    if (FPreviews.IsPending(row))
        return QStringLiteral("building");
    // The last export failed and no earlier preview stands in for it.
    const std::optional<TPublication> publication = FPublications.Of(row);
    if (publication && publication->PreviewFolder.isEmpty() && !publication->PreviewError.isEmpty())
        return QStringLiteral("failed");
    return QStringLiteral("ready");
}

TServiceReply TPublishHandler::List(const TRequestFields& fields)
{
    const std::optional<TAccountRecord> account = FAccounts.AccountOfToken(fields.Token());
    if (!account)
        return PublishNoLogin();
    TServiceReply reply = TServiceReply::Success();
    auto& a = reply.Allocator();
    rapidjson::Value projects(rapidjson::kArrayType);
    for (const TSyncProject& p : FSync.List(account->ID)) {
        // A project that was never published has no record; an empty one stands in, so that it is
        // listed all the same.
        const TPublication publication = FPublications.Of(p.Row).value_or(TPublication{});
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("ID", JsonText(p.CloudID, a), a);
        item.AddMember("Title", JsonText(p.Title, a), a);
        // The formats the copy was written in, so that the program can offer
        // to bring a very old one up to date before it is published.
        const auto [version, pageVersion] = FPreviews.VersionsOf(p);
        item.AddMember("Version", JsonText(version, a), a);
        item.AddMember("PageVersion", JsonText(pageVersion, a), a);
        item.AddMember("LatestVersionTime", int64_t(p.Updated), a);
        item.AddMember("PageCount", int64_t(p.PageCount), a);
        // PlatformOf and VersionsOf each fetch and parse the project's index, so every listed
        // project costs two such reads.
        item.AddMember("Platform", JsonText(FPreviews.PlatformOf(p), a), a);
        item.AddMember("Published", publication.Published, a);
        item.AddMember("ShareURL", JsonText(publication.Published ? ShareURL(publication.ShareID) : QString(), a), a);
        item.AddMember("Key", JsonText(publication.Published ? publication.AccessCode : QString(), a), a);
        item.AddMember("Password", JsonText(QString(), a), a);
        item.AddMember("HasPassword", publication.HasPassword(), a);
        // PushBack moves the item into the array, which is why its members were made with the
        // reply's own allocator.
        projects.PushBack(item, a);
    }
    reply.Add("projects", std::move(projects));
    return reply;
}

// Also serves a project that is published already: its link stays, and a preview is made only when
// the current version has none. Success can therefore mean that the preview is still being made,
// which the state in the reply tells.
TServiceReply TPublishHandler::Publish(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields);
    if (auto* failure = std::get_if<TServiceReply>(&owned))
        return std::move(*failure);
    TSyncProject& project = std::get<TSyncProject>(owned);
    // The program sends its user's preview options with a publication; a
    // project whose options were never set starts with them.
    const QString defaults = fields.Value(QStringLiteral("config"));
    // Options that are too long, no JSON object or not stored are passed over and do not fail the
    // publication. The local copy is changed only after the store took them, because Build takes
    // the options from that copy.
    if (project.Config.trimmed().isEmpty() && !defaults.trimmed().isEmpty() && defaults.size() <= 65536 &&
        QJsonDocument::fromJson(defaults.toUtf8()).isObject() && FSync.SetConfig(project.Account, project.CloudID, defaults))
        project.Config = defaults;
    const std::optional<TPublication> before = FPublications.Of(project.Row);
    const bool wasPublished = before && before->Published;
    // Has to come before Build: the queued job gives up on a row that is not published.
    if (!wasPublished)
        FPublications.Publish(project.Row, PublishIsMobile(FPreviews.PlatformOf(project)));
    const TPublication current = *FPublications.Of(project.Row);
    // A preview of version 7 is kept for a project at version 7; after a push to version 8 it is
    // made anew.
    if (current.PreviewFolder.isEmpty() || current.PreviewVersion != project.Version) {
        if (const std::optional<QString> error = FPreviews.Build(project)) {
            // A first publication without a preview is no publication.
            if (!wasPublished)
                FPublications.Unpublish(project.Row);
            return TServiceReply::Failure(TReplyCode::PreviewFailed, *error);
        }
    }
    TServiceReply reply = TServiceReply::Success();
    // Read once more, as a preview finished within the wait has changed the record.
    AddPublication(reply, *FPublications.Of(project.Row));
    return reply;
}

TServiceReply TPublishHandler::Unpublish(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields);
    if (auto* failure = std::get_if<TServiceReply>(&owned))
        return std::move(*failure);
    const TSyncProject& project = std::get<TSyncProject>(owned);
    // The record is read before Unpublish, since its share id and preview folder are needed
    // afterwards. An export still waiting or running finds the row unpublished and drops its own
    // result.
    if (const std::optional<TPublication> publication = FPublications.Of(project.Row)) {
        FPublications.Unpublish(project.Row);
        DropSessions(publication->ShareID);
        FPreviews.Discard(publication->PreviewFolder);
    }
    return TServiceReply::Success();
}

TServiceReply TPublishHandler::SetPassword(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields);
    if (auto* failure = std::get_if<TServiceReply>(&owned))
        return std::move(*failure);
    const TSyncProject& project = std::get<TSyncProject>(owned);
    // An empty password removes the protection; a missing field is a
    // broken request, not a removal.
    if (!fields.Has(QStringLiteral("password")))
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: password"));
    const QString password = fields.Value(QStringLiteral("password"));
    if (!IsAcceptablePassword(password))
        return TServiceReply::Failure(TReplyCode::BadSharePassword,
                                      QStringLiteral("A share password has at most %1 characters and no spaces.").arg(MaxPasswordLength));
    if (password.isEmpty()) {
        // Empty salt and digest with 0 iterations stand for no password.
        FPublications.SetPassword(project.Row, QByteArray(), QByteArray(), 0);
    } else {
        const QByteArray salt = TPasswordHash::NewSalt();
        // The iteration count is stored beside the digest, so CheckPassword can repeat the
        // derivation for older passwords after the constant changes. Each new password gets a new
        // salt.
        FPublications.SetPassword(project.Row, salt, TPasswordHash::Derive(password, salt, PasswordIterations), PasswordIterations);
    }
    // Visitors let in with the former password have to enter the new one.
    if (const std::optional<TPublication> publication = FPublications.Of(project.Row))
        DropSessions(publication->ShareID);
    return TServiceReply::Success();
}

// Checks the options, lets the sync handler store them and then asks for a new preview if the
// project is published. A failure of that last step is answered as an error although the options
// stay stored.
TServiceReply TPublishHandler::Config(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields);
    if (auto* failure = std::get_if<TServiceReply>(&owned))
        return std::move(*failure);
    const QString config = fields.Value(QStringLiteral("config"));
    // The export tool takes a JSON object; anything else would only fail there.
    if (!config.trimmed().isEmpty() && !QJsonDocument::fromJson(config.toUtf8()).isObject())
        return TServiceReply::Failure(TReplyCode::BadBody, QStringLiteral("The preview options are no JSON object."));
    TServiceReply reply = FSyncHandler.Config(fields);
    if (reply.Code() != 0)
        return reply;
    // The project is read again because the copy in owned still has the old options, and Build
    // would export with those.
    const std::optional<TSyncProject> project = FSync.FindAnyByCloud(std::get<TSyncProject>(owned).CloudID);
    const std::optional<TPublication> publication = project ? FPublications.Of(project->Row) : std::nullopt;
    if (publication && publication->Published) {
        if (const std::optional<QString> error = FPreviews.Build(*project))
            return TServiceReply::Failure(TReplyCode::PreviewFailed, *error);
    }
    return reply;
}

TServiceReply TPublishHandler::Delete(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields);
    if (auto* failure = std::get_if<TServiceReply>(&owned))
        return std::move(*failure);
    // Read beforehand, as the record is gone once the delete has succeeded.
    const std::optional<TPublication> publication = FPublications.Of(std::get<TSyncProject>(owned).Row);
    // The revisions, the publication and the notices go in the project's
    // own delete transaction (the store's hook); the files after it.
    TServiceReply reply = FSyncHandler.Delete(fields);
    // A failed delete leaves the sessions and the preview as they were.
    if (reply.Code() == 0 && publication) {
        DropSessions(publication->ShareID);
        FPreviews.Discard(publication->PreviewFolder);
    }
    return reply;
}

TServiceReply TPublishHandler::Revisions(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields);
    if (auto* failure = std::get_if<TServiceReply>(&owned))
        return std::move(*failure);
    const TSyncProject& project = std::get<TSyncProject>(owned);
    TServiceReply reply = TServiceReply::Success();
    auto& a = reply.Allocator();
    rapidjson::Value revisions(rapidjson::kArrayType);
    for (const TSyncRevision& revision : FSync.Revisions(project.Row)) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("Version", int64_t(revision.Version), a);
        item.AddMember("AddTime", JsonText(PublishIsoTime(revision.Time), a), a);
        item.AddMember("Message", JsonText(revision.Comment, a), a);
        // Each listing makes a fresh link for each revision, so a program holding an old list may
        // find its links expired.
        item.AddMember("URL", JsonText(RevisionLink(project, revision.Version), a), a);
        // Only the current state has a preview.
        item.AddMember("PreviewURL", JsonText(QStringLiteral("-"), a), a);
        revisions.PushBack(item, a);
    }
    reply.Add("revisions", std::move(revisions));
    return reply;
}

// Makes a link that works by its random key alone, without a login, until LinkLifeSeconds have
// passed. The table is swept on each call, so expired links do not pile up while new ones are
// made.
QString TPublishHandler::RevisionLink(const TSyncProject& project, qint64 version)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString key = QString::fromLatin1(TPasswordHash::RandomBytes(16).toHex());
    const std::lock_guard<std::mutex> hold(FLinkLock);
    for (auto it = FLinks.begin(); it != FLinks.end();)
        it = it->Expires < now ? FLinks.erase(it) : std::next(it);
    // Both the row and the cloud id are kept, since RevisionFile compares them to notice a row
    // that now belongs to another project.
    FLinks.insert(key, {project.Row, project.CloudID, version, now + LinkLifeSeconds});
    return QStringLiteral("%1/sync/revision/%2.vd").arg(FServiceBase(), key);
}

// Returns null for an unknown or expired key, and for a project or revision that is gone. The link
// is not used up, so it can be fetched again while it lasts.
std::shared_ptr<const std::string> TPublishHandler::RevisionFile(const QString& key)
{
    TRevisionLink link;
    {
        const std::lock_guard<std::mutex> hold(FLinkLock);
        const auto it = FLinks.constFind(key);
        if (it == FLinks.cend() || it->Expires < QDateTime::currentSecsSinceEpoch())
            return nullptr;
        // Copied out so that the lock is not held during the database reads and the building of
        // the archive.
        link = *it;
    }
    // A link of a project deleted since leads nowhere, also when a new
    // project took its row.
    const std::optional<TSyncProject> project = FSync.FindAnyByCloud(link.CloudID);
    if (!project || project->Row != link.ProjectRow || !FSync.HasRevision(link.ProjectRow, link.Version))
        return nullptr;
    return FSyncHandler.StateArchive(*project, link.Version);
}

// Records a notice about a cloud project or a shared team project; no mail is sent here. The
// checks run from cheap to costly, and the hourly bound comes last, so a refused request does not
// count towards it.
TServiceReply TPublishHandler::ReviewNotify(const TRequestFields& fields)
{
    TOwned owned = OwnedProject(fields, "id");
    qint64 account = 0;
    qint64 row = 0;
    if (auto* failure = std::get_if<TServiceReply>(&owned)) {
        // Not a cloud project of the caller: perhaps a team project they share.
        const std::optional<TAccountRecord> caller = FAccounts.AccountOfToken(fields.Token());
        // Only "not found" leads on to the team projects; an expired login or a missing id is
        // answered as it is. TeamPublicationRow is a hook that may be unset, so it is tested
        // before the call.
        const std::optional<qint64> team = caller && failure->Code() == int(TReplyCode::NotFound) && TeamPublicationRow
                ? TeamPublicationRow(fields, caller->ID) : std::nullopt;
        if (!team)
            return std::move(*failure);
        // A team notice counts against the member who sends it and not against the team.
        account = caller->ID;
        row = *team;
    } else {
        account = std::get<TSyncProject>(owned).Account;
        row = std::get<TSyncProject>(owned).Row;
    }
    const QString content = fields.Value(QStringLiteral("content"));
    QStringList emails;
    // Commas, semicolons and blanks all separate addresses, and one repeated in other letter case
    // is dropped, so the bound below counts different people.
    for (const QString& part : fields.Value(QStringLiteral("emails")).split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
        if (!emails.contains(part, Qt::CaseInsensitive))
            emails << part;
    if (emails.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Please enter at least one e-mail address."));
    if (emails.size() > MaxReviewAddresses || content.size() > MaxReviewContent)
        return TServiceReply::Failure(TReplyCode::TooManyRecipients,
                                      QStringLiteral("A notice goes to at most %1 people and holds at most %2 characters.")
                                              .arg(MaxReviewAddresses).arg(MaxReviewContent));
    for (const QString& email : emails)
        if (!PublishIsEmail(email))
            return TServiceReply::Failure(TReplyCode::BadBody, QStringLiteral("An e-mail address is not valid."));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Counts the notices of the account over all its projects in the last 3600 seconds. Once the
    // bound is reached the next one is refused, until older ones leave that hour.
    if (FPublications.ReviewsSince(account, now - 3600) >= MaxReviewsPerHour)
        return TServiceReply::Failure(TReplyCode::TooManyRecipients, QStringLiteral("Too many notices in the last hour. Please try later."));
    FPublications.RecordReview(account, row, emails, content, now);
    TServiceReply reply = TServiceReply::Success(QStringLiteral("The notice was recorded."));
    reply.Add("recorded", rapidjson::Value(int64_t(emails.size())));
    return reply;
}

TServiceReply TPublishHandler::UploadImage(const TRequestFields& fields)
{
    if (!FAccounts.AccountOfToken(fields.Token()))
        return PublishNoLogin();
    const TUploadedFile* file = nullptr;
    // With several parts called "file" the last one is taken.
    for (const TUploadedFile& f : fields.Files())
        if (f.Field == QLatin1String("file"))
            file = &f;
    // The options chain sends no file when there is no logo.
    if (!file) {
        TServiceReply reply = TServiceReply::Success();
        reply.AddText("URL", QString());
        return reply;
    }
    if (qint64(file->Content.size()) > MaxImageBytes)
        return TServiceReply::Failure(TReplyCode::PayloadTooLarge, QStringLiteral("An image may have at most 1 MB."));
    // The kind is read from the content, so the name and type the sender gives play no part in the
    // stored name.
    const QString extension = PublishImageExtension(file->Content);
    if (extension.isEmpty())
        return TServiceReply::Failure(TReplyCode::BadBody, QStringLiteral("The file is no PNG, JPEG, GIF or ICO image."));
    // 32 hexadecimal digits, a point and the extension: the pattern in ImageFile accepts just this
    // form, so the two must change together, and a new picture kind has to be added there too.
    const QString name = QString::fromLatin1(TPasswordHash::RandomBytes(16).toHex()) + QLatin1Char('.') + extension;
    QFile out(FImages + QLatin1Char('/') + name);
    // A short write is a failure as well, so no link is given out for half an image.
    if (!out.open(QIODevice::WriteOnly) || out.write(file->Content.data(), qint64(file->Content.size())) != qint64(file->Content.size()))
        return TServiceReply::Failure(TReplyCode::InternalError, QStringLiteral("The image could not be stored."));
    TServiceReply reply = TServiceReply::Success();
    reply.AddText("URL", QStringLiteral("%1/upload/file/%2").arg(FServiceBase(), name));
    return reply;
}

std::optional<std::string> TPublishHandler::ImageFile(const QString& name) const
{
    // The name comes from a request. A slash or ".." does not fit the pattern, and the match is
    // tested before the file is opened, so the name cannot lead out of the images folder.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}\\.(png|jpg|gif|ico)$"));
    QFile file(FImages + QLatin1Char('/') + name);
    if (!pattern.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

// Called after a push to renew the preview. For a project that is not published the reply is left
// as it was, without the two preview fields.
void TPublishHandler::Refresh(const TSyncProject& project, TServiceReply& reply)
{
    const std::optional<TPublication> publication = FPublications.Of(project.Row);
    if (!publication || !publication->Published)
        return;
    // Read again so that the preview shows the version just stored; the caller's copy serves only
    // if the project is no longer found.
    TSyncProject current = FSync.FindAnyByCloud(project.CloudID).value_or(project);
    const std::optional<QString> error = FPreviews.Build(current);
    // The push itself succeeded: the preview's fate is told beside it.
    reply.AddText("previewError", error.value_or(QString()));
    reply.AddText("previewState", PreviewState(current.Row));
}

// False for a share without a password, so the caller has to let visitors of an open share in
// without asking here. An overlong password is turned away before the derivation, which is slow on
// purpose.
bool TPublishHandler::CheckPassword(const TPublication& publication, const QString& password) const
{
    if (!publication.HasPassword() || password.size() > MaxPasswordLength)
        return false;
    return TPasswordHash::SameDigest(TPasswordHash::Derive(password, publication.PasswordSalt, publication.PasswordIterations),
                                     publication.PasswordDigest);
}

// Failures are counted for the share and not for the visitor. During a wait even the right
// password is refused and nothing is derived, so callers can use PasswordWait to tell that case
// from a wrong password.
bool TPublishHandler::TryPassword(const TPublication& publication, const QString& password)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (FShareGuesses.WaitSeconds(publication.ShareID, now) > 0)
        return false;
    if (!CheckPassword(publication, password)) {
        FShareGuesses.Failed(publication.ShareID, now);
        return false;
    }
    FShareGuesses.Succeeded(publication.ShareID);
    return true;
}

qint64 TPublishHandler::PasswordWait(const QString& shareId) const
{
    return FShareGuesses.WaitSeconds(shareId, QDateTime::currentSecsSinceEpoch());
}

bool TPublishHandler::HasSession(const QString& shareId, const QString& session)
{
    if (session.isEmpty())
        return false;
    const std::lock_guard<std::mutex> hold(FLinkLock);
    // The session must belong to this very share; one opened for another share does not count.
    return FSessions.value(TPasswordHash::TokenDigest(session)) == shareId;
}

QString TPublishHandler::NewSession(const QString& shareId)
{
    const QString token = TPasswordHash::NewToken();
    const std::lock_guard<std::mutex> hold(FLinkLock);
    // Only the digest is kept, so the token in clear exists just in the value returned to the
    // caller.
    FSessions.insert(TPasswordHash::TokenDigest(token), shareId);
    return token;
}

void TPublishHandler::DropSessions(const QString& shareId)
{
    const std::lock_guard<std::mutex> hold(FLinkLock);
    // erase already returns the next entry, so the loop steps on by itself only where nothing was
    // removed.
    for (auto it = FSessions.begin(); it != FSessions.end();)
        it = it.value() == shareId ? FSessions.erase(it) : std::next(it);
}

} // namespace PlvService
