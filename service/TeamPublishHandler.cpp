/*
 * Publishes a team project, or takes it down, at a member's request, with the records, share
 * addresses and previews that cloud projects use. The four request methods start with
 * MemberProject, which turns the token and the project field into a project or a ready refusal,
 * and then work on the row PublicationRow gives. FPublications holds the state between calls;
 * BuildPreview reads the options back from it, so they have to be stored before a build. Refresh,
 * Listed, MemberPublicationRow and Forget check no token: their callers have settled who is
 * asking.
 */
#include "TeamPublishHandler.h"

#include "PasswordHash.h"

#include <QJsonDocument>

namespace PlvService {

namespace {

// The comparison is exact, letter case included, so a platform spelt in another way, or an empty
// one, counts as not mobile.
bool TeamPublishIsMobile(const QString& platform)
{
    return platform == QLatin1String("MtMobile") || platform == QLatin1String("MtPad");
}

// Measured in the UTF-16 units of a QString, 65536 at most; text outside ASCII can take more bytes
// once it is UTF-8.
constexpr int KMaxConfig = 64 * 1024;

// Preview options the export tool can take: a JSON object of bounded size.
bool IsPreviewConfig(const QString& config)
{
    // The length is tested before the parse, so oversized text never reaches the JSON parser. An
    // array such as [1] is valid JSON but still fails isObject.
    return !config.trimmed().isEmpty() && config.size() <= KMaxConfig && QJsonDocument::fromJson(config.toUtf8()).isObject();
}

} // namespace

// Only references are kept, so the six objects have to outlive this handler.
TTeamPublishHandler::TTeamPublishHandler(TTeamStore& teams, TTeamProjectHandler& teamProjects, TAccountStore& accounts,
                                         TPublishStore& publications, TPreviewBuilder& previews, TPublishHandler& cloud)
    : FTeams(teams), FTeamProjects(teamProjects), FAccounts(accounts), FPublications(publications), FPreviews(previews), FCloud(cloud)
{
}

// Settles the account first, then the field, then the membership, and returns either the project
// or the refusal to send. A caller has to test for TServiceReply before it takes the project out.
// idKey is a parameter because Config reads "ID" where the other requests read "id"; it also names
// the field in the refusal.
TTeamPublishHandler::TMember TTeamPublishHandler::MemberProject(const TRequestFields& fields, const QString& idKey)
{
    const std::optional<TAccountRecord> account = FAccounts.AccountOfToken(fields.Token());
    if (!account)
        return TServiceReply::Failure(TReplyCode::BadToken, QStringLiteral("Please log in again"));
    const QString id = fields.Value(idKey).trimmed();
    if (id.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("The field %1 is missing").arg(idKey));
    const std::optional<TTeamProject> project = FTeams.Find(id);
    // An unknown project and one of others get the same answer.
    if (!project || !FTeams.IsMember(project->Row, account->ID))
        return TServiceReply::Failure(TReplyCode::TeamNotMember, QStringLiteral("You are not a member of this team project"));
    return *project;
}

// Returns nothing on success and the error text on failure, so a filled result is the bad case.
// The source carries the negated row for the publication and the team row for the archive: team
// project 7 has publication row -7 and owner "team:7".
std::optional<QString> TTeamPublishHandler::BuildPreview(const TTeamProject& project, bool wait)
{
    TPreviewSource source;
    source.Row = PublicationRow(project.Row);
    source.Version = project.Version;
    source.Config = FPublications.Config(source.Row);
    // The project is captured by value: a build that is only queued can ask for the archive after
    // the caller's project is gone, and the copy also holds it to this version. The handler is
    // captured by pointer and has to live as long.
    source.Archive = [this, project] { return FTeamProjects.RevisionArchive(project.Row, project.Version); };
    source.Owner = QStringLiteral("team:%1").arg(project.Row);
    return FPreviews.Build(source, wait);
}

// Address and access code go out blank unless the record is published, so the reply keeps the same
// fields in both states. "ShareURL" and "URL" carry the same address.
void TTeamPublishHandler::AddPublication(TServiceReply& reply, const TPublication& publication)
{
    reply.AddText("ShareURL", publication.Published ? FCloud.ShareURL(publication.ShareID) : QString());
    reply.AddText("URL", publication.Published ? FCloud.ShareURL(publication.ShareID) : QString());
    reply.AddText("Key", publication.Published ? publication.AccessCode : QString());
    // Only a digest is kept: the password is never sent back.
    reply.AddText("Password", QString());
    reply.Add("HasPassword", rapidjson::Value(publication.HasPassword()));
    reply.AddText("previewState", FCloud.PreviewState(publication.ProjectRow));
}

// Marks the project as published, then builds a preview if the stored one is absent or of another
// version. Repeating the request on an up-to-date publication builds nothing and just returns its
// data.
TServiceReply TTeamPublishHandler::Publish(const TRequestFields& fields)
{
    TMember member = MemberProject(fields, QStringLiteral("id"));
    if (auto* failure = std::get_if<TServiceReply>(&member))
        return std::move(*failure);
    const TTeamProject& project = std::get<TTeamProject>(member);
    const qint64 row = PublicationRow(project.Row);
    // The program sends its user's preview options with a publication; a
    // project whose options were never set starts with them, so a first
    // publication looks as the user's options say (a phone's frame, the
    // player's tool bar).
    const QString defaults = fields.Value(QStringLiteral("config"));
    // Defaults that fail the check are passed over without an error, unlike in Config, so they
    // cannot stop a publication.
    if (FPublications.Config(row).trimmed().isEmpty() && IsPreviewConfig(defaults))
        FPublications.SetConfig(row, defaults);
    // Remembered before anything changes, so that a failed build takes back only a publication
    // this very call made.
    const std::optional<TPublication> before = FPublications.Of(row);
    const bool wasPublished = before && before->Published;
    if (!wasPublished)
        FPublications.Publish(row, TeamPublishIsMobile(TPreviewBuilder::PlatformOfIndex(FTeams.IndexAt(project.Row, project.Version))));
    // Read again because Publish may just have written the record; by now the row has one, which
    // is why it is not tested.
    const TPublication current = *FPublications.Of(row);
    // Publishing again brings the preview up to the project's current version.
    if (current.PreviewFolder.isEmpty() || current.PreviewVersion != project.Version) {
        // A preview of version 4 is rebuilt when the project stands at 6. If that fails, a project
        // that was published before stays so.
        if (const std::optional<QString> error = BuildPreview(project)) {
            if (!wasPublished)
                FPublications.Unpublish(row);
            return TServiceReply::Failure(TReplyCode::PreviewFailed, *error);
        }
    }
    TServiceReply reply = TServiceReply::Success();
    // Fetched once more, so the reply shows the record as the build left it.
    AddPublication(reply, *FPublications.Of(row));
    return reply;
}

// Succeeds also when there is no publication to take down, so the request can be repeated.
TServiceReply TTeamPublishHandler::Unpublish(const TRequestFields& fields)
{
    TMember member = MemberProject(fields, QStringLiteral("id"));
    if (auto* failure = std::get_if<TServiceReply>(&member))
        return std::move(*failure);
    const qint64 row = PublicationRow(std::get<TTeamProject>(member).Row);
    // This copy supplies the share ID and preview folder for the clean-up after the record has
    // been changed.
    if (const std::optional<TPublication> publication = FPublications.Of(row)) {
        FPublications.Unpublish(row);
        FCloud.DropSessions(publication->ShareID);
        FPreviews.Discard(publication->PreviewFolder);
    }
    TServiceReply reply = TServiceReply::Success();
    AddPublication(reply, TPublication{});
    return reply;
}

// Works whether or not the project is published now, as only the membership is required.
TServiceReply TTeamPublishHandler::SetPassword(const TRequestFields& fields)
{
    TMember member = MemberProject(fields, QStringLiteral("id"));
    if (auto* failure = std::get_if<TServiceReply>(&member))
        return std::move(*failure);
    const qint64 row = PublicationRow(std::get<TTeamProject>(member).Row);
    // A missing field is a broken request, not a removal of the password.
    if (!fields.Has(QStringLiteral("password")))
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: password"));
    const QString password = fields.Value(QStringLiteral("password"));
    // The empty string has to pass this test, or the removal below could not be reached.
    if (!TPublishHandler::IsAcceptablePassword(password))
        return TServiceReply::Failure(TReplyCode::TeamBadPassword, QStringLiteral("A share password has at most %1 characters and no spaces.")
                                                                           .arg(TPublishHandler::MaxPasswordLength));
    if (password.isEmpty()) {
        // An empty password clears salt, digest and iteration count together.
        FPublications.SetPassword(row, QByteArray(), QByteArray(), 0);
    } else {
        const QByteArray salt = TPasswordHash::NewSalt();
        FPublications.SetPassword(row, salt, TPasswordHash::Derive(password, salt, TPublishHandler::PasswordIterations),
                                  TPublishHandler::PasswordIterations);
    }
    // Sessions are dropped after the new password is stored; in the other order one could be
    // opened with the old password in between.
    if (const std::optional<TPublication> publication = FPublications.Of(row))
        FCloud.DropSessions(publication->ShareID);
    return TServiceReply::Success();
}

// Blank options are accepted and clear the stored ones, after which Publish sees the project as
// never set and takes the program's defaults again.
TServiceReply TTeamPublishHandler::Config(const TRequestFields& fields)
{
    TMember member = MemberProject(fields, QStringLiteral("ID"));
    if (auto* failure = std::get_if<TServiceReply>(&member))
        return std::move(*failure);
    const TTeamProject& project = std::get<TTeamProject>(member);
    const QString config = fields.Value(QStringLiteral("config"));
    if (config.size() > KMaxConfig)
        return TServiceReply::Failure(TReplyCode::BadBody, QStringLiteral("The preview options are too long."));
    // The export tool takes a JSON object; anything else would only fail there.
    if (!config.trimmed().isEmpty() && !IsPreviewConfig(config))
        return TServiceReply::Failure(TReplyCode::BadBody, QStringLiteral("The preview options are no JSON object."));
    const qint64 row = PublicationRow(project.Row);
    // Stored before the build, because BuildPreview takes the options from the store and not from
    // this request.
    FPublications.SetConfig(row, config);
    const std::optional<TPublication> publication = FPublications.Of(row);
    if (publication && publication->Published)
        if (const std::optional<QString> error = BuildPreview(project))
            return TServiceReply::Failure(TReplyCode::PreviewFailed, *error);
    return TServiceReply::Success();
}

// Leaves the reply untouched for a project that is not published, so the preview fields appear
// only where there is a preview to follow.
void TTeamPublishHandler::Refresh(const TTeamProject& project, TServiceReply& reply)
{
    const qint64 row = PublicationRow(project.Row);
    const std::optional<TPublication> publication = FPublications.Of(row);
    if (!publication || !publication->Published)
        return;
    const std::optional<QString> error = BuildPreview(project, false);
    // The merge itself stands: the preview's fate is told beside it.
    reply.AddText("previewError", error.value_or(QString()));
    reply.AddText("previewState", FCloud.PreviewState(row));
}

// An unpublished project and one with no record both give the default value, whose Published is
// false.
TTeamListedPublication TTeamPublishHandler::Listed(qint64 teamRow)
{
    const std::optional<TPublication> publication = FPublications.Of(PublicationRow(teamRow));
    if (!publication || !publication->Published)
        return {};
    // Filled by position: address and key are both strings, so swapping those fields in
    // TTeamListedPublication would still compile and mix them up.
    return {true, FCloud.ShareURL(publication->ShareID), publication->AccessCode, publication->HasPassword()};
}

// Takes an account the caller has already identified. A missing field, an unknown project and a
// non-member give the same empty result.
std::optional<qint64> TTeamPublishHandler::MemberPublicationRow(const TRequestFields& fields, qint64 account)
{
    const std::optional<TTeamProject> project = FTeams.Find(fields.Value(QStringLiteral("id")).trimmed());
    if (!project || !FTeams.IsMember(project->Row, account))
        return std::nullopt;
    return PublicationRow(project->Row);
}

// Reads the record first, since the share ID and preview folder are needed after its rows are
// deleted.
void TTeamPublishHandler::Forget(qint64 teamRow)
{
    const qint64 row = PublicationRow(teamRow);
    const std::optional<TPublication> publication = FPublications.Of(row);
    // Runs even without a publication, because Config also stores options for projects that were
    // never published.
    FPublications.DeleteRows(row);
    if (publication) {
        FCloud.DropSessions(publication->ShareID);
        FPreviews.Discard(publication->PreviewFolder);
    }
}

} // namespace PlvService
