// The page thumbnail pop-up of the editing tree.
#include "ui/panels/UVellProjectTree.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UPageZoomer.h"

#include <QMouseEvent>

namespace {

// The whole text must be a number: "12" gives 12, "12a" gives 0.
int MemberNumber(const QString& id)
{
    bool ok = false;
    const int number = id.toInt(&ok);
    return ok ? number : 0;
}

// Who changed the page last, as the members know each other: the user's
// own nick name, else the name the team gave that member. A member the
// list does not hold yet (it is fetched when the project opens) is
// "unknown", never a bare number.
QString LastEditorName(const TVellPage& page, TProjectManager* manager)
{
    const TVellNodeUser& user = TVellNodeEnvironment::CurrentUser();
    if (!user.ID.isEmpty() && page.LastEditor() == MemberNumber(user.ID))
        return user.NickName;
    TVellDocument* document = manager ? manager->VellDocument() : nullptr;
    if (document && document->EnterpriseParams().HasMember(page.LastEditor()))
        return document->EnterpriseParams().GetAuthorName(page.LastEditor());
    return MessageText(TVellMessageID::msgPageZoomerUnknownEditor);
}

} // namespace

// The pop-up is created on first use and afterwards only moved to the new parent; it ends up
// hidden either way.
void TVellProjectTree::SetPageZoomerParent(QWidget* parent)
{
    if (!FPageZoomer)
        FPageZoomer = new TPageZoomer(parent);
    else
        FPageZoomer->setParent(parent);
    FPageZoomer->hide();
}

void TVellProjectTree::DisplayThumbInZoomer(TVellAbstractNode* node, const QRectF& denyRect)
{
    if (!AppOption()->Project()->IsShowPageThumb)
        return;
    // A null node or one that is not a page gives a null image, and so takes the same way out as a
    // page without a thumbnail.
    auto* page = dynamic_cast<TVellPage*>(node);
    const QImage thumb = page ? TPageZoomer::PageThumb(*page) : QImage();
    if (thumb.isNull()) {
        CloseZoomer();
        return;
    }
    if (!FPageZoomer)
        SetPageZoomerParent(window());
    QWidget* form = FPageZoomer->parentWidget();
    const QPoint treeTop = mapTo(form, QPoint(0, 0));
    // x counts in the coordinates of the pop-up's parent: a tree at 0 that is 240 wide puts it at
    // 246, and with the left panel hidden it stands at 6.
    const int x = AppOption()->IsLeftPanelVisible ? treeTop.x() + width() + 6 : 6;
    // denyRect has to be in the parent's coordinates too, or the overlap test below means nothing.
    // Mouse moves pass a null rectangle, which skips the test.
    const QRectF place(QPointF(x, treeTop.y()), QSizeF(FPageZoomer->size()));
    // A pop-up over the component a link starts from would hide it.
    if (!denyRect.isNull() && place.intersects(denyRect))
        return;
    // The page is remembered by ID, not by pointer, so that FollowZoomerPage can look it up again
    // after the page may have been removed.
    FZoomerPageID = page->ID();
    FPageZoomer->SetIsTeamLayout(IsTeamProject());
    FPageZoomer->SetBitmap(thumb);
    FPageZoomer->SetTitle(page->Title());
    if (IsTeamProject()) {
        FPageZoomer->SetAuthor(MessageFormat(TVellMessageID::msgPageZoomerLastEditor, {LastEditorName(*page, ProjectManager())}));
        FPageZoomer->SetModifiedTime(page->ModifiedDate());
    }
    FPageZoomer->move(x, treeTop.y());
}

void TVellProjectTree::CloseZoomer()
{
    // With the ID empty, FollowZoomerPage returns at its first test.
    FZoomerPageID.clear();
    if (FPageZoomer)
        FPageZoomer->SetBitmap({});
}

// Brings an open pop-up in line with its page after a change: it closes when the page has left the
// document or has no item in the tree, and takes over a new title. The thumbnail itself is not
// drawn again here.
void TVellProjectTree::FollowZoomerPage()
{
    if (FZoomerPageID.isEmpty() || !FPageZoomer || !FPageZoomer->isVisible())
        return;
    TVellDocument* document = ProjectManager() ? ProjectManager()->VellDocument() : nullptr;
    TVellPage* page = document ? document->FindPageByID(FZoomerPageID) : nullptr;
    if (!page || !FindTreeViewItem(page)) {
        CloseZoomer();
        return;
    }
    if (FPageZoomer->Title() != page->Title())
        FPageZoomer->SetTitle(page->Title());
}

void TVellProjectTree::mouseMoveEvent(QMouseEvent* event)
{
    TVellSimpleProjectTree::mouseMoveEvent(event);
    TVellTreeViewItem* item = ItemAtPoint(event->position().toPoint());
    if (item && item->ItemType() == TItemType::ItPage)
        DisplayThumbInZoomer(item->DataSource(), {});
    else
        CloseZoomer();
}

void TVellProjectTree::leaveEvent(QEvent* event)
{
    TVellSimpleProjectTree::leaveEvent(event);
    CloseZoomer();
}
