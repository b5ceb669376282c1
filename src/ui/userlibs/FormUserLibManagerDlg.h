#pragma once
// The library manager: every library of the user as a row with its
// commands, plus making and importing libraries. The side panel rebuilds
// after it closes when a shown library changed.
#include "ui/controls/UDialogForm.h"

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TFrame_UserLibItem;
class TVellUserLibManager;

class TFrm_UserLibManagerDlg : public TFrm_Dialog {
public:
    explicit TFrm_UserLibManagerDlg(TVellUserLibManager& manager, QWidget* parent = nullptr);

    const std::vector<TFrame_UserLibItem*>& Rows() const { return FRows; }
    void InitUserLibs();

    QScrollArea* ScrollBox_Libs = nullptr;
    QLabel* Lab_NoLibs = nullptr;
    QPushButton* Btn_New = nullptr;
    QPushButton* Btn_Import = nullptr;

private:
    void RowDeleted(TFrame_UserLibItem* row);
    void RowMoved(TFrame_UserLibItem* row, int delta);
    void ShowEmptyState();

    TVellUserLibManager& FManager;
    QWidget* FList = nullptr;
    QVBoxLayout* FColumn = nullptr;
    std::vector<TFrame_UserLibItem*> FRows;
};
