#pragma once
// The recycle bin: the pages of the document's trash module as thumbnails,
// in a strip that the project panel opens at the bottom of the page tree.
// A page comes back by dragging it onto the tree or with "Move to"; either
// way it returns with its own ID, so every link to it holds again. It keeps
// whether it was shown, and its close callback, across a reload.
#include "model/document/UProjectDisplayIntf.h"
#include "ui/panels/UTrashZoomer.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;
class TProjectManager;
class TTrashSplitter;
class TVellAbstractNode;

class TTrashMemento : public TTrashDisplayMemento {
public:
    std::function<void()> CloseCallback;
    bool IsTrashDisplay = false;
};

// The list of trash pages; a dragged row carries its page's ID to the tree.
class TTrashListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
};

class TFrame_TrashDisplay : public QWidget, public ITrashDisplay {
public:
    static constexpr int RefreshDelayMs = 100;
    static constexpr int ThumbSize = 120;

    TFrame_TrashDisplay(QWidget* owner, TProjectManager* manager);
    ~TFrame_TrashDisplay() override;

    void RefreshTrash() override;
    QWidget* GetParent() override { return parentWidget(); }
    void DisplayTrash() override;
    void HideTrash() override;
    bool IsDisplayTrash() override { return !isHidden(); }
    void RemoveSelectItems() override;
    void EnableDragAndRemoveSelectedItems() override;
    void RegisterCloseCallback(std::function<void()> closeCallback) override { FCloseCallback = std::move(closeCallback); }
    std::unique_ptr<TTrashDisplayMemento> SaveStateToMemento() override;
    void RestoreStateByMemento(const TTrashDisplayMemento* memento) override;

    // The page of the selected row, or null.
    TVellAbstractNode* SelectedPage() const;
    // The page of a row, or null.
    TVellAbstractNode* PageOfRow(const QListWidgetItem* row) const;
    // The bar on the top edge that resizes the strip.
    TTrashSplitter* Splitter() const { return FSplitter; }
    // The larger picture beside the list, made when the pointer first
    // enters the list; null before.
    TTrashZoomer* Zoomer() const { return FZoomer; }
    // Whether a refresh is waiting for its timer.
    bool IsRefreshPending() const { return FRefreshCall != 0; }
    // The menu's commands.
    void Mem_DeleteClick();
    void Mem_DeleteAllClick();
    void Mem_MoveToClick();
    // Asks where "Move to" puts the page: a node ID or empty. The default
    // shows the paste-target dialog; tests put their own.
    using TTargetChooser = std::function<QString()>;
    void SetTargetChooser(TTargetChooser chooser) { FTargetChooser = std::move(chooser); }

    TTrashListWidget* Lst_Trash = nullptr;
    QLabel* Txt_Title = nullptr;
    QToolButton* Btn_Close = nullptr;
    QMenu* Popup_Trash = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildList();
    void Lst_TrashMouseEnter();
    void Lst_TrashMouseMove(const QPoint& position);
    void Lst_TrashMouseLeave();
    void RemovePage(TVellAbstractNode* page);
    void Popup_TrashPopup(const QPoint& position);
    QString ChooseTarget();

    TProjectManager* FProjectManager;
    TTrashSplitter* FSplitter = nullptr;
    // On the main window, which may free it first.
    QPointer<TTrashZoomer> FZoomer;
    std::function<void()> FCloseCallback;
    TTargetChooser FTargetChooser;
    Rtl::TScheduler::TCallId FRefreshCall = 0;
    // Owner of the delayed calls: they are dropped with the frame.
    Rtl::TFreeNotifier FLifeOwner;
};
