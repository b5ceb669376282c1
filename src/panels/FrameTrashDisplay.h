#pragma once
// The recycle bin: the pages of the document's trash module, in a strip
// that the project panel opens and closes. It keeps whether it was shown,
// and its close callback, across a reload of the project.
#include "PCommon/Pages/UProjectDisplayIntf.h"

#include <QWidget>

class QLabel;
class QListWidget;
class TProjectManager;

class TTrashMemento : public TTrashDisplayMemento {
public:
    std::function<void()> CloseCallback;
    bool IsTrashDisplay = false;
};

class TFrame_TrashDisplay : public QWidget, public ITrashDisplay {
public:
    TFrame_TrashDisplay(QWidget* owner, TProjectManager* manager);

    void RefreshTrash() override;
    QWidget* GetParent() override { return parentWidget(); }
    void DisplayTrash() override;
    void HideTrash() override;
    bool IsDisplayTrash() override { return !isHidden(); }
    void RemoveSelectItems() override {}
    void EnableDragAndRemoveSelectedItems() override {}
    void RegisterCloseCallback(std::function<void()> closeCallback) override { FCloseCallback = std::move(closeCallback); }
    std::unique_ptr<TTrashDisplayMemento> SaveStateToMemento() override;
    void RestoreStateByMemento(const TTrashDisplayMemento* memento) override;

    QListWidget* Lst_Trash = nullptr;
    QLabel* Txt_Title = nullptr;

private:
    TProjectManager* FProjectManager;
    std::function<void()> FCloseCallback;
};
