#pragma once
// The flow chart's settings: colours of the chart, its lines and titles,
// the device-shell style and colours, line behaviour, hidden pages and the
// two export options. Every change reaches the chart at once; there is no
// cancel. The export options are stored when the dialog closes, however it
// is closed.
#include "ui/controls/UDialogForm.h"

#include <QList>

#include <memory>

class QCheckBox;
class QPushButton;
class QFrame;
class TFlowChartPresenter;
class TQxComboColorBox;

class TFrm_FlowChartSetting : public TFrm_Dialog {
public:
    explicit TFrm_FlowChartSetting(QWidget* parent = nullptr);
    ~TFrm_FlowChartSetting() override;

    void SetPresenter(TFlowChartPresenter* presenter);

    TQxComboColorBox* ColorFlowBackground() const { return Color_FlowBackground; }
    TQxComboColorBox* ColorAllLinks() const { return Color_AllLinks; }
    TQxComboColorBox* ColorShellBackground() const { return Color_ShellBackground; }
    QCheckBox* ChkShowAllPages() const { return Chk_ShowAllPages; }
    QCheckBox* ChkShowHideChildPages() const { return Chk_ShowHideChildPages; }
    QCheckBox* ChkExportTransparentBackground() const { return Chk_ExportTransparentBackground; }
    QCheckBox* ChkExportShowLinks() const { return Chk_ExportShowLinks; }
    QCheckBox* ChkShowSelPageLinks() const { return Chk_ShowSelPageLinks; }
    QFrame* StyleTile(int tag) const { return FStyleTiles.value(tag); }
    QPushButton* BtnClose() const { return Btn_Close; }
    // A click on a style tile.
    void OnStyleClick(int tag);

protected:
    void LoadLanguageTexts() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQxComboColorBox* ColorBox(QWidget* parent, bool alpha);
    void MarkStyleTile(int tag);
    void ApplyColors();

    TFlowChartPresenter* FPresenter = nullptr;
    TQxComboColorBox* Color_FlowBackground = nullptr;
    TQxComboColorBox* Color_AllLinks = nullptr;
    TQxComboColorBox* Color_CurrentLinks = nullptr;
    TQxComboColorBox* Color_PageTitle = nullptr;
    TQxComboColorBox* Color_PageIndexTitle = nullptr;
    TQxComboColorBox* Color_ShellBackground = nullptr;
    TQxComboColorBox* Color_ShellBorder = nullptr;
    TQxComboColorBox* Color_ScreenBorder = nullptr;
    QCheckBox* Chk_ShowScreenBorder = nullptr;
    QCheckBox* Chk_ShowSelPageLinks = nullptr;
    QCheckBox* Chk_ExportTransparentBackground = nullptr;
    QCheckBox* Chk_ExportShowLinks = nullptr;
    QCheckBox* Chk_ShowAllPages = nullptr;
    QCheckBox* Chk_ShowHideChildPages = nullptr;
    QPushButton* Btn_Close = nullptr;
    QList<QFrame*> FStyleTiles;
    struct TLabels;
    std::unique_ptr<TLabels> FLabels;
    bool FFilling = false;
};
