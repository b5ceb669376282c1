/*
 * Switches the library group between accounts: Load empties it before owner and folder change and
 * sets FEmail last, which then turns away a second Load for the same e-mail and lets BuildLibrary
 * reach the display.
 */
#include "model/userlibs/UVellUserLibManager.h"

#include "model/userlibs/UUserLibFormat.h"
#include "base/options/UPlotvaneOptions.h"

#include <QDir>

bool TVellUserLibManager::Load(const TUserLibOwner& owner, const QString& root)
{
    if (owner.Email.isEmpty() || owner.Email == FEmail)
        return false;
    FGroup.Clear();
    FGroup.SetOwner(owner);
    FGroup.SetPath(QDir(root).filePath(TUserLibFormat::GroupFolderName(owner.Email)));
    FGroup.Load();
    FEmail = owner.Email;
    return true;
}

void TVellUserLibManager::Clear()
{
    // The library open last belongs to the account leaving: the next one
    // starts at its own first library.
    AppOption()->UserLibOpenedIndex = 0;
    FGroup.Clear();
    FGroup.SetPath(QString());
    FGroup.SetOwner({});
    FEmail.clear();
}

void TVellUserLibManager::BuildLibrary(bool isRefreshDrawerInfo, const QString& showLibGuid)
{
    // With no account loaded the request is dropped and IsNeedBuildLibrary keeps its value, so a
    // rebuild still due is not forgotten.
    if (FEmail.isEmpty())
        return;
    IsNeedBuildLibrary = false;
    if (FDisplay)
        FDisplay->BuildLibrary(isRefreshDrawerInfo, showLibGuid);
}

void TVellUserLibManager::SetSearchFocus()
{
    if (FDisplay)
        FDisplay->SetSearchFocus();
}

TVellUserLibManager& GetUserLibManager()
{
    static TVellUserLibManager manager;
    return manager;
}
