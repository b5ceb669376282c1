/*
 * Points a component's links at pages and follows them. CreatePageWithLink asks for the settings
 * in a dialog, lets the project tree make or copy the page, and in a callback links the source to
 * it through SetComLinkTarget. SkipToLinkTargetPage either opens the target or tells the user and
 * clears the dead link. The worker and the project manager are fetched anew at each use, since
 * either may be null.
 */
#include "app/UMainLinkCommands.h"

#include "app/FormNewPageWithLink.h"
#include "app/UMainCanvasHost.h"
#include "app/UMainDialogHost.h"
#include "app/UMainDocumentHost.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/USysUtils.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellComLinkSources.h"
#include "model/document/UVellPage.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellProjectTree.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The component's links with one of them (-1: the first; a new one over the
// whole component when it has none) pointed at targetID.
QString LinksWithTarget(TVellComponent& com, int linkIndex, const QString& targetID, const QString& title)
{
    // The change is made on a parsed copy; the component keeps its links until the caller sets the
    // returned text.
    TVellLinks links;
    const QString current = com.LinkContent();
    if (!current.isEmpty())
        links.ImportFromXMLStr(current);
    if (links.Items.IsEmpty()) {
        links.AddNewLink(QString(), QRectF(0, 0, com.Width(), com.Height()));
        // The list now holds just the new link, so an index such as 3 would find nothing.
        linkIndex = 0;
    }
    // An index without a link ends in an empty text, which SetComLinkTarget takes as a refusal.
    TVellLink* link = links.Link(linkIndex < 0 ? 0 : linkIndex);
    if (!link)
        return {};
    link->ChangeTargetPageID(targetID);
    link->Title = title;
    return links.ToXmlStr();
}

} // namespace

TVellComponent* TMainLinkCommands::SingleSelectedCom() const
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    TVellGroup* group = worker && worker->CurrentPage() ? worker->ActiveGroup() : nullptr;
    return group && group->SelItems().size() == 1 ? group->SelItems().first() : nullptr;
}

bool TMainLinkCommands::SetComLinkTarget(TVellComponent& com, int linkIndex, const QString& targetID, const QString& title)
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    const QString xml = LinksWithTarget(com, linkIndex, targetID, title);
    // Each reason to refuse is checked before the first change, so a refused call leaves the
    // component as it was.
    if (xml.isEmpty() || !com.Links() || !worker || worker->IsEditLocked())
        return false;
    // The links change first; the step records them against the old ones.
    TUndoValueImpl before;
    before.SetPropName(QStringLiteral("LinkContent"));
    // Has to be read before SetLinkContent; afterwards it would be the new text and the undo step
    // would restore nothing.
    before.AddValue(com.LinkContent());
    com.SetLinkContent(xml);
    const bool done = worker->AssignComPropValue({&com}, QStringLiteral("LinkContent"), xml, &before);
    FDocument.UpdateCaption();
    return done;
}

