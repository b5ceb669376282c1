#pragma once
// The floating bar of run mode: Home, Back, Forward and Replay through the
// pages seen, the two copy buttons, the page remark, full screen (in the
// stand-alone player) or exit, and the control panel's toggle. The user
// drags it by its top strip, within the window, and may fold it down to the
// toggle alone; where it stands and whether it is folded are kept for the
// next run.
#include "ui/preview/UVellPreviewHistory.h"
#include "ui/preview/UVellPreviewPanels.h"

#include <QPointF>
#include <QWidget>

#include <functional>

class TPreviewData;
class TPreviewToolButton;

class TFrame_navigateBar : public QWidget, public IPreviewNavigateBar {
public:
    static constexpr int ExpandedWidth = 344;
    static constexpr int BarHeight = 48;
    static constexpr int TitleBarHeight = 13;
    static constexpr int ButtonWidth = 28;

    // isPlayer: the stand-alone player, which has full screen and no exit.
    TFrame_navigateBar(QWidget* parent, TPreviewData& options, bool isPlayer);

    bool IsExpanded() const { return FIsExpanded; }
    // Folds or unfolds, keeping the right edge where it is.
    void ToggleExpanded();
    bool IsFullScreen() const { return FIsFullScreen; }
    // Puts the bar where it stood last (the first time near the top right)
    // and inside the parent.
    void PlaceInParent();
    // Pushes the bar back inside its parent after the parent shrank.
    void KeepInsideParent();

    // ---- IPreviewNavigateBar.
    void SetIsFullScreen(bool value) override;
    void SetVisible(bool value) override { setVisible(value); }

    std::function<void(TNavigateType type)> OnNavigate;
    std::function<void()> OnShowControllerPanel;
    std::function<void()> OnCopySelText;
    std::function<void()> OnCopyAllText;
    std::function<void()> OnExitPreview;
    std::function<void()> OnDisplayPageRemark;
    std::function<void(bool isFullScreen)> OnFullScreenChange;

    TPreviewToolButton* Button(const char* name) const;
    QWidget* TitleBar() const { return Rect_Titlebar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPreviewToolButton* AddButton(const char* name, int glyph, std::function<void()> clicked);
    void LayoutButtons();
    void ApplySize();
    void DragTo(const QPoint& globalPos);
    void SavePosition();

    TPreviewData& FOptions;
    bool FIsPlayer;
    bool FIsExpanded = true;
    bool FIsFullScreen = false;
    bool FIsDrag = false;
    QPoint FDragPos;
    QWidget* Rect_Titlebar = nullptr;
    QWidget* Btn_Sys = nullptr;
    QList<QWidget*> FOrder; // buttons and separators, left to right
};
