#pragma once
// The one front object of team projects: which team project the editor has
// open, where team files live, and the list of the user's team projects as
// this computer and the service know them together.
#include "base/web/THeaderParam.h"
#include "model/team/UEnterpriseFileManager.h"
#include "model/team/UTeamProjectInfo.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class TTeamManager {
public:
    // The most characters of a title used in a file name.
    static constexpr int MaxFileTitleLength = 80;

    static TTeamManager& Instance();
    TTeamManager(const TTeamManager&) = delete;
    TTeamManager& operator=(const TTeamManager&) = delete;

    QString OpenProjectID() const { return FOpenProjectID; }
    void SetOpenProjectID(const QString& value) { FOpenProjectID = value; }
    QString OpenProjectFileName() const { return FOpenProjectFileName; }
    void SetOpenProjectFileName(const QString& value) { FOpenProjectFileName = value; }

    // The team folder; tests point it elsewhere.
    QString TeamFolder() const;
    void SetTeamFolder(const QString& folder) { FTeamFolder = folder; }
    TEnterpriseFileManager FileManager() const { return TEnterpriseFileManager(TeamFolder()); }

    // The projects only on this computer (never uploaded).
    QList<TProjectInfo> LocalProjects() const;
    // Local-only rows first, then the service's in its order; a service
    // project whose file is here gets its path.
    QList<TProjectInfo> MergeProjects(const QList<TProjectInfo>& local, const QList<TProjectInfo>& remote) const;
    // Where a service project is kept here: its file when there is one,
    // else a new name from its sanitised title and its sync ID.
    QString LocalPathFor(const TProjectInfo& project) const;

    // A title from the service made fit for a file name: no path separators,
    // reserved or control characters, no leading dots, at most
    // MaxFileTitleLength characters; never empty.
    static QString SafeFileTitle(const QString& title);

    // An address the members dialog may send: one "@", no blanks, at most
    // 254 characters, and the program's e-mail pattern.
    static bool IsMemberEmail(const QString& text);

    // The service refused the login (1011): only then is the user logged out.
    std::function<void()> OnCredentialsRefused;
    void CredentialsRefused();

    // The service's answer to a call about a project whose member the user
    // no longer is.
    static constexpr int MembershipRefusedCode = 1022;
    // The sync ID of the team project a refused call was about, when the
    // refusal was that of membership; empty otherwise.
    static QString RefusedProject(const QString& url, const THeaderParams& params, int code);
    // Projects whose membership the service refused in this run: their team
    // commands stay closed until the service lists them for the user again.
    void SetMembershipRefused(const QString& syncID);
    bool IsMembershipRefused(const QString& syncID) const;
    void ForgetRefusals(const QList<TProjectInfo>& listed);

private:
    TTeamManager() = default;

    QString FOpenProjectID;
    QString FOpenProjectFileName;
    QString FTeamFolder;
    QSet<QString> FRefused; // sync IDs in upper case
};
