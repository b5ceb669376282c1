#pragma once
// The libraries the service publishes for everybody, one row each, to
// subscribe to or unsubscribe from. The list is asked for each time the
// dialog shows; the side panel rebuilds after it closes when a library came
// or went.
#include "ui/controls/UDialogForm.h"

#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TActivityIndicator;
class TFrame_PublicLibItem;
class TUserLibBusyShade;
class TVellUserLibManager;

class TFrm_PublicLibManagerDlg : public TFrm_Dialog {
public:
    explicit TFrm_PublicLibManagerDlg(TVellUserLibManager& manager, QWidget* parent = nullptr);

    const std::vector<TFrame_PublicLibItem*>& Rows() const { return FRows; }
    bool IsLoading() const { return FLoading; }
    TUserLibBusyShade* Shade() const { return Rect_SyncHint; }

    QWidget* Lay_PublicLibs = nullptr;
    QScrollArea* ScrollBox_Download = nullptr;
    QLabel* Lab_NoLibs = nullptr;
    TActivityIndicator* Ani_Process = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadPublicLibs();
    void ShowNoLibs(const QString& text);

    TVellUserLibManager& FManager;
    QWidget* Lay_Listbox = nullptr;
    QVBoxLayout* FColumn = nullptr;
    TUserLibBusyShade* Rect_SyncHint = nullptr;
    std::vector<TFrame_PublicLibItem*> FRows;
    bool FShown = false;
    bool FLoading = false;
};
