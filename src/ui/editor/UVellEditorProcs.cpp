#include "ui/editor/UVellEditorProcs.h"

#include "base/options/UAppFolders.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "model/interactions/UVellLinksData.h"

#include <QDir>

#include <cmath>

namespace {

const int DemoPageLimit = 40;

void EmptyLinkAt(IVellComLinks& links, int index)
{
    // Emptying by target clears every link to that page, which is what a
    // dangling link asks for anyway.
    links.EmptyLink(links.TargetPageID(index));
}

// The components of the group, at any depth, with a link to the page.
void FindLinksTo(TVellGroup& group, const QString& pageID, QList<TVellComponent*>& found)
{
    for (TVellComponent* com : group.Items()) {
        // Links not made yet lead nowhere; making them here would make them
        // for every component of the project.
        if (com->IsSupportSetAsSource() && com->HasLinks()) {
            const IVellComLinks& links = *com->Links();
            for (int i = 0; i < links.Count(); ++i)
                if (links.TargetPageID(i) == pageID) {
                    found.append(com);
                    break;
                }
        }
        if (auto* child = dynamic_cast<TVellGroup*>(com))
            FindLinksTo(*child, pageID, found);
    }
}

} // namespace

void UpdateComLinkSources(TProjectManager* manager, TVellAbstractPage* page, TVellComponent* com, bool add)
{
    UpdateComLinkSources(manager ? manager->Document() : nullptr, page, com, add);
}

void UpdateComLinkSources(TVellAbstractDocument* document, TVellAbstractPage* page, TVellComponent* com, bool add)
{
    // Links not made yet lead nowhere: every component a page loads passes
    // here, and most never get a link.
    IVellComLinks* links = com && com->HasLinks() ? com->Links() : nullptr;
    if (!document || !links || !page)
        return;
    for (int i = 0; i < links->Count(); ++i) {
        const QString target = links->TargetPageID(i);
        if (target.isEmpty() || target == BackCommandPageID)
            continue;
        TVellPage* targetPage = document->FindPageByID(target);
        if (!targetPage) {
            EmptyLinkAt(*links, i);
            continue;
        }
        const TVellLinkSourceQueryParameter query{page->ID(), com->ID()};
        TVellComLinkSources& sources = document->LinkSources(targetPage);
        if (add) {
            TVellComLinkSource* source = sources.GetComLinkSource(query);
            source->SetSourcePageID(page->ID());
            source->SetComID(com->ID());
        } else if (TVellComLinkSource* source = sources.FindComLinkSource(query)) {
            sources.RemoveComLinkSource(source);
        }
    }
}

bool ClearLinksToPage(TVellPageWorker* worker, const QString& pageID)
{
    if (!worker || !worker->CurrentPage() || worker->CurrentPage()->ID() == pageID || pageID.isEmpty())
        return false;
    // A page the user may not edit keeps its links as they are.
    if (worker->IsEditLocked())
        return false;
    QList<TVellComponent*> coms;
    FindLinksTo(*worker->RootGroup(), pageID, coms);
    if (coms.isEmpty())
        return false;
    // The links are emptied here and recorded by the worker against their
    // old text, as one step, as the link editor's edits are.
    TUndoValueImpl before;
    before.SetPropName(QStringLiteral("LinkContent"));
    for (TVellComponent* com : coms) {
        before.AddValue(com->GetComponentPropValue(QStringLiteral("LinkContent")));
        com->Links()->EmptyLink(pageID);
    }
    if (worker->AssignComPropValue(coms, QStringLiteral("LinkContent"), QVariant(), &before, true))
        return true;
    // Refused after all: the links stay as they were.
    for (int i = 0; i < coms.size(); ++i)
        coms.at(i)->SetComponentPropValue(QStringLiteral("LinkContent"), before.GetValues().at(i));
    return false;
}

bool IsDemoProject(TProjectManager* manager)
{
    return manager && IsDemoProject(manager->Document(), manager->FileName());
}

bool IsDemoProject(TVellAbstractDocument* document, const QString& fileName)
{
    if (!document)
        return false;
    static const QStringList ids{QStringLiteral("4BB2B3FF-785D-4E7B-ABF9-4B71E218CB1C"),
                                 QStringLiteral("ACBDE9CD-74B0-4614-AAAD-39065A04EE17")};
    if (!ids.contains(document->ProjectParam().ID, Qt::CaseInsensitive))
        return false;
    // Inside the demo folder itself, not in a folder whose name merely starts
    // the same way.
    const QString folder = QDir::cleanPath(GetDemoFolder()) + QLatin1Char('/');
    if (!QDir::cleanPath(fileName).startsWith(folder))
        return false;
    return document->GetAllPageCount() <= DemoPageLimit;
}

void UpdateComAvailableArea(TVellPageWorker& worker, TVellPageWorkScrollArea& area)
{
    QRectF shown;
    if (worker.GetScaleValue() < 1 && worker.Status() != TPageWorkerStatus::WsPreview && worker.CurrentPage()) {
        // The host's pixels are the zoomed ones already.
        const QRectF onHost = worker.Content()->LocalToAbsolute(worker.ComsAvailableArea());
        shown = QRectF(area.HostToArea(onHost.topLeft()), onHost.size());
    }
    area.SetComAvailableArea(shown);
}
