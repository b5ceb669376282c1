// The side panels around the editing area: hidden and shown from the status
// bar's side-bar button or by a double click on their splitter, their
// visibility and the left panel's width kept in the options; and the press
// on a component list, which makes it the only list with a selection.
#include "app/FormMain.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/UVellHints.h"
#include "app/UMainEventHook.h"
#include "ui/editor/UVellLinkDragManager.h"

#include <QListWidget>
#include <QSplitter>
#include <QToolBox>
#include <QToolButton>

#include <cmath>

namespace {

// The splitter's handles: 1 between the left panel and the work area, 2
// between the work area and the right panel.
constexpr int SplitterLeftHandle = 1;
constexpr int SplitterRightHandle = 2;

} // namespace

void TFrm_Main::ConnectSidePanels()
{
    Lay_MainSplitter->setHandleWidth(1);
    Lay_MainSplitter->setChildrenCollapsible(false);
    Lay_MainSplitter->setStyleSheet(QStringLiteral("QSplitter#Lay_MainSplitter::handle { background: #D0D0D0; }"));
    Lay_MainSplitter->setStretchFactor(0, 0);
    Lay_MainSplitter->setStretchFactor(1, 1);
    Lay_MainSplitter->setStretchFactor(2, 0);
    const int left = qMax(AppOption()->LeftPanelExpandWidth, LeftPanelMinWidth);
    Lay_MainSplitter->setSizes({left, qMax(1, width() - left - Lay_RightPanel->width()), Lay_RightPanel->width()});
    connect(Lay_MainSplitter, &QSplitter::splitterMoved, this, [this] { OnSplitterChange(); });
    // The libraries' height and the outline's share of the right panel are
    // kept as the user leaves them.
    connect(QXSplitter_Project, &QSplitter::splitterMoved, this,
            [this] { AppOption()->MainView()->ProjectSpliterPosition = Lay_Libs->height(); });
    connect(Splitter_Outline, &QSplitter::splitterMoved, this, [this] {
        TMainLayoutData& view = *AppOption()->MainView();
        if (Lay_Outline->height() != 0 && Lay_RightPanel->height() > 0)
            view.OutlinePanelHeightRadio = float(Lay_Outline->height()) / float(Lay_RightPanel->height());
        view.OutlinePanelUseDefaultHeight = false;
    });
    for (int handle : {SplitterLeftHandle, SplitterRightHandle}) {
        const bool isLeft = handle == SplitterLeftHandle;
        new TMainEventHook(*Lay_MainSplitter->handle(handle), QEvent::MouseButtonDblClick, [this, isLeft](QEvent&) {
            ToggleSidePanelBySplitter(isLeft);
            return true;
        });
    }
    UpdateLayExpandHint();
}

void TFrm_Main::CollapseLeftPanel(bool collapse)
{
    TAppOption& options = *AppOption();
    options.IsLeftPanelVisible = !collapse;
    if (collapse) {
        options.LeftPanelExpandWidth = Rect_LeftPanel->width();
        Rect_LeftPanel->hide();
    } else {
        const int width = qMax(options.LeftPanelExpandWidth, LeftPanelMinWidth);
        Rect_LeftPanel->show();
        QList<int> sizes = Lay_MainSplitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        sizes[0] = width;
        sizes[1] = qMax(1, total - width);
        Lay_MainSplitter->setSizes(sizes);
        Rect_LeftPanel->resize(width, Rect_LeftPanel->height());
    }
    Lay_MainSplitter->refresh();
    UpdateLayExpandHint();
    // A hidden project tree is no target for a dragged link.
    if (TVellLinkDragManager* links = LinkDragManager())
        links->SetProjectPanelVisible(!collapse);
}

void TFrm_Main::CollapseRightPanel(bool collapse)
{
    AppOption()->IsRightPanelVisible = !collapse;
    Lay_RightPanel->setVisible(!collapse);
    Lay_MainSplitter->refresh();
    UpdateLayExpandHint();
}

void TFrm_Main::StorePanelLayout()
{
    FPanelLayRec.LeftVisible = AppOption()->IsLeftPanelVisible;
    FPanelLayRec.RightVisible = AppOption()->IsRightPanelVisible;
}

// The panels the user chose to show count, also while the start page
// hides them.
void TFrm_Main::UpdateLayExpandHint()
{
    if (!Btn_LayExpand)
        return;
    const bool anyShown = AppOption()->IsLeftPanelVisible || AppOption()->IsRightPanelVisible;
    Btn_LayExpand->setProperty("tag", anyShown ? 1 : 0);
    Btn_LayExpand->setChecked(anyShown);
    GetHintManager().SetHint(Btn_LayExpand, MessageText(anyShown ? TVellMessageID::msgMainHideSidebar
                                                                 : TVellMessageID::msgMainShowSidebar));
}

void TFrm_Main::OnLayBtnMouseUp()
{
    const bool hide = Btn_LayExpand->property("tag").toInt() == 1;
    CollapseLeftPanel(hide);
    CollapseRightPanel(hide);
}

void TFrm_Main::ToggleSidePanelBySplitter(bool left)
{
    if (left)
        CollapseLeftPanel(AppOption()->IsLeftPanelVisible);
    else
        CollapseRightPanel(AppOption()->IsRightPanelVisible);
    StorePanelLayout();
}

void TFrm_Main::OnSplitterChange()
{
    if (Rect_LeftPanel->isVisible())
        AppOption()->LeftPanelExpandWidth = Rect_LeftPanel->width();
}

// ---- Component lists.

void TFrm_Main::ConnectLibraryLists()
{
    const QList<QListWidget*> lists = Pnl_Coms->findChildren<QListWidget*>();
    for (QListWidget* list : lists) {
        new TMainEventHook(*list->viewport(), QEvent::MouseButtonPress, [this, list](QEvent&) {
            LstLibraryComsMouseDown(list);
            return false;
        });
        new TMainEventHook(*list->viewport(), QEvent::MouseButtonRelease, [this, list](QEvent&) {
            LstLibraryComsMouseUp(list);
            return false;
        });
    }
    // A group opened in the drawer starts without a chosen component.
    if (auto* drawer = Pnl_Coms->findChild<QToolBox*>(QStringLiteral("VellComDrawer")))
        connect(drawer, &QToolBox::currentChanged, this, [lists] {
            for (QListWidget* list : lists)
                list->clearSelection();
        });
}

// The list marks itself pressed until the button comes up; a drag out of it
// reaches the canvas through the canvas's own drop handling.
void TFrm_Main::LstLibraryComsMouseDown(QListWidget* list)
{
    for (QListWidget* other : Pnl_Coms->findChildren<QListWidget*>())
        if (other != list)
            other->clearSelection();
    if (FPageWorker)
        list->setProperty("IsPressed", true);
}

void TFrm_Main::LstLibraryComsMouseUp(QListWidget* list)
{
    list->setProperty("IsPressed", false);
}
