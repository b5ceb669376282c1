/*
 * Shows a second tree of the project in a dialog and returns the ID of the node picked as target.
 * The constructor's order matters: the tree is filled before the clipboard IDs and the preselected
 * node are looked up in it, and the OK button is set last, from the result. After that each click
 * or key in the tree calls UpdateOkButton, and done() checks the target once more before
 * AcceptTarget records it.
 */
#include "ui/panels/FormProjectPaste.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UTreeIcons.h"
#include "ui/panels/UVellProjectTree.h"

#include <QPushButton>
#include <QVBoxLayout>

// The target tree tells the dialog of every click and of every key that
// moves the choice, so OK follows it.
class TFrmProjectPaste::TTargetTree : public TVellTreeView {
public:
    TTargetTree(QWidget* parent, TFrmProjectPaste& dialog) : TVellTreeView(parent), FDialog(dialog) {}

protected:
    // The item is ignored, because IsTargetValid reads the selection from the tree itself.
    void ItemClick(TVellTreeViewItem*) override { FDialog.UpdateOkButton(); }
    void UserSelectionChanged() override { FDialog.UpdateOkButton(); }

private:
    TFrmProjectPaste& FDialog;
};

TFrmProjectPaste::TFrmProjectPaste(QWidget* owner, TClipboardType clipboardType, TVellProjectTree& tree)
    : TFrm_Dialog(owner), FProjectTree(tree), FProjectManager(tree.ProjectManager()), FClipboardType(clipboardType)
{
    setObjectName(QStringLiteral("FrmProjectPaste"));
    BuildTargetTree();
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(500, 650);
    FillTargetTree();
    CollectClipboardItems();
    PreselectTarget();
    UpdateOkButton();
}

void TFrmProjectPaste::LoadLanguageTexts()
{
    // The title alone tells copying from moving; the choice of target follows the same rules for
    // both. Other clipboard types leave the title empty.
    switch (FClipboardType) {
    case TClipboardType::CtCopyBranch:
        SetTitle(MessageText(TVellMessageID::msgProjectCopyTo));
        break;
    case TClipboardType::CtCut:
        SetTitle(MessageText(TVellMessageID::msgProjectMoveTo));
        break;
    default:
        SetTitle(QString());
        break;
    }
}

void TFrmProjectPaste::BuildTargetTree()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(56, 66, 56, 120);
    FTreeView = new TTargetTree(ClientArea(), *this);
    FTreeView->setObjectName(QStringLiteral("TreeView_Target"));
    FTreeView->SetMultiSelectMode(false);
    FTreeView->SetIsDragAllowed(false);
    // The tree serves only for choosing here, so dragging and renaming by a repeated click are
    // both turned off.
    FTreeView->SetIsUseRepeatClickRename(false);
    RegisterTreeIcons(*FTreeView);
    column->addWidget(FTreeView);
}

// Every node that is not deleted, hidden ones included.
void TFrmProjectPaste::FillTargetTree()
{
    FTreeView->ClearItems();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    TVellTreeViewItem* root = AddTargetItem(document->MainModule(), nullptr);
    // AddTargetItem leaves every item collapsed, so the root is opened afterwards to show the
    // first level.
    root->setExpanded(true);
}

TVellTreeViewItem* TFrmProjectPaste::AddTargetItem(TVellAbstractNode* node, TVellTreeViewItem* parent)
{
    // Works depth first: the item is hung into the tree before its children are added under it. A
    // deleted child is skipped together with everything below it.
    auto* item = new TVellTreeViewItem(FTreeView);
    item->SetDataSource(node);
    item->SetIsModified(false);
    if (parent)
        parent->AddItem(item);
    else
        FTreeView->AddRootItem(item);
    for (TVellAbstractNode* child : node->NodeItems()) {
        if (!child->IsDeleted())
            AddTargetItem(child, item);
    }
    item->setExpanded(false);
    item->CalcShowText();
    return item;
}

void TFrmProjectPaste::PreselectTarget()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // The last target used is tried first. FindNodeByID is asked for it, then the module's own ID
    // is compared, so that the root can be preselected too. If neither matches, for instance
    // because that page has gone, the page now open in the project tree is taken.
    const QString lastID = AppOption()->Project()->LastMoveToPageID;
    TVellAbstractNode* node = lastID.isEmpty() ? nullptr : document->MainModule()->FindNodeByID(lastID);
    if (!node && !lastID.isEmpty() && document->MainModule()->ID() == lastID)
        node = document->MainModule();
    if (!node)
        node = FProjectTree.GetCurrentOpenPage();
    if (TVellTreeViewItem* item = node ? FTreeView->FindTreeViewItem(node) : nullptr) {
        // Items start collapsed, so each ancestor is opened to bring the preselected one into
        // view.
        for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
            above->setExpanded(true);
        FTreeView->SetSelected(item);
        FTreeView->scrollToItem(item);
    }
}

void TFrmProjectPaste::CollectClipboardItems()
{
    FClipboardList.clear();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // The IDs are turned into items of this dialog's own tree, which IsTargetValid can compare
    // with directly. An ID without an item here is left out.
    for (const QString& id : FProjectTree.GetClipboardItemIds()) {
        TVellAbstractNode* node = document->MainModule()->FindNodeByID(id);
        if (TVellTreeViewItem* item = node ? FTreeView->FindTreeViewItem(node) : nullptr)
            FClipboardList << item;
    }
}

bool TFrmProjectPaste::IsTargetValid() const
{
    TVellTreeViewItem* target = FTreeView->Selected();
    if (!target || !target->DataSource())
        return false;
    // Walks from the target up to the root, so the target is refused if it or any ancestor is on
    // the clipboard. With A > B > C and A on the clipboard, picking C passes C and B and stops at
    // A; with C on the clipboard, B is still allowed.
    for (QTreeWidgetItem* item = target; item; item = item->parent()) {
        if (FClipboardList.contains(static_cast<TVellTreeViewItem*>(item)))
            return false;
    }
    return target->DataSource()->IsLockedEditor();
}

void TFrmProjectPaste::UpdateOkButton()
{
    // The button may not exist yet when the tree reports a selection while the dialog is being
    // built.
    if (ButtonOK())
        ButtonOK()->setEnabled(IsTargetValid());
}

void TFrmProjectPaste::AcceptTarget()
{
    TVellTreeViewItem* target = FTreeView->Selected();
    // An empty ID leaves the remembered target as it was. A recorded one is shared by copy and
    // move and becomes the preselection the next time.
    FID = target && target->DataSource() ? target->DataSource()->ID() : QString();
    if (!FID.isEmpty())
        AppOption()->Project()->LastMoveToPageID = FID;
}

// Return and OK both land here: only a valid target closes with OK.
void TFrmProjectPaste::done(int result)
{
    if (result == mrOk) {
        // Returning without calling the base class keeps the dialog open. Other results, such as
        // cancel, go through unchecked and leave FID empty.
        if (!IsTargetValid())
            return;
        AcceptTarget();
    }
    TFrm_Dialog::done(result);
}

QString TFrmProjectPaste::ChooseTarget(TVellProjectTree& tree, TClipboardType clipboardType)
{
    TFrmProjectPaste dialog(tree.window(), clipboardType, tree);
    return dialog.exec() == mrOk ? dialog.ID() : QString();
}
