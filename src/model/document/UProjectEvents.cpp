/*
 * Delivers project events to the registered listeners in the order they joined. A page-change
 * request goes to each of them, while the other events pass a dynamic_cast and reach just the
 * listeners that take IProjectEvents. Before a page event goes out, the master panel or the
 * document's references are updated, so listeners meet a document already in step. The list is a
 * plain vector of unowned pointers without a lock, so registration and delivery belong on one
 * thread.
 */
#include "model/document/UProjectEvents.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"

#include <QFileInfo>

#include <algorithm>

TProjectEventAdapter::TProjectEventAdapter(IProjectEventHost* projectManager) : FProjectManager(projectManager) {}

void TProjectEventAdapter::RegisterEvents(IProjectSimpleEvents* events)
{
    // Called during a delivery, this drops the listeners not yet reached from the running event,
    // and the new one first hears the next event.
    FProjectEvent.clear();
    AddEvents(events);
}

void TProjectEventAdapter::AddEvents(IProjectSimpleEvents* events)
{
    // A second registration is ignored, so a listener is told once per event and one RemoveEvents
    // is enough.
    if (events && !IsListening(events))
        FProjectEvent.push_back(events);
}

void TProjectEventAdapter::RemoveEvents(IProjectSimpleEvents* events)
{
    std::erase(FProjectEvent, events);
}

bool TProjectEventAdapter::IsListening(IProjectSimpleEvents* events) const
{
    return std::find(FProjectEvent.begin(), FProjectEvent.end(), events) != FProjectEvent.end();
}

// A listener may join or leave while it is being told; the snapshot keeps the
// walk valid, and the check skips whoever left since it was taken.
template <class TCall>
void TProjectEventAdapter::ForEachSimple(TCall call)
{
    const std::vector<IProjectSimpleEvents*> snapshot = FProjectEvent;
    for (IProjectSimpleEvents* events : snapshot) {
        // The check looks at the current list, so a listener that left and joined again during the
        // same event is still called.
        if (IsListening(events))
            call(events);
    }
}

template <class TCall>
void TProjectEventAdapter::ForEachFull(TCall call)
{
    // Going through ForEachSimple gives these events the same rules for joining and leaving during
    // delivery.
    ForEachSimple([&](IProjectSimpleEvents* events) {
        if (auto* full = dynamic_cast<IProjectEvents*>(events))
            call(full);
    });
}

void TProjectEventAdapter::DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode)
{
    if (FProjectEvent.empty())
        return;
    // The display may have no open page either, so listeners must accept null here.
    if (!page && FProjectManager) {
        if (IProjectDisplay* display = FProjectManager->Display())
            page = display->GetCurrentOpenPage();
    }
    ForEachSimple([&](IProjectSimpleEvents* events) { events->DoProjectPageChangeEvent(page, mode); });
}

bool TProjectEventAdapter::DoProjectBeforeSaveAs(const QString& fileName)
{
    bool anyAsked = false;
    bool allowed = true;
    // Each full listener is asked, even after a refusal. With answers false and then true, allowed
    // stays false; with no full listener, anyAsked stays false and the result is false too.
    ForEachFull([&](IProjectEvents* events) {
        anyAsked = true;
        if (!events->DoProjectBeforeSaveAs(fileName))
            allowed = false;
    });
    return anyAsked && allowed;
}

void TProjectEventAdapter::DoProjectAfterSaveAs(const QString& oldFileName)
{
    ForEachFull([&](IProjectEvents* events) { events->DoProjectAfterSaveAs(oldFileName); });
}

void TProjectEventAdapter::DoProjectMasterMouseEvent(QObject* sender, TMasterMouseEvent mouseEvent)
{
    ForEachFull([&](IProjectEvents* events) { events->DoProjectMasterMouseEvent(sender, mouseEvent); });
}

void TProjectEventAdapter::DoProjectCreateMasterEvent(TVellMasterPage* masterPage)
{
    if (!masterPage)
        return;
    ForEachFull([&](IProjectEvents* events) { events->DoProjectCreateMasterEvent(masterPage); });
}

void TProjectEventAdapter::DoProjectPageEvent(TVellAbstractNode* node, TVellPageEvent pageEvent)
{
    if (!node)
        return;
    // A master changes no page references here, it just has the panel rebuilt. Without a panel the
    // listeners are still told.
    if (dynamic_cast<TVellMasterPage*>(node)) {
        if (IMasterDisplay* masters = FProjectManager ? FProjectManager->Masters() : nullptr)
            masters->RefreshMasters();
    } else {
        UpdateDocumentReferences(node, pageEvent);
    }
    ForEachFull([&](IProjectEvents* events) { events->DoProjectPageEvent(node, pageEvent); });
}

// Master instances and links on other pages name pages by ID; they must not
// outlive the page they name, nor miss a page that just arrived.
void TProjectEventAdapter::UpdateDocumentReferences(TVellAbstractNode* node, TVellPageEvent pageEvent)
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // Links can lead to either kind of page, master references belong to normal pages. A folder
    // matches neither cast, so pages below it need events of their own.
    auto* page = dynamic_cast<TVellAbstractPage*>(node);
    auto* normalPage = dynamic_cast<TVellPage*>(node);
    switch (pageEvent) {
    case TVellPageEvent::evtAddPage:
        if (normalPage)
            document->RefreshMasterReferenceInPage(normalPage);
        break;
    case TVellPageEvent::evtRemovePage:
        if (normalPage)
            document->RemoveMasterReferenceByRemovePageID(node->ID());
        if (page)
            document->CleanLinkPageReferenceWhenRemovePage(page);
        break;
    // Links to a trashed page are cleaned, but its master references stay until evtRemovePage.
    case TVellPageEvent::evtMoveToTrash:
        if (page)
            document->CleanLinkPageReferenceWhenRemovePage(page);
        break;
    }
}

void TProjectEventAdapter::DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType storageType)
{
    ForEachFull([&](IProjectEvents* events) { events->DoProjectSaveEvent(saveEvent, storageType); });
}

void TProjectEventAdapter::DoProjectBuildPageThumbEvent()
{
    ForEachFull([](IProjectEvents* events) { events->DoProjectBuildPageThumbEvent(); });
}

void TProjectEventAdapter::DoProjectModifiedChangeEvent()
{
    ForEachFull([](IProjectEvents* events) { events->DoProjectModifiedChangeEvent(); });
}

void TProjectEventAdapter::DoProjectCloseEvent()
{
    ForEachFull([](IProjectEvents* events) { events->DoProjectCloseEvent(); });
}

void TProjectEventAdapter::DoProjectReloadEvent(TProjectReloadEvent reloadEvent)
{
    ForEachFull([&](IProjectEvents* events) { events->DoProjectReloadEvent(reloadEvent); });
}

void TProjectEventAdapter::DoProjectClearCurrentPageEvent()
{
    ForEachFull([](IProjectEvents* events) { events->DoProjectClearCurrentPageEvent(); });
}

void TProjectEventAdapter::DoProjectCreateImagePageEvent(TVellAbstractPage* page, const QString& fileName)
{
    // The disk is checked at the moment of the event; an empty name counts as a missing file.
    if (!page || !QFileInfo::exists(fileName))
        return;
    ForEachFull([&](IProjectEvents* events) { events->DoProjectCreateImagePageEvent(page, fileName); });
}

void TProjectEventAdapter::DoPageSelectedChange(const TVellNodeList& pages)
{
    ForEachFull([&](IProjectEvents* events) { events->DoPageSelectedChange(pages); });
}
