#pragma once
// The popup that offers a link's target page: the project's modules and
// pages as a read-only tree, the current target marked, a click on a page
// chooses it. The tree is built afresh each time the popup opens and freed
// when it closes, so it never outlives the pages it shows.
#include <QFrame>
#include <QString>

#include <functional>

class TProjectManager;
class TVellPage;
class TVellSimpleProjectTree;
class TVellTreeViewItem;

class TTargetPageSelector : public QFrame {
public:
    static constexpr int PopupWidth = 360;
    static constexpr int PopupHeight = 242;
    // The tree's steps wait a moment so that the popup shows at once.
    static constexpr int LoadDelayMs = 2;

    explicit TTargetPageSelector(QWidget* parent);

    void SetProjectManager(TProjectManager* manager);
    // The page to mark when the popup opens; empty for none.
    void SetCurrentPageID(const QString& pageID) { FCurrentPageID = pageID; }
    // The page last chosen here, looked up again so that a page deleted
    // since then reads as none.
    TVellPage* SelectedPage() const;
    // Shows the popup at a global position with at least the given width.
    void Popup(const QWidget& opener, int width);
    // The tree of the open popup (null while closed or without a project).
    TVellSimpleProjectTree* Tree() const { return FTree; }
    // True once the open popup's tree is loaded and its page marked.
    bool IsLoaded() const { return FIsLoaded; }

    // A page was chosen; the popup is already closed.
    std::function<void()> OnSelected;
    // The popup closed, with or without a choice.
    std::function<void()> OnClosed;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void DoPopup();
    void FreeTree();
    void LoadTree();
    void OpenStartPage();
    TVellPage* FindPage(const QString& pageID) const;
    void ItemClicked(TVellTreeViewItem* item);

    TProjectManager* FProjectManager = nullptr;
    QWidget* FRectBackground = nullptr;
    TVellSimpleProjectTree* FTree = nullptr;
    QString FCurrentPageID;
    QString FSelectedPageID;
    bool FIsLoaded = false;
};
