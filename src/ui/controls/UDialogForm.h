#pragma once
// The skinned dialog every dialog of the program derives from: a borderless
// window that draws its own white panel with a soft shadow, its own title bar
// with the title and a close button, an optional resize grip at the bottom
// right, and that centres itself on the main window when shown.
#include "ui/controls/UDialogFormBase.h"
#include "ui/controls/UDropShadow.h"
#include "platform/fmx/TBrush.h"

class QLabel;
class TDialogTitleButton;

class TFrm_Dialog : public TFrmDialogBase {
public:
    explicit TFrm_Dialog(QWidget* parent = nullptr);
    ~TFrm_Dialog() override;

    void SetSkin(TDialogSkin value) override;
    void SetTitleBarMode(TTitleBarMode value) override;
    void SetTitle(const QString& value) override;
    // The window gets the content size plus the panel's margins (and the
    // button row when there is one).
    void SetClientSize(int width, int height) override;

    bool FormCanClose() const { return FFormCanClose; }
    void SetFormCanClose(bool value);
    bool CanMove() const { return FCanMove; }
    void SetCanMove(bool value) { FCanMove = value; }
    bool ShadowVisible() const { return FShadowVisible; }
    void SetShadowVisible(bool value);

    QWidget* RectBack() const { return FRectBack; }
    QWidget* RectTitleBar() const { return FRectTitleBar; }
    QWidget* RectTopLine() const { return FRectTopLine; }
    QLabel* TitleLabel() const { return FLabTitle; }
    TDialogTitleButton* BtnAddition() const { return FBtnAddition; }
    TDialogTitleButton* BtnCloseWin() const { return FBtnCloseWin; }
    TDialogTitleButton* BtnMinWin() const { return FBtnMinWin; }
    Fmx::TAlphaColor TopLineColor() const { return FTopLineColor; }

    // Centre on the main window when shown (on by default).
    bool IsCenterAlign = true;

    // The panel's distance from the window's edges; the rest is shadow.
    static constexpr int BackMarginLeft = 36;
    static constexpr int BackMarginTop = 10;
    static constexpr int BackMarginRight = 36;
    static constexpr int BackMarginBottom = 64;

protected:
    void AfterCreateInit() override;
    bool CanClose() const override { return FFormCanClose; }
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class TDragArea;
    class TBackPanel;

    void CreateParts();
    void CreateTitleBar();
    void PlaceFloatingParts();
    void PlaceOnMainWindow();
    void SetTopLineColor(Fmx::TAlphaColor color);

    bool FFormCanClose = true;
    bool FShadowVisible = true;
    bool FCanMove = true;
    Fmx::TAlphaColor FTopLineColor = 0x8041C7D6;
    QWidget* FRectBack = nullptr;
    QWidget* FRectTitleBar = nullptr;
    QLabel* FLabTitle = nullptr;
    QWidget* FRectTopLine = nullptr;
    TDialogTitleButton* FBtnCloseWin = nullptr;
    TDialogTitleButton* FBtnMinWin = nullptr;
    TDialogTitleButton* FBtnAddition = nullptr;
    TDropShadow FShadowEffect{90, 24, 0.15, 1.2};
};
