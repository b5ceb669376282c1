#pragma once
// The control panel on the left of run mode: the project and the page
// shown, the page tree, the zoom, what the run shows (links, remarks,
// markup), the device shell of phone and tablet projects and the background
// colour. Every choice is written into the run-mode options at once, so the
// next run starts as this one was left, and reported to the controller.
// The panel slides out to the left and back.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TAnimation.h"
#include "ui/preview/UVellPreviewPanels.h"

#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class TExportData;
class TPercentComboEdit;
class TPreviewData;
class TPreviewToolButton;
class TProjectManager;
class TQxComboColorBox;
class TVellPage;
class TVellSimpleProjectTree;

class TFrame_PreviewControllerPanel : public QWidget, public IPreviewControlPanel {
public:
    static constexpr int PanelWidth = 260;
    static constexpr int CollapsedOptionHeight = 38;
    // The swatches, in the order they stand.
    static const QList<Fmx::TAlphaColor>& SwatchColors();
    // Display text of an enumeration value by type and value name; empty
    // when the language has none.
    using TEnumText = std::function<QString(const QString& typeName, const QString& valueName)>;
    // The drawing modes' texts; a mode without one shows its own name.
    static QStringList ShellDrawModeItems(const TEnumText& text);

    TFrame_PreviewControllerPanel(QWidget* parent, TPreviewData& options, TExportData& exportOptions,
                                  TEnumText enumText = {});
    ~TFrame_PreviewControllerPanel() override;

    void SetPageName(const QString& value);
    void SetProjectName(const QString& value);
    void SetVellPlatform(UPlotvaneOptionsTypes::TVellPlatform value);
    // Builds the page tree once, from the project.
    void SetProjectManager(TProjectManager* manager);
    // The device of phone and tablet projects comes from the project, that
    // of the others from the options.
    void InitSelectShellOS(UPlotvaneOptionsTypes::TShellOS projectShellOS);
    // Slides in (true) or out (false).
    void SetControllerPanelVisible(bool value);
    float ZoomValue() const { return FZoomValue; }

    // ---- IPreviewControlPanel.
    bool IsShowLinkHotArea() const override;
    bool IsShowLinkHotAreaWihthHover() const override;
    bool IsShowCommentComs() const override;
    UPlotvaneOptionsTypes::TShellOS ShellOS() const override;
    UPlotvaneOptionsTypes::TShellDrawMode ShellDrawMode() const override;
    float ZoomScale() const override;
    void SelectPage(TVellPage* page) override;
    void SetZoomValue(float value) override;
    int CoveredLeft() const override;

    std::function<void()> OnRunConfigChange;
    std::function<void(float scale)> OnZoomChange;
    std::function<void(QPointF position)> OnPositionChange;
    std::function<void(bool isShow)> OnSwitchShow;
    std::function<void(TVellPage* page)> OnOpenPageChange;
    std::function<void(TVellSimpleProjectTree* tree)> OnProjectTreeLoaded;

    // The parts, for the controller's wiring and for tests.
    TPercentComboEdit* ZoomComboEdit() const { return FZoomComboEdit; }
    TVellSimpleProjectTree* Tree() const { return FTree; }
    TQxComboColorBox* ColorBox() const { return QxComboColorBox1; }
    QWidget* OptionLayout() const { return Lay_option; }
    Fmx::TFloatAnimation& SlideAnimation() { return FFloatAni; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateTitle(QVBoxLayout* column);
    void CreateOptions(QVBoxLayout* column);
    QCheckBox* AddCheck(const char* name, bool checked, std::function<void(bool)> changed);
    void CreateShellRows();
    void CreateColorRow();
    void EnableDependentOptions();
    void ApplyOptionCollapse();
    void ZoomBoxChanged(int value);
    void FitZoom();
    void ReloadTree();
    void ChooseBackground(Fmx::TAlphaColor color);
    void RunConfigChanged();

    TPreviewData& FOptions;
    TExportData& FExportOptions;
    TEnumText FEnumText;
    UPlotvaneOptionsTypes::TVellPlatform FPlatform = UPlotvaneOptionsTypes::TVellPlatform::MtWeb;
    TProjectManager* FProjectManager = nullptr;
    TVellSimpleProjectTree* FTree = nullptr;
    TVellPage* FPage = nullptr;
    float FZoomValue = 1;
    Fmx::TFloatAnimation FFloatAni;

    QLabel* Lab_ProjectTitle = nullptr;
    QLabel* Lab_Page = nullptr;
    TPreviewToolButton* btn_HideList = nullptr;
    QWidget* Lay_option = nullptr;
    QWidget* Lay_Zoom = nullptr;
    TPercentComboEdit* FZoomComboEdit = nullptr;
    TPreviewToolButton* Btn_switch = nullptr;
    TPreviewToolButton* Btn_Fit = nullptr;
    QCheckBox* Chk_ShowLinks = nullptr;
    QCheckBox* Chk_ShowLinksWhenHovered = nullptr;
    QCheckBox* Chk_HintLinks = nullptr;
    QCheckBox* Chk_ShowRemarkFlag = nullptr;
    QCheckBox* Chk_ShowRemark = nullptr;
    QCheckBox* Chk_ShowCommentComs = nullptr;
    QCheckBox* Chk_ScrollComments = nullptr;
    QCheckBox* Chk_ShowAllPages = nullptr;
    QWidget* Lay_OS = nullptr;
    QComboBox* Cmb_OS = nullptr;
    QWidget* Lay_DrawMode = nullptr;
    QComboBox* Cmb_ShellDrawMode = nullptr;
    QWidget* Lay_colorList = nullptr;
    TQxComboColorBox* QxComboColorBox1 = nullptr;
    QWidget* Lay_Project = nullptr;
};
