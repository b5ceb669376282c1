// What the user does to the outline's rows: showing and hiding, unlocking,
// opening groups, double clicks, reordering by dragging, the row menu and
// renaming. Every change goes through the page worker's or the group's own
// operation, which records it as one undo step.
#include "ui/panels/UVellOutlineView.h"
#include "ui/editor/UPageKeyEdits.h"

#include "base/core/SystemUtils.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellOutlineScrollBox.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace {

// Both the text the editor opens with and the one CommitName compares against come from here, so
// an untouched name is recognised as unchanged.
QString OutlineEditorText(const TVellComponent& com)
{
    return com.Caption().isEmpty() ? com.DisplayName() : com.Caption();
}

} // namespace

// ---------------------------------------------------------------- row parts

void TOutlineTreeView::ToggleVisible(TOutlineTreeItem* row)
{
    TVellComponent* com = row ? row->ComData() : nullptr;
    if (!com || !FPageWorker || ComFactory().IsInvisualInteractiveCom(com->TypeID()))
        return;
    // The new value is the opposite of the component's own present state; the row holds no copy of
    // it that could drift.
    FPageWorker->AssignComPropValue({com}, QStringLiteral("IsShow"), !com->IsShow(), nullptr, false);
    FScrollBox->viewport()->update();
}

void TOutlineTreeView::UnlockItem(TOutlineTreeItem* row)
{
    TVellComponent* com = row ? row->ComData() : nullptr;
    TVellGroup* active = ActiveGroup();
    // Only a locked direct child of the group being edited can be unlocked from its row.
    if (!com || !IsChildOfActiveGroup(com) || !com->Locked())
        return;
    active->UnLockCom(com, true);
}

void TOutlineTreeView::DoExpandedChanged(TOutlineTreeItem* row)
{
    ItemExpandeChange(row);
}

// Opening a row enters its group and closing it leaves the group; the row
// follows the group's editing state, never the other way round.
void TOutlineTreeView::ItemExpandeChange(TOutlineTreeItem* row)
{
    TVellGroup* group = row ? row->Group() : nullptr;
    if (!group || row->IsLeafItem() || !FPageWorker)
        return;
    // An open row whose group is being edited is closed by leaving the group. Only a row that is
    // open without its group being edited is collapsed directly.
    if (row->IsExpanded()) {
        if (group->IsEditing())
            ToggleGroupEdit(group);
        else
            row->SetExpanded(false);
    } else if (row->IsEditingParent()) {
        // The row is not expanded here: entering the group is only requested, and only for a row
        // whose parent level is the one being edited.
        FPageWorker->EditGroup(group, true, nullptr);
    }
}

// Despite the toggle in its name, it only ends editing. It leaves the given group when that is the
// active one, or leaves the active group when that is locked and a direct child of the given one.
// For a group further up the tree nothing happens.
void TOutlineTreeView::ToggleGroupEdit(TVellGroup* group)
{
    TVellGroup* active = ActiveGroup();
    if (!group || !active || !FPageWorker)
        return;
    if (group == active)
        FPageWorker->EndEditGroup(group, true, false);
    else if (active->ParentGroup() == group && active->Locked())
        FPageWorker->EndEditGroup(active, true, false);
}

void TOutlineTreeView::ItemDblClick(TOutlineTreeItem* row)
{
    TVellComponent* com = row ? row->ComData() : nullptr;
    if (!com || !FPageWorker)
        return;
    // Earlier clicks may have scheduled a rename through CountLongDblClick; unless it is dropped,
    // the name editor would open on top of what this double click does.
    Rtl::TScheduler::Instance().Cancel(FRenameCall);
    FRenameMaster = nullptr;
    row->SetClickState(0, 0);
    // A double click outside the level being edited leaves the active group, one level at a time
    // and never the root group. The clicked row itself is neither entered nor renamed.
    if (!row->IsEditingParent()) {
        if (TVellGroup* active = ActiveGroup(); active && active != FPageWorker->RootGroup())
            FPageWorker->EndEditGroup(active, true, false);
        return;
    }
    if (SelCount() == 1)
        com->DoDoubleClickAfterSelected(0, 0);
    TVellGroup* group = row->Group();
    const bool canEnter = group && group->EditMode() != TModeGroupEditMode::emReadonly;
    // A row that cannot be entered, being a leaf or having no group or a read-only one, offers
    // text input instead. A text component takes this branch even with several rows selected, when
    // nothing opens, so the group branch is not tried for it.
    if (row->IsLeafItem() || !canEnter) {
        auto* inputer = dynamic_cast<IComTextInputer*>(com);
        if (inputer && !inputer->IsTextInputIgnored()) {
            if (SelCount() == 1)
                FPageWorker->KeyEdits().ShowTextInputer();
        } else if (group) {
            ToggleGroupEdit(group);
        }
        return;
    }
    if (row->IsExpanded() && group->IsEditing())
        ToggleGroupEdit(group);
    else
        ItemExpandeChange(row);
}

