/*
 * Copies project parameters field by field and searches the team's member list by ID.
 */
#include "model/document/UVellDocumentParams.h"

void TVellProjectParam::Assign(const TVellProjectParam& other)
{
    // A field added to TVellProjectParam must be added here too, or assigned copies silently keep
    // their old value.
    ID = other.ID;
    Title = other.Title;
    Version = other.Version;
    MinAllowVersion = other.MinAllowVersion;
    ProjectType = other.ProjectType;
    Params = other.Params;
    Filename_2_2_8_version = other.Filename_2_2_8_version;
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
    // An empty list ends here as well.
    return false;
}
