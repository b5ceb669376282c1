#pragma once
// The flow chart's view: a toolbar (settings, line mode, shells, wrapping,
// pages per row, zoom, remark panel, export, close), the chart and, on the
// right, the page remark panel.
#include "ui/presenters/ViewFrame.h"
#include "ui/flowchart/UFlowChartPresenter.h"
#include "platform/rtl/TMessageManager.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TFrameFlowChartPanel : public TFrameView, public IFlowChart {
public:
    explicit TFrameFlowChartPanel(QWidget* parent = nullptr);
    ~TFrameFlowChartPanel() override;

    void SetPresenter(Mvp::TMvpPresenter* presenter) override;
    QWidget* GetScrollViewParent() override { return Lay_FlowContent; }
    QWidget* GetPageRemarkParent() override { return Lay_PageRemark; }
    void BindDataSource() override;
    void SetBackgroundColor(Fmx::TAlphaColor color) override;
    // Enables what may be used now (the chart refuses work while it routes).
    void UpdateActions();

    QToolButton* BtnSetting() const { return Btn_Setting; }
    QToolButton* BtnExport() const { return Btn_ExportBitmap; }
    QToolButton* BtnClose() const { return Btn_Close; }
    QToolButton* BtnShowPageRemark() const { return Btn_ShowPageRemark; }
    QToolButton* BtnScaleAdd() const { return Btn_ScaleAdd; }
    QToolButton* BtnScaleSubstract() const { return Btn_ScaleSubstract; }
    QComboBox* ComboShowLinkMode() const { return ComboBox_ShowLinkMode; }
    QCheckBox* ChkShowDeviceShell() const { return Chk_ShowDeviceShell; }
    QCheckBox* ChkLineWrap() const { return Chk_LineWrap; }
    QLineEdit* EdtFixedRowPageCount() const { return Edt_FixedRowPageCount; }
    QLabel* TxtScaleDisplay() const { return Txt_ScaleDisplay; }
    QLineEdit* EdtScaleDisplay() const { return Edt_ScaleDisplay; }

    // The settings dialog is modal; tests replace how it is shown.
    std::function<void(TFlowChartPresenter& presenter, QWidget* owner)> ShowSettingDialog;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar(QWidget* bar);
    // The words of the toolbar in the current interface language.
    void SetTexts();
    void SetScaleTextColor(const QColor& color);
    QToolButton* ToolButton(QWidget* bar, const char* name, int icon);
    void Zoom(float step);
    void ShowScale();
    void FixedRowCountEdited();
    void BeginScaleEdit();
    void ScaleEdited();

    TFlowChartPresenter* FPresenter = nullptr;
    QWidget* Rect_Background = nullptr;
    QToolButton* Btn_Setting = nullptr;
    QLabel* Txt_ConnectLineTitle = nullptr;
    QComboBox* ComboBox_ShowLinkMode = nullptr;
    QCheckBox* Chk_ShowDeviceShell = nullptr;
    QCheckBox* Chk_LineWrap = nullptr;
    QLineEdit* Edt_FixedRowPageCount = nullptr;
    QToolButton* Btn_ScaleSubstract = nullptr;
    QLabel* Txt_ScaleDisplay = nullptr;
    // Over the scale text while the user types a scale in per cent.
    QLineEdit* Edt_ScaleDisplay = nullptr;
    QToolButton* Btn_ScaleAdd = nullptr;
    QToolButton* Btn_ShowPageRemark = nullptr;
    QToolButton* Btn_ExportBitmap = nullptr;
    QToolButton* Btn_Close = nullptr;
    QWidget* Lay_FlowContent = nullptr;
    QWidget* Lay_PageRemark = nullptr;
    QAction* Act_PageScale_Add = nullptr;
    QAction* Act_PageScale_Substract = nullptr;
    bool FBinding = false;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