// ---------------------------------------------------------------- dragging

bool TOutlineTreeView::CanDragItem(const TOutlineTreeItem* row) const
{
    return FAllowDrag && !FIsLocked && row && row->ComData() && !row->IsLocked() &&
           IsChildOfActiveGroup(row->ComData());
}

bool TOutlineTreeView::CanDropOn(const TOutlineTreeItem* dragged, const TOutlineTreeItem* target) const
{
    if (!dragged || !target || !target->ComData() || target->IsLocked())
        return false;
    // Rows can only be reordered among siblings: a drop never moves a component into another
    // group.
    return dragged->ParentNode() == target->ParentNode();
}

// Rows show the highest z-order first: the upper half of a row puts the
// component just above it, the lower half just below.
bool TOutlineTreeView::DropItem(TOutlineTreeItem* dragged, TOutlineTreeItem* target, bool upperHalf)
{
    // The marker is cleared before any check, so a refused drop does not leave it on screen.
    SetDropMarker(QPointF());
    if (!dragged || dragged == target || !CanDropOn(dragged, target))
        return false;
    TVellComponent* com = dragged->ComData();
    TVellGroup* group = com ? dynamic_cast<TVellGroup*>(com->ParentGroup()) : nullptr;
    if (!group || !group->IsEditing())
        return false;
    const int from = com->ZOrder();
    // The place is counted as if the dragged component had already been taken out, which shifts
    // those above it down by one. Moving from 1 onto a target at 3, the upper half gives 3 (the
    // target slides to 2) and the lower half gives 2. Moving from 3 onto a target at 1, the upper
    // half gives 2 and the lower half gives 1, pushing the target up to 2.
    int to = target->ComData()->ZOrder();
    if (from < to && !upperHalf)
        --to;
    else if (from >= to && upperHalf)
        ++to;
    // Dropping on the near half of a neighbour lands here: from 2 onto the lower half of 3 gives 2
    // again, and no undo step is made.
    if (to == from)
        return false;
    group->MoveComToZOrder(com, to);
    return true;
}

TOutlineTreeItem* TOutlineTreeView::DropTargetAt(const TOutlineTreeItem* dragged, const QPointF& contentPoint)
{
    if (TOutlineTreeItem* row = ItemByPoint(contentPoint))
        return row;
    const bool above = contentPoint.y() < 0;
    const bool below = contentPoint.y() >= ContentHeight();
    // Only direct children of the root row may be let go outside the rows; a row inside a group
    // needs a real row under the pointer.
    if (!dragged || dragged->ParentNode() != FRootItem.get() || (!above && !below))
        return nullptr;
    // Children keep ascending z-order: the last one shows at the top.
    const int count = FRootItem->Count();
    for (int i = 0; i < count; ++i) {
        // With five children, a point above the rows tries indexes 4, 3, 2 and so on, and one
        // below tries 0, 1, 2, until a row with a component is found.
        TOutlineTreeItem* row = FRootItem->ItemByIndex(above ? count - 1 - i : i);
        if (row && row->ComData())
            return row;
    }
    return nullptr;
}

void TOutlineTreeView::SelectOnly(TOutlineTreeItem* row)
{
    // A row that is already the sole selection is left alone, so starting a drag on it does not
    // clear and rebuild the selection.
    if (!row || (SelCount() == 1 && row->IsSelected()))
        return;
    UnselectRows();
    SelectItem(row, Qt::NoModifier);
}

// ---------------------------------------------------------------- row menu

