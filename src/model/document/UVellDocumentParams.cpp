#include "model/document/UVellDocumentParams.h"

void TVellPageParam::Assign(const TVellPageParam& other)
{
    Version = other.Version;
    MinAllowVersion = other.MinAllowVersion;
}

bool TVellPageParam::IsEqual(const TVellPageParam& other) const
{
    return Version == other.Version && MinAllowVersion == other.MinAllowVersion;
}

void TVellProjectParam::Assign(const TVellProjectParam& other)
{
    ID = other.ID;
    Title = other.Title;
    Version = other.Version;
    MinAllowVersion = other.MinAllowVersion;
    ProjectType = other.ProjectType;
    Params = other.Params;
    Filename_2_2_8_version = other.Filename_2_2_8_version;
}

bool TVellProjectParam::IsEqual(const TVellProjectParam& other) const
{
    return Version == other.Version && MinAllowVersion == other.MinAllowVersion && Title == other.Title
        && ID == other.ID && Filename_2_2_8_version == other.Filename_2_2_8_version
        && ProjectType == other.ProjectType && SameProjectParams(Params, other.Params);
}

QString TVellEnterpriseParam::GetAuthorName(int memberID) const
{
    for (const TEnterpriseMemberInfo& member : FMemberList) {
        if (member.FID == memberID)
            return member.FName;
    }
    return QStringLiteral("未知");
}

bool TVellEnterpriseParam::HasMember(int memberID) const
{
    for (const TEnterpriseMemberInfo& member : FMemberList) {
        if (member.FID == memberID)
            return true;
    }
    return false;
}
