/*
 * Applies a page link dropped on a content panel to the viewport of the layer it shows. Apply
 * works on two link sets, the panel's and the viewport's, and brings both to the same target
 * through IncludableTitle, which decides whether a page may be included. It then refreshes the
 * layer and records the change as a pair of XML snapshots.
 */
#include "ui/editor/UContentPanelLink.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/TComponentCommandBase.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellLinksData.h"

namespace {

TVellLinks* PanelLinksOf(const TVellComponent& com)
{
    return dynamic_cast<TVellLinks*>(com.Links());
}

} // namespace

// An empty result covers an empty ID, no open document, an unknown page and the current page, so
// callers use it as the test for "not includable".
QString TContentPanelLink::IncludableTitle(TVellPageWorker& worker, const QString& pageID)
{
    TVellAbstractDocument* document = worker.CurrentProjectDocument();
    TVellPage* page = document && !pageID.isEmpty() ? document->FindPageByID(pageID) : nullptr;
    if (!page || (worker.CurrentPage() && page->ID() == worker.CurrentPage()->ID()))
        return QString();
    return page->Title();
}

bool TContentPanelLink::Apply(TVellPageWorker& worker, TVellContentPanel& panel, const QString& oldLinkContent)
{
    auto* layer = dynamic_cast<TVellScrollArea*>(panel.SelectedItem());
    TVellComponent* port = layer ? layer->ViewPort() : nullptr;
    TVellLinks* panelLinks = PanelLinksOf(panel);
    TVellLinks* portLinks = port ? PanelLinksOf(*port) : nullptr;
    TVellLink* dropped = panelLinks ? panelLinks->Link(0) : nullptr;
    if (!portLinks || !dropped)
        return false;
    // The step holds the panel as it was before the drop aimed its link.
    const QString newLinkContent = panel.LinkContent();
    // The old link goes in only while the "before" snapshot is taken. Without it, undo would
    // restore the panel with the new link.
    panel.SetLinkContent(oldLinkContent);
    const QString before = TComponentCommandBase::ComElementXml(panel);
    panel.SetLinkContent(newLinkContent);
    // Fetched again because the link content has been set twice since the pointer was read.
    dropped = panelLinks->Link(0);

    TVellLink* included = portLinks->Link(0);
    if (!included)
        included = &portLinks->AddNewLink(QString(), port->LocalRect());
    included->LinkType = TVellLinkType::ltIncludePage;
    included->IsApplyIncludePage = true;
    const QString title = IncludableTitle(worker, dropped->TargetPageID());
    if (!title.isEmpty()) {
        included->ChangeTargetPageID(dropped->TargetPageID());
        included->Title = title;
    } else {
        // A panel never includes the page it lies on: its link goes back to
        // what the layer shows.
        if (worker.CurrentPage() && included->TargetPageID() == worker.CurrentPage()->ID()) {
            included->ChangeTargetPageID(QString());
            included->Title.clear();
        }
        dropped->ChangeTargetPageID(included->TargetPageID());
        dropped->Title = included->Title;
    }
    panel.ShowLayerPage(IncludableTitle(worker, included->TargetPageID()));
    layer->ReloadIncludedPage();

    const QString after = TComponentCommandBase::ComElementXml(panel);
    // Dropping the page already included gives equal snapshots, so no empty undo step is recorded.
    if (after != before)
        worker.RecordEdit(ComponentChangeStep(&panel, before, after), TPageContentChangedType::CcComProperyChanged);
    return true;
}