void TOutlineTreeView::BuildMenu()
{
    // The order in which items are appended to FBoundItems is a contract with BindAction, which
    // pairs them by index: copy, copy as picture, cut, paste, delete, lock. Clone, forward,
    // backward and rename have handlers of their own and stay out of that list.
    FItemPopupMenu = new QMenu(this);
    FItemPopupMenu->setObjectName(QStringLiteral("ItemPopupMenu"));
    auto item = [this](const char* name, std::function<void()> handler) {
        QAction* action = FItemPopupMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, std::move(handler));
        return action;
    };
    // Copy, copy as picture, cut, paste, delete and lock are the canvas's
    // own actions, bound by the host; until then their items stay hidden.
    for (const char* name : {"MenuItemCopy", "MenuItemCopyImg", "MenuItemCut", "MenuItemPaste"})
        FBoundItems.append(item(name, {}));
    MenuItemClone = item("MenuItemClone", [this] { CloneSelection(); });
    FBoundItems.append(item("MenuItemDel", {}));
    FItemPopupMenu->addSeparator();
    MenuItemForward = item("MenuItemForward", [this] { MoveSelection(true); });
    MenuItemBackward = item("MenuItemBackward", [this] { MoveSelection(false); });
    FItemPopupMenu->addSeparator();
    Mn_Rename = item("Mn_Rename", [this] { StartEditSelectedName(); });
    FBoundItems.append(item("MenuItemLock", {}));
    for (QAction* bound : FBoundItems)
        bound->setVisible(false);
}

void TOutlineTreeView::BindAction(const TRowActions& actions)
{
    const QList<QAction*> sources = {actions.CopyAction, actions.CopyImgAction, actions.CutAction,
                                     actions.PasteAction, actions.DelAction,     actions.LockAction};
    // The sources list must have an entry for each bound item, in the order BuildMenu appended
    // them.
    for (int i = 0; i < FBoundItems.size(); ++i) {
        QAction* item = FBoundItems.at(i);
        QAction* source = sources.at(i);
        // BuildMenu connected these items to an empty handler, which must not be called; it goes
        // before the real action is attached.
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        item->setVisible(source);
        if (!source)
            continue;
        // The item mirrors the canvas action each time the menu opens.
        connect(FItemPopupMenu, &QMenu::aboutToShow, item, [item, source] {
            item->setText(source->text());
            item->setShortcut(source->shortcut());
            item->setEnabled(source->isEnabled());
        });
        // The source is the connection's context object, so Qt drops the connection when the
        // canvas action is destroyed.
        connect(item, &QAction::triggered, source, [source] { source->trigger(); });
    }
}

bool TOutlineTreeView::PopupMenuFor(TOutlineTreeItem* row, const QPoint& globalPoint, bool exec)
{
    TVellComponent* com = row ? row->ComData() : nullptr;
    TVellGroup* active = ActiveGroup();
    if (!com || !active || FIsLocked || row->IsLocked() || !row->IsEditingParent() || com == active ||
        !IsChildOfActiveGroup(com))
        return false;
    // The menu's commands work on the selection, so an unselected row is selected first. A row
    // already selected keeps the whole multiple selection.
    if (!row->IsSelected())
        SelectItem(row, Qt::NoModifier);
    // With exec false the checks and the selection still take place, but no menu is shown. popup()
    // returns at once, without waiting for a choice.
    if (exec)
        FItemPopupMenu->popup(globalPoint);
    return true;
}

void TOutlineTreeView::CloneSelection()
{
    // This and MoveSelection act on the active group's selected components, not on the outline's
    // row list, and do nothing when that selection is empty.
    if (TVellGroup* active = ActiveGroup(); active && !active->SelItems().isEmpty())
        active->CloneCom(QPointF(6, 6));
}

void TOutlineTreeView::MoveSelection(bool forward)
{
    if (TVellGroup* active = ActiveGroup(); active && !active->SelItems().isEmpty())
        active->ChangeComsZOrder(forward ? TComsZOrderMode::CzBringForward : TComsZOrderMode::CzBringBackward);
}

// ---------------------------------------------------------------- renaming

bool TOutlineTreeView::StartEditSelectedName()
{
    // With multiple selection on, a name can be edited only when exactly one row is selected; none
    // or several give false.
    TOutlineTreeItem* row = FIsMultiSelect ? (FMultiSelectedItems.size() == 1 ? FMultiSelectedItems.first() : nullptr)
                                           : FSelected;
    if (!row || !row->ComData())
        return false;
    ShowNameEditor(row);
    return true;
}

