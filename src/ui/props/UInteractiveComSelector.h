#pragma once
// The target picker of the interaction panel: a pop-up beside the add-target
// button with a link that picks the edited component itself and a tree of
// the page's components, grouped as on the canvas (two of one name told
// apart by their places), in which one click, or
// Return on the current row, picks one. The pop-up frees itself once it has closed and the handler of
// a pick has returned, never from inside that handler.
#include <QFrame>
#include <QTreeWidget>

#include <functional>

class QLabel;
class TComRowNames;
class TVellComponent;
class TVellGroup;
class TVellPageWorker;

// The page's components that may become targets.
class TComponentTreeView : public QTreeWidget {
public:
    explicit TComponentTreeView(QWidget* parent = nullptr);
    // Rebuilds the tree from the worker's page.
    void SetPageWorker(TVellPageWorker* worker);
    // Picks the item's component.
    void PickItem(QTreeWidgetItem* item);

    std::function<void(TVellComponent* com)> ClickProc;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildItems(TVellGroup& group, QTreeWidgetItem* parentItem, const TComRowNames& names);

    TVellPageWorker* FPageWorker = nullptr;
};

class TInteractiveComSelector : public QFrame {
public:
    explicit TInteractiveComSelector(QWidget* parent);
    ~TInteractiveComSelector() override;

    // Builds the content and opens the pop-up above placement, or below it
    // where there is no room above, inside the main window's screen.
    void Popup(QWidget* placement, TVellPageWorker* worker);
    // Closes the pop-up; it is freed later on the main thread.
    void ClosePopup();
    void SelfLinkClick();
    TComponentTreeView* Tree() const { return FTree; }
    QLabel* SelfLink() const { return FSelfLink; }

    std::function<void(TVellComponent* picked)> OnSelected;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void Report(TVellComponent* picked);

    TVellPageWorker* FPageWorker = nullptr;
    TComponentTreeView* FTree = nullptr;
    QLabel* FSelfLink = nullptr;
    bool FIsReporting = false;
};
