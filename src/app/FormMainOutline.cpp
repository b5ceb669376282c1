// The component outline at the bottom of the right panel: it follows the
// page worker's pages by itself once it is given the worker.
#include "app/FormMain.h"

#include "base/options/UPlotvaneOptions.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellOutlineView.h"

#include <QAction>
#include <QLayout>

void TFrm_Main::CreateOutlinePanel(QWidget* parent)
{
    // The outline brings its own title bar in place of the placeholder's.
    QLayout* column = parent->layout();
    if (QWidget* strip = parent->findChild<QWidget*>(QStringLiteral("Rect_OutlineTitle"), Qt::FindDirectChildrenOnly))
        strip->hide();
    while (column->count() > 0 && column->itemAt(column->count() - 1)->spacerItem())
        delete column->takeAt(column->count() - 1);
    FOutline = new TOutlineTreeView(parent);
    column->addWidget(FOutline);
    FOutline->SetExpandState(AppOption()->MainView()->OutlinePanelExpandState);
    FOutline->OnExpandChanged = [this](TLibsExpandState state) { ApplyOutlineExpandState(state); };
    TOutlineTreeView::TRowActions actions;
    actions.CopyAction = Act_Copy;
    actions.CopyImgAction = Act_CopyImage;
    actions.CutAction = Act_Cut;
    actions.PasteAction = Act_Paste;
    actions.DelAction = Action(QStringLiteral("Act_DeleteCom"));
    actions.LockAction = Action(QStringLiteral("Act_LockCom"));
    FOutline->BindAction(actions);
    // The padlock of a locked row unlocks through the window's command.
    FOutline->SetUnLockAction(Action(QStringLiteral("Act_UnLockCom")));
}

void TFrm_Main::AttachOutline()
{
    if (FOutline)
        FOutline->SetPageWorker(FPageWorker.get());
}
