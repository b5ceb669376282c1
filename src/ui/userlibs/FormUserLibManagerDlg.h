#pragma once
// The library manager: every library of the user as a row with its
// commands, plus making and importing libraries. On opening it asks the
// service which libraries are still on the cloud for the account (a
// spinner meanwhile), then lists the rows. While a row's request runs, a
// shade keeps the list from other clicks. The side panel rebuilds after it
// closes when a shown library changed.
#include "ui/controls/UDialogForm.h"

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TActivityIndicator;
class TFrame_UserLibItem;
class TUserLibBusyShade;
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
    TActivityIndicator* Ani_Process = nullptr;
    TUserLibBusyShade* Rect_SyncHint = nullptr;
    bool IsLoading() const { return FLoading; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadCloudState();
    void RowDeleted(TFrame_UserLibItem* row);
    void RowMoved(TFrame_UserLibItem* row, int delta);
    void ShowEmptyState();

    TVellUserLibManager& FManager;
    QWidget* FList = nullptr;
    QVBoxLayout* FColumn = nullptr;
    std::vector<TFrame_UserLibItem*> FRows;
    bool FShown = false;
    bool FLoading = false;
};