TVellPage* TMainLinkCommands::CreatePageWithLink(const QString& sourceComID, int linkIndex)
{
    TProjectManager* manager = FDocument.ProjectManager();
    TVellPageWorker* worker = FCanvas.PageWorker();
    // The tree is what makes pages here, so without it the method ends before the dialog is shown.
    auto* tree = manager ? dynamic_cast<TVellProjectTree*>(manager->Display()) : nullptr;
    TVellComponent* com = worker && worker->RootGroup() ? worker->RootGroup()->GetComByID(sourceComID, true) : nullptr;
    if (!tree || !com || worker->IsEditLocked())
        return nullptr;
    const bool isIncludePage = dynamic_cast<IIncludePage*>(com) != nullptr;
    TAppOption& options = *AppOption();
    TFrm_CreateNewPageWithLink dialog(FDialogParent);
    dialog.Chk_Clone->setChecked(options.IsCreatePageWithLinkByClone);
    dialog.Edt_PageTitle->setText(options.CreatePageWithLinkTitle);
    dialog.Chk_CreateNewPageAfterSkip->setChecked(options.IsCreatePageAfterOpenPage);
    // An included page is a page of its own: a copy of the page that includes
    // it would include itself.
    dialog.SetShowClone(!isIncludePage);
    if (FDialogs.RunDialog(dialog) != mrOk)
        return nullptr;
    // Cancelling leaves the options alone, but a confirmed dialog is remembered even if its title
    // proves unusable below.
    options.IsCreatePageWithLinkByClone = dialog.GetIsClone();
    options.CreatePageWithLinkTitle = dialog.GetPageTitle();
    options.IsCreatePageAfterOpenPage = dialog.GetIsAfterOpenPage();
    // Dots go as well, so "Home v1.2" becomes "Home v12", while the options keep the title as
    // typed. A title of dots alone ends up empty and no page is made.
    const QString title = RemoveInvalidFileNameChars(dialog.GetPageTitle()).remove(QLatin1Char('.'));
    if (title.isEmpty())
        return nullptr;
    // Taken now and captured by value, so the link record names the source page even if the
    // current page changes later.
    const QString sourcePageID = worker->CurrentPage()->ID();
    const auto openType = dialog.GetIsAfterOpenPage() ? TCreateNewPageAfterOpenType::cnpOpenNewPage
                                                      : TCreateNewPageAfterOpenType::cnpNotOpenNewPage;
    // Runs before the new page is opened, while the source is on the canvas.
    auto linkToNewPage = [this, sourceComID, linkIndex, isIncludePage, sourcePageID, title](TVellPage* page) {
        page->SetTitle(title);
        TVellPageWorker* canvas = FCanvas.PageWorker();
        // Found again by its ID, so no component pointer is held while the page is being made.
        TVellComponent* source = canvas ? canvas->RootGroup()->GetComByID(sourceComID, true) : nullptr;
        if (!source)
            return;
        // An included page has its target in the first link, so a requested index of 2 still
        // changes link 0.
        SetComLinkTarget(*source, isIncludePage ? 0 : linkIndex, page->ID(), page->Title());
        if (isIncludePage)
            return;
        TProjectManager* project = FDocument.ProjectManager();
        TVellAbstractDocument* document = project ? project->Document() : nullptr;
        if (document) {
            // The record belongs to the new page and names the page and component that link to it.
            // Included pages return above and get none.
            TVellComLinkSource* record = document->LinkSources(page).CreateComLinkSource();
            record->SetSourcePageID(sourcePageID);
            record->SetComID(sourceComID);
        }
    };
    if (dialog.GetIsClone()) {
        // The copy is taken before the source's link changes: it keeps the
        // link as the page had it.
        TVellPage* copy = nullptr;
        // The callback captures locals by reference, so it has to run before CloneCurrentPage
        // returns. If it is not called, the result is null.
        tree->CloneCurrentPage([&copy, &linkToNewPage](TVellPage* page) {
            copy = page;
            linkToNewPage(page);
        }, openType, title);
        return copy;
    }
    return tree->CreateNewPage(TCreatePositionType::cpAfter, openType, linkToNewPage);
}

void TMainLinkCommands::SkipToLinkTargetPage(const QString& comID, const QString& targetPageID)
{
    TProjectManager* manager = FDocument.ProjectManager();
    TVellPageWorker* worker = FCanvas.PageWorker();
    TVellAbstractDocument* document = manager ? manager->Document() : nullptr;
    // An empty ID and an ID the document no longer knows both fall through to the dead-link part
    // below.
    if (document && !targetPageID.isEmpty() && document->FindPageByID(targetPageID)) {
        if (worker && worker->ActiveGroup())
            worker->ActiveGroup()->SelNone(true);
        if (IProjectDisplay* display = manager->Display())
            display->OpenPage(targetPageID);
        // Leaves even when there is no display to open the page: an existing page must not have
        // its link cleared.
        return;
    }
    // If the component is gone too, there is no link to clear and the user is told nothing.
    TVellComponent* com = worker && worker->RootGroup() ? worker->RootGroup()->GetComByID(comID, true) : nullptr;
    if (!com)
        return;
    TAlert::Ok(MessageText(TVellMessageID::msgPreviewPageNotExist));
    // Emptying a dead link is no step of the history.
    if (TVellAbstractDocument::EmptyDeadLink(worker->CurrentPage(), *com, targetPageID))
        com->Repaint();
}
