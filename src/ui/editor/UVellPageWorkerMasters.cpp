// Editing a master instance in place: the user is warned before a master
// that other pages use is changed, and what was edited goes back into the
// master page when the editing ends. The page is read again then, so that
// its other instances show the change; other pages show it the next time
// they are read, since instances are built from their master.
#include "ui/editor/UVellPageWorker.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UPageSession.h"

#include <sstream>

namespace {

// At most this many other pages are named in the warning.
constexpr int ListedPages = 3;

bool IsMasterInstance(const TVellGroup& group)
{
    return group.TypeID() == QLatin1String("Master");
}

} // namespace

bool TVellPageWorker::ConfirmEditMaster(TVellGroup& group)
{
    TVellAbstractDocument* document = CurrentProjectDocument();
    if (!IsMasterInstance(group) || !document)
        return true;
    TVellMasterPage* master = document->FindMasterByID(group.MasterID());
    if (!master) {
        OfferToRecreateLostMaster(group);
        return true;
    }
    if (!AppOption()->IsPromptUpdateMaster)
        return true;
    QString text = MessageText(TVellMessageID::msgProjectUpdateMasterMessages);
    int others = 0;
    const QStringList users = master->ToPageReferenceArray();
    for (int i = 0; i < users.size(); ++i) {
        if (i == ListedPages) {
            text += QStringLiteral("\r\n...");
            break;
        }
        TVellPage* page = users.at(i) == FCurrentPage->ID() ? nullptr : document->FindPageByID(users.at(i));
        if (!page)
            continue;
        ++others;
        text += QStringLiteral("\r\n") + page->GetTreePath(QStringLiteral("/"));
    }
    if (others == 0)
        return true;
    bool promptAgain = true;
    const int answer = TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                                           text, promptAgain, QString(), QString(),
                                           MessageText(TVellMessageID::msgProjectUpdateMasterPrompt));
    if (answer == mrCancel)
        return false;
    AppOption()->IsPromptUpdateMaster = promptAgain;
    return true;
}

// An instance whose master page is gone (removed, or the page came from
// another project) still shows its own copy; once the user agrees, a new
// master page is made from that copy and the instance points at it. Only
// here, never while a page is read, since reading must not change the
// project.
bool TVellPageWorker::OfferToRecreateLostMaster(TVellGroup& group)
{
    TVellAbstractDocument* document = CurrentProjectDocument();
    if (!IsMasterInstance(group) || !document || IsEditLocked() || document->FindMasterByID(group.MasterID()))
        return false;
    if (TAlert::YesNo(MessageText(TVellMessageID::msgMasterLostRecreatePrompt)) != mrYes)
        return false;
    TVellMasterPage* master = document->AddMaster(QString());
    if (!master)
        return false;
    const QString oldID = group.MasterID();
    // The new master and the instance now pointing at it: neither is a
    // step any history takes back.
    try {
        group.SetMasterID(master->ID());
        document->StoreMasterContent(master, TVellGroup::ElementText(&group), false);
        master->SetThumb(group.MakeScreenshot(1));
    } catch (...) {
        group.SetMasterID(oldID);
        throw;
    }
    NoteUnrecordedChange();
    ContentChanged(TPageContentChangedType::CcContentPropChanged);
    return true;
}

// The master page takes the instance's content and picture, and every page
// that shows it is marked for saving.
bool TVellPageWorker::WriteBackMaster(TVellGroup& group)
{
    TVellAbstractDocument* document = CurrentProjectDocument();
    if (!IsMasterInstance(group) || !document || FDissolvingMaster ||
        FWorkerStatus == TPageWorkerStatus::WsClearingPage || FWorkerStatus == TPageWorkerStatus::WsDestroy ||
        FWorkerStatus == TPageWorkerStatus::WsLoadingPage)
        return false;
    TVellMasterPage* master = document->FindMasterByID(group.MasterID());
    if (!master || !document->StoreMasterContent(master, TVellGroup::ElementText(&group), true))
        return false;
    master->SetThumb(group.MakeScreenshot(1));
    return true;
}

// Instances are built from their master as the page is read: reading it
// again is what brings the other instances on this page up to date.
void TVellPageWorker::ShowWrittenMaster(const TVellPage* page, const QString& instanceID)
{
    // Another page shown meanwhile is read with the master as it is now;
    // a group entered meanwhile stays entered, and this page is brought up
    // to date when it is next read.
    if (!FCurrentPage || FCurrentPage != page || FWorkerStatus != TPageWorkerStatus::WsNormal ||
        FSelection.IsInsideGroup())
        return;
    FSession->SavePageComsData(false);
    if (!FSession->Reload())
        return;
    TVellComponent* instance = FRootGroup->GetComByID(instanceID, true);
    auto* group = AsVellGroup(instance);
    if (!group || !IsMasterInstance(*group) || !FRootGroup->Items().contains(instance))
        return;
    FRootGroup->SelOneItem(instance);
    UpdateSelection();
}

void TVellPageWorker::CacheAllMasterChildItems(const QList<TVellComponent*>& items)
{
    if (FWorkerStatus == TPageWorkerStatus::WsLoadingPage)
        FAllMasterChildItems.append(items);
}

// ---- What master instances read of their masters.

bool TVellPageWorker::FindMasterInfo(const QString& masterID, TVellMasterInfo& info)
{
    TVellAbstractDocument* document = CurrentProjectDocument();
    TVellMasterPage* master = document ? document->FindMasterByID(masterID) : nullptr;
    TVellMasterDocument* content = master ? master->MasterDocument() : nullptr;
    const pugi::xml_node element = content ? content->MasterCtrlData() : pugi::xml_node();
    if (!element)
        return false;
    info.Title = master->Title();
    info.Width = element.attribute("w").as_int(0);
    info.Height = element.attribute("h").as_int(0);
    return true;
}
