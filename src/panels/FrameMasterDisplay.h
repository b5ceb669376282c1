#pragma once
// The side panel that lists the project's masters by title, in the master
// module's sort order. The manager refreshes it when masters change.
#include "PCommon/Pages/UProjectDisplayIntf.h"

#include <QWidget>

class QLabel;
class QListWidget;
class TProjectManager;

class TFrame_MasterDisplay : public QWidget, public IMasterDisplay {
public:
    TFrame_MasterDisplay(QWidget* owner, TProjectManager* manager);

    void RefreshMasters() override;
    void SetSearchFocus() override;
    QWidget* GetParent() override { return parentWidget(); }

    QListWidget* Lst_Master = nullptr;
    QLabel* Lab_MasterTitle = nullptr;

private:
    TProjectManager* FProjectManager;
};
