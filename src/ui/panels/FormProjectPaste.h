#pragma once
// The dialog in which the user picks the module or page under which copied
// or moved pages go. The pages being moved, and everything inside them,
// cannot be picked; in a team project neither can a node locked by another
// user.
#include "ui/controls/UDialogForm.h"
#include "ui/panels/UVellTreeViewTypes.h"

#include <QList>

class TProjectManager;
class TVellAbstractNode;
class TVellProjectTree;
class TVellTreeView;
class TVellTreeViewItem;

class TFrmProjectPaste : public TFrm_Dialog {
public:
    // tree: the tree whose clipboard is pasted; not owned.
    TFrmProjectPaste(QWidget* owner, TClipboardType clipboardType, TVellProjectTree& tree);

    // The chosen node's ID once closed with OK; empty otherwise.
    QString ID() const { return FID; }
    TProjectManager* ProjectManager() const { return FProjectManager; }
    TVellTreeView* TreeView() const { return FTreeView; }
    // Whether the selected target may receive the pages (OK follows it).
    bool IsTargetValid() const;
    void UpdateOkButton();

    // Shows the dialog modally: the chosen ID, or empty when cancelled.
    static QString ChooseTarget(TVellProjectTree& tree, TClipboardType clipboardType);
    // OK (or Return) closes only with a valid target, which it records.
    void done(int result) override;

protected:
    void LoadLanguageTexts() override;

private:
    class TTargetTree;

    void BuildTargetTree();
    void FillTargetTree();
    TVellTreeViewItem* AddTargetItem(TVellAbstractNode* node, TVellTreeViewItem* parent);
    void PreselectTarget();
    void CollectClipboardItems();
    void AcceptTarget();

    TVellProjectTree& FProjectTree;
    TProjectManager* FProjectManager;
    TClipboardType FClipboardType;
    TVellTreeView* FTreeView = nullptr;
    QString FID;
    QList<TVellTreeViewItem*> FClipboardList;
};
