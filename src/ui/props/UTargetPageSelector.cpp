#include "ui/props/UTargetPageSelector.h"

#include "ui/controls/UPopupPlacement.h"
#include "base/core/Logger.h"
#include "base/options/UAppRuntimeOptions.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UVellSimpleProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"

#include <QTimer>
#include <QVBoxLayout>

#include <exception>

TTargetPageSelector::TTargetPageSelector(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("TargetPageSelector"));
    resize(PopupWidth, PopupHeight);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    FRectBackground = new QFrame(this);
    FRectBackground->setObjectName(QStringLiteral("Rect_background"));
    FRectBackground->setStyleSheet(QStringLiteral("#Rect_background { border: 1px solid #999999; }"));
    auto* inner = new QVBoxLayout(FRectBackground);
    inner->setContentsMargins(1, 1, 1, 1);
    fill->addWidget(FRectBackground);
}

void TTargetPageSelector::SetProjectManager(TProjectManager* manager)
{
    if (manager == FProjectManager)
        return;
    // The tree shows the old project's nodes: it must not outlive them.
    FreeTree();
    FProjectManager = manager;
}

TVellPage* TTargetPageSelector::FindPage(const QString& pageID) const
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    return document && !pageID.isEmpty() ? document->FindPageByID(pageID) : nullptr;
}

TVellPage* TTargetPageSelector::SelectedPage() const
{
    return FindPage(FSelectedPageID);
}

void TTargetPageSelector::Popup(const QWidget& opener, int width)
{
    resize(std::max(width, PopupWidth), PopupHeight);
    PopupPlacement::PlaceBeside(*this, opener, TPopupSide::Below);
    DoPopup();
    show();
}

void TTargetPageSelector::FreeTree()
{
    FIsLoaded = false;
    if (!FTree)
        return;
    // The tree may be inside its own click handler: free it on a later turn.
    FTree->hide();
    FTree->deleteLater();
    FTree = nullptr;
}

void TTargetPageSelector::DoPopup()
{
    FreeTree();
    FSelectedPageID.clear();
    if (!FProjectManager || !FProjectManager->Document())
        return;
    FTree = new TVellSimpleProjectTree(FRectBackground, FProjectManager);
    FRectBackground->layout()->addWidget(FTree);
    FTree->SetIsUserControlClick(true);
    FTree->SetIsAssociationManagerStatus(false);
    FTree->SetOnItemClick([this](TVellTreeViewItem* item) { ItemClicked(item); });
    // The timers belong to the tree: a popup closed in between cancels them.
    QTimer::singleShot(LoadDelayMs, FTree, [this] { LoadTree(); });
}

void TTargetPageSelector::LoadTree()
{
    try {
        FTree->LoadProject(true);
    } catch (const std::exception& error) {
        // An empty chooser is better than a failed popup.
        TLogger::GetInstance()->Error(QStringLiteral("Target page selector: ") + QString::fromUtf8(error.what()));
        FTree->ClearItems();
        return;
    }
    QTimer::singleShot(LoadDelayMs, FTree, [this] { OpenStartPage(); });
}

// The link's target when it has one; else the page chosen last in this run;
// else the page open in the project. A reference to a page that is gone
// falls through to the next one.
void TTargetPageSelector::OpenStartPage()
{
    TVellPage* page = FindPage(FCurrentPageID);
    if (!page)
        page = FindPage(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).toString());
    if (!page && FProjectManager->Display())
        page = FProjectManager->Display()->GetCurrentOpenPage();
    if (page)
        FTree->OpenPage(page);
    FIsLoaded = true;
}

void TTargetPageSelector::ItemClicked(TVellTreeViewItem* item)
{
    auto* page = item && item->ItemType() == TItemType::ItPage ? dynamic_cast<TVellPage*>(item->DataSource())
                                                                  : nullptr;
    if (!page)
        return;
    FTree->OpenPage(page);
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, page->ID());
    FSelectedPageID = page->ID();
    close();
    if (OnSelected)
        OnSelected();
}

void TTargetPageSelector::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    FreeTree();
    if (OnClosed)
        OnClosed();
}
