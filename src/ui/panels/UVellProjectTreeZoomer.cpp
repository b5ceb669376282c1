// The page thumbnail pop-up of the editing tree.
#include "ui/panels/UVellProjectTree.h"

#include "base/texts/UMessageFormat.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UPageZoomer.h"

#include <QMouseEvent>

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
    const int x = AppOption()->IsLeftPanelVisible ? treeTop.x() + width() + 6 : 6;
    const QRectF place(QPointF(x, treeTop.y()), QSizeF(FPageZoomer->size()));
    // A pop-up over the component a link starts from would hide it.
    if (!denyRect.isNull() && place.intersects(denyRect))
        return;
    FPageZoomer->SetIsTeamLayout(IsTeamProject());
    FPageZoomer->SetBitmap(thumb);
    FPageZoomer->SetTitle(page->Title());
    if (IsTeamProject()) {
        FPageZoomer->SetAuthor(MessageFormat(TVellMessageID::msgPageZoomerLastEditor, {QString::number(page->LastEditor())}));
        FPageZoomer->SetModifiedTime(page->ModifiedDate());
    }
    FPageZoomer->move(x, treeTop.y());
}

void TVellProjectTree::CloseZoomer()
{
    if (FPageZoomer)
        FPageZoomer->SetBitmap({});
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
