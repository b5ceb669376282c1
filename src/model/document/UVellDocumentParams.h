#pragma once
// The plain parameter objects a project document carries besides its tree:
// the page-format and project parameters and the team-project information.
// The preview settings and the favourite colours have units of their own.
// Their stored forms are in UVellDocumentParamsXml.
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TVellParamBase {
};

class TVellPageParam : public TVellParamBase {
public:
    QString Version;
    QString MinAllowVersion;
};

class TVellProjectParam : public TVellParamBase {
public:
    QString ID;
    QString Title;
    QString Version;
    QString MinAllowVersion;
    TVellProjectType ProjectType = TVellProjectType::ptPersonalProject;
    TVellProjectParams Params;
    QString Filename_2_2_8_version;

    void Assign(const TVellProjectParam& other);
};

struct TEnterpriseMemberInfo {
    QString FEmail;
    QString FName;
    int FID = 0;
    QString FRole;
};

class TVellEnterpriseParam : public TVellParamBase {
public:
    QString SyncID() const { return FSyncID; }
    void SetSyncID(const QString& value) { FSyncID = value; }
    int Author() const { return FAuthor; }
    void SetAuthor(int value) { FAuthor = value; }
    int SyncVersion() const { return FSyncVersion; }
    void SetSyncVersion(int value) { FSyncVersion = value; }
    bool IsModified() const { return FIsModified; }
    void SetIsModified(bool value) { FIsModified = value; }
    // Invalid (the zero date) until set.
    QDateTime CreateTime() const { return FCreateTime; }
    void SetCreateTime(const QDateTime& value) { FCreateTime = value; }
    bool IsProjectTileModified() const { return FIsProjectTileModified; }
    void SetIsProjectTileModified(bool value) { FIsProjectTileModified = value; }
    QList<TEnterpriseMemberInfo>& MemberList() { return FMemberList; }
    const QList<TEnterpriseMemberInfo>& MemberList() const { return FMemberList; }

    // The name of the first member with that ID; "未知" for none.
    QString GetAuthorName(int memberID) const;
    bool HasMember(int memberID) const;

private:
    QString FSyncID;
    int FAuthor = 0;
    int FSyncVersion = 0;
    bool FIsModified = false;
    QDateTime FCreateTime;
    bool FIsProjectTileModified = false;
    QList<TEnterpriseMemberInfo> FMemberList;
};
