#include "model/team/UTeamFileService.h"

#include "model/team/UEnterpriseFileManager.h"
#include "model/team/UTeamManager.h"

TTeamFileService::TTeamFileService(TConvert convert) : FConvert(std::move(convert))
{
}

QString TTeamFileService::MakeFilePath(const QString& title, const QString& id, const QString& syncID)
{
    // Without a project ID the file could not be told from another project's.
    if (id.trimmed().isEmpty())
        return {};
    // An old file of the same project is left to the caller, which moves
    // the project only once the new file is written.
    return TTeamManager::Instance().FileManager().MakeFilePath(TTeamManager::SafeFileTitle(title), id, syncID, false);
}

QString TTeamFileService::GetFileTitleName(const QString& fileName)
{
    return TEnterpriseFileManager::GetFileTitleName(fileName);
}

void TTeamFileService::ConvertToTeamFile(const QString& fileName)
{
    if (FConvert)
        FConvert(fileName);
}