void TOutlineTreeView::CountLongDblClick(TOutlineTreeItem* row, bool counts)
{
    if (!counts) {
        row->SetClickState(0, 0);
        return;
    }
    const qint64 now = Rtl::TScheduler::Instance().NowMs();
    const qint64 elapsed = now - row->LongDblClickStart();
    const int count = row->ClickCount() + 1;
    // The second click counts when it comes more than 400 and less than 2000 ms after the first.
    // Any other click becomes the first of a new pair: with clicks at 0, 300 and 900 ms, the one
    // at 300 is too early and restarts the count, and the one at 900, 600 ms later, schedules the
    // rename.
    if (count % 2 == 0 && elapsed > 400 && elapsed < 2000) {
        row->SetClickState(0, 0);
        if (!row->IsLocked() && row->IsEditingParent() && SelCount() == 1)
            DelayShowNameEditor(row);
        return;
    }
    row->SetClickState(now, 1);
}

void TOutlineTreeView::DelayShowNameEditor(TOutlineTreeItem* row)
{
    Rtl::TScheduler::Instance().Cancel(FRenameCall);
    // The row is kept in a field rather than captured by the callback, so that clearing the field
    // before the delay ends makes the callback do nothing. Cancelling first leaves at most one
    // rename pending.
    FRenameMaster = row;
    FRenameCall = Rtl::TScheduler::Instance().CallLater(
        400,
        [this] {
            TOutlineTreeItem* master = FRenameMaster;
            FRenameMaster = nullptr;
            if (master)
                ShowNameEditor(master);
        },
        &FLife);
}

void TOutlineTreeView::ShowNameEditor(TOutlineTreeItem* row)
{
    TVellComponent* com = row ? row->ComData() : nullptr;
    if (!com)
        return;
    if (!FEdit) {
        FEdit = new QLineEdit(FScrollBox->viewport());
        FEdit->setObjectName(QStringLiteral("ItemEdit"));
        FEdit->hide();
        // Qt emits editingFinished on Return and also when the field loses focus, so clicking
        // elsewhere commits the name too.
        connect(FEdit, &QLineEdit::editingFinished, this, [this] { CommitName(); });
    }
    FEditCom = com;
    // The component may be deleted while the editor is open; CommitName checks this token before
    // it uses the pointer.
    FEditComLife = com->LifeToken();
    const qreal top = FScrollBox->verticalScrollBar()->value();
    const qreal left = FScrollBox->horizontalScrollBar()->value();
    // Rows are measured in content coordinates but the editor lives in the viewport, so the scroll
    // offsets are subtracted: a row at 240 with the view scrolled by 200 is edited at 40.
    FEdit->setGeometry(HighlightRectOf(*row).translated(-left, -top).toAlignedRect());
    FEdit->setText(OutlineEditorText(*com));
    FEdit->show();
    FEdit->selectAll();
    FIsEditing = true;
    const QPointer<QLineEdit> edit = FEdit;
    // Focus is given a little later, by which time the editor may be gone or hidden again; hence
    // the guarded pointer and the visibility check.
    CallByTimeOut(
        50,
        [edit] {
            if (edit && edit->isVisible())
                edit->setFocus();
        },
        &FLife);
}

void TOutlineTreeView::EndNameEdit()
{
    if (FEdit && FEdit->isVisible())
        CommitName();
}

// A name equal to what the editor showed changes nothing: an empty caption
// stays empty rather than taking the display name it showed.
void TOutlineTreeView::CommitName()
{
    if (!FIsEditing)
        return;
    // The flag is cleared before the editor is hidden, because hiding a focused field can emit
    // editingFinished again and re-enter this method.
    FIsEditing = false;
    // The component and the text are taken before HideEditor, which forgets the component.
    TVellComponent* com = FEditComLife.expired() ? nullptr : FEditCom;
    const QString text = FEdit->text();
    HideEditor();
    // With an empty caption and the display name "Button" shown, both leaving "Button" and
    // clearing the field change nothing. Clearing a caption that was set does assign the empty
    // text.
    if (!com || !FPageWorker || text == OutlineEditorText(*com) || text == com->Caption())
        return;
    FPageWorker->AssignComPropValue({com}, QStringLiteral("Caption"), text, nullptr, false);
}

// Closes the editor without saving. The state is reset before hiding, so an editingFinished caused
// by the hiding finds no edit to commit.
void TOutlineTreeView::HideEditor()
{
    FEditCom = nullptr;
    FEditComLife.reset();
    FIsEditing = false;
    if (FEdit)
        FEdit->hide();
}
