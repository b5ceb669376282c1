// The side panels around the editing area: hidden and shown from the status
// bar's side-bar button or by a click on their splitter's grip, their
// visibility and the left panel's width kept in the options; and the press
// on a component list, which makes it the only list with a selection.
#include "app/FormMain.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/UVellDrawerGroup.h"
#include "ui/controls/UVellHints.h"
#include "app/UMainEventHook.h"
#include "app/UMainSideLayout.h"
#include "ui/editor/UVellLinkDragManager.h"

#include <QListWidget>
#include <QSplitter>
#include <QToolButton>

#include <cmath>

void TFrm_Main::ConnectSidePanels()
{
    Lay_MainPanels->OnChange = [this] { OnSplitterChange(); };
    Lay_MainPanels->OnFoldToggle = [this](bool left) { ToggleSidePanelBySplitter(left); };
    Lay_MainPanels->OnUnfold = [this](bool left) {
        left ? CollapseLeftPanel(false) : CollapseRightPanel(false);
        StorePanelLayout();
    };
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
        Lay_MainPanels->SetPanelWidth(*Rect_LeftPanel, qMax(options.LeftPanelExpandWidth, LeftPanelMinWidth));
        Rect_LeftPanel->show();
    }
    UpdateLayExpandHint();
    // A hidden project tree is no target for a dragged link.
    if (TVellLinkDragManager* links = LinkDragManager())
        links->SetProjectPanelVisible(!collapse);
}

void TFrm_Main::CollapseRightPanel(bool collapse)
{
    AppOption()->IsRightPanelVisible = !collapse;
    Lay_RightPanel->setVisible(!collapse);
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
    if (Lay_RightPanel->isVisible())
        AppOption()->RightPanelExpandWidth = Lay_RightPanel->width();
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
    if (auto* drawer = Pnl_Coms->findChild<TVellDrawerGroup*>(QStringLiteral("VellComDrawer")))
        connect(drawer, &TVellDrawerGroup::ItemOpened, this, [lists] {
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
