#pragma once
// What surrounds the page on the canvas: a phone or tablet (its picture or
// a wireframe outline), a desktop window with its title bar, or nothing for
// web, blank and custom pages; under the components it fills the page area
// and draws the layout grid. It also gives the geometry the worker lays the
// page out by: the margins around the page, the page area and the whole
// frame size. The margins follow the device's screen (the page's default
// size); a page made taller by its sizer keeps them.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellTypes.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>

class TVellPage;
class TVellPageDocument;
class TVellWorkerParams;

class TVellShellFrame : public Fmx::TControl {
public:
    TVellShellFrame();

    // Takes the page's platform, orientation and background; editing shows
    // the Android wireframe. Null forgets the page.
    void SetCurrentPage(TVellPage* page);
    TVellPage* CurrentPage() const { return FCurrentPage; }

    TShellOS ShellOS() const { return FShellOS; }
    void SetShellOS(TShellOS value);
    TShellDrawMode ShellDrawModel() const { return FShellDrawModel; }
    void SetShellDrawModel(TShellDrawMode value);
    TVellScreenOrientation ScreenOrientation() const { return FScreenOrientation; }
    void SetScreenOrientation(TVellScreenOrientation value);
    TVellPlatform ProjectPlatform() const { return FProjectPlatform; }
    void SetProjectPlatform(TVellPlatform value);
    // The orientation in which documents give their page size.
    TVellScreenOrientation DefaultScreenOrientation = TVellScreenOrientation::MoPortrait;
    // The project's default page size, for the wireframe's corner radius.
    QSize ProjectDefaultPageSize;

    // The page size in page units. Setting it keeps the margins and moves
    // the page area's far edges and the frame size with it.
    QSizeF ContentSize() const { return FContentSize; }
    void SetContentSize(const QSizeF& value);
    // The whole frame takes this size; the page is what is left inside the
    // margins.
    void RefreshSize(const QSizeF& shellSize);
    // Left and Top are the left and top margins; Right and Bottom hold the
    // right and bottom margins added to them.
    const Fmx::TBounds& FramePadding() const { return FFramePadding; }
    float LeftMargin() const { return float(FFramePadding.Left); }
    float TopMargin() const { return float(FFramePadding.Top); }
    float RightMargin() const { return float(FFramePadding.Right - FFramePadding.Left); }
    float BottomMargin() const { return float(FFramePadding.Bottom - FFramePadding.Top); }
    QRectF ContentRect() const { return FContentRect; }
    QSizeF ShellSize() const { return FShellSize; }

    Fmx::TAlphaColor Color() const { return FColor; }
    // The built-in grey outline and fill, or the canvas settings' colours.
    void SetUseDefaultTheme(bool value, Fmx::TAlphaColor settingsFill, Fmx::TAlphaColor settingsStroke);
    bool UseDefaultTheme() const { return FUseDefaultTheme; }
    bool IsShowGrid() const { return FIsShowGrid; }
    void SetIsShowGrid(bool value);
    void SetPageworkerScale(float value);
    // The canvas settings the frame draws by: the grid (shown, its size and
    // colour) and the device's own colours or the built-in ones.
    void ApplyWorkerParams(const TVellWorkerParams& params);
    Fmx::TAlphaColor GridColor() const { return FGridColor; }
    int GridSize() const { return FGridSize; }
    Fmx::TAlphaColor FillColor() const { return FFillColor; }
    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    bool IsPreview() const { return FIsPreview; }
    // Run mode shows the device of the preview options; editing always the
    // Android wireframe.
    void SetIsPreview(bool value);
    bool DragIndicatorVisible() const { return FDragIndicatorVisible; }
    void SetDragIndicatorVisible(bool value);
    float PageworkerScale() const { return FPageworkerScale; }

    // The device pictures in use (null when the device has none); built at
    // the next paint after a change.
    const QImage& BorderPicture() { return EnsurePictures().FBorderBmp; }
    const QImage& TopPicture() { return EnsurePictures().FTopCenter; }
    const QImage& BottomPicture() { return EnsurePictures().FBottomCenter; }
    QRectF TopCenterRect() { return EnsurePictures().FTopCenterRect; }
    QRectF BottomCenterRect() { return EnsurePictures().FBottomCenterRect; }

    // The device, its size or its place changed: the worker lays out again.
    std::function<void(TVellShellFrame* sender)> OnShellChange;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    void ApplyShellChange();
    void UseModeDevice();
    void ApplyShellMetrics();
    TVellShellFrame& EnsurePictures();
    void ReloadShellBitmaps();
    void PlaceCenterBitmaps();
    void PaintPictures(Fmx::TCanvas& canvas);
    void PaintDragIndicator(Fmx::TCanvas& canvas);
    void PaintSizeGrip(Fmx::TCanvas& canvas);
    void UpdateContentSize();
    void LayoutShell();
    void SetMargins(float left, float top, float right, float bottom);
    bool HasDevice() const;
    void PaintDesktop(Fmx::TCanvas& canvas);
    void PaintWireframe(Fmx::TCanvas& canvas);
    void PaintGrid(Fmx::TCanvas& canvas);
    float WireframeRadius() const;

    TVellPage* FCurrentPage = nullptr;
    TVellPageDocument* FPageDocument = nullptr;
    TShellDrawMode FShellDrawModel = TShellDrawMode::SmWireframe;
    TShellOS FShellOS = TShellOS::SoAndroid;
    TVellScreenOrientation FScreenOrientation = TVellScreenOrientation::MoPortrait;
    TVellPlatform FProjectPlatform = TVellPlatform::MtMobile;
    QSizeF FContentSize;
    QSizeF FShellSize;
    QRectF FContentRect;
    Fmx::TBounds FFramePadding;
    QImage FBorderBmp;
    QImage FTopCenter;
    QImage FBottomCenter;
    QRectF FTopCenterRect;
    QRectF FBottomCenterRect;
    // The device, its drawing or its orientation changed since the pictures
    // were made.
    bool FPicturesDirty = true;
    float FInterSizeX = 0;
    float FInterSizeY = 0;
    float FBorderTop = 0;
    float FBorderBottom = 0;
    float FBorderLeft = 0;
    float FBorderRight = 0;
    Fmx::TAlphaColor FColor = 0xFFFFFFFF;
    Fmx::TAlphaColor FBorderColor = 0xFF707070;
    Fmx::TAlphaColor FFillColor = 0xFF666666;
    Fmx::TAlphaColor FGridColor = 0xFFFFFFFF;
    int FGridSize = 10;
    bool FIsShowGrid = false;
    bool FUseDefaultTheme = true;
    bool FIsPreview = false;
    bool FDragIndicatorVisible = true;
    float FPageworkerScale = 1;
};
