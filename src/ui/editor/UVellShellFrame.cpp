/*
 * Draws the surroundings of the edited page: a phone or tablet body, a desktop window or nothing,
 * with the page's background and grid inside. Changes of device, draw mode, orientation or
 * platform go through ApplyShellChange, which picks the device's measurements, settles the page
 * size, derives margins and outer size from it, tells the listener and repaints. Device pictures
 * are handled lazily: setters only raise FPicturesDirty, and the next Paint loads, turns and
 * places the images. Design mode uses a fixed wireframe device, while run mode takes its device
 * from the options.
 */
#include "ui/editor/UVellShellFrame.h"

#include "base/utils/UGeometryUtils.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellPage.h"
#include "platform/fmx/TCanvas.h"
#include "ui/editor/UDeviceArt.h"
#include "ui/editor/UVellWorkerParams.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Where the screen lies inside each device's picture.
struct TShellMetrics {
    // Measured in picture pixels with the device upright: the Inter sizes are the screen, the
    // borders what surrounds it. The iOS phone, for instance, is 48 + 760 + 44 = 852 wide and 213
    // + 1342 + 214 = 1769 high. The initialisers in MetricsFor rely on this field order, with top
    // and bottom before left and right.
    float InterSizeX, InterSizeY, BorderTop, BorderBottom, BorderLeft, BorderRight;
};

TShellMetrics MetricsFor(TShellOS os, bool phone)
{
    if (os == TShellOS::SoIOS)
        return phone ? TShellMetrics{760, 1342, 213, 214, 48, 44} : TShellMetrics{1251, 1663, 162, 172, 78, 76};
    return phone ? TShellMetrics{685, 1218, 117, 99, 36, 35} : TShellMetrics{892, 1298, 172, 164, 61, 55};
}

// The last resort, used when neither the document nor the page gives a usable size. Phones and
// tablets keep the size they have.
QSizeF PlatformDefaultSize(TVellPlatform platform, const QSizeF& current)
{
    switch (platform) {
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad:
        return current;
    case TVellPlatform::MtDesktop:
        return QSizeF(800, 600);
    case TVellPlatform::MtWeb:
        return QSizeF(1100, 6000);
    case TVellPlatform::MtCustom:
        return QSizeF(640, 480);
    default:
        return QSizeF(6000, 6000);
    }
}

constexpr float DesktopRadius = 6;

} // namespace

TVellShellFrame::TVellShellFrame()
{
    SetName(QStringLiteral("ShellFrame"));
    SetHitTest(false);
    // LayoutShell divides by the inner sizes, so they have to be filled in before any layout.
    ApplyShellMetrics();
}

void TVellShellFrame::SetCurrentPage(TVellPage* page)
{
    FCurrentPage = page;
    FPageDocument = page ? page->PageDocument() : nullptr;
    // With no page or no document the former colours, sizes and pictures stay as they are, and the
    // listener is not called.
    if (!FPageDocument)
        return;
    FScreenOrientation = FPageDocument->ScreenOrientation();
    FProjectPlatform = FPageDocument->VellPlatform();
    // Comes after the document's settings are read and before ApplyShellChange, which needs the
    // device family to choose the measurements.
    UseModeDevice();
    // A colour value of 0 counts as not set and gives opaque white.
    FColor = FPageDocument->BackgroundColor() ? FPageDocument->BackgroundColor() : 0xFFFFFFFF;
    FPicturesDirty = true;
    ApplyShellChange();
}

// Overwrites both the draw mode and the family, including values set earlier through SetShellOS or
// SetShellDrawModel. SetIsPreview saves the family around the call for this reason.
void TVellShellFrame::UseModeDevice()
{
    if (FIsPreview) {
        const TPreviewData& options = *AppOption()->Preview();
        FShellDrawModel = options.PreviewShellDrawMode;
        FShellOS = options.PreviewShellOS;
    } else {
        FShellDrawModel = TShellDrawMode::SmWireframe;
        FShellOS = TShellOS::SoAndroid;
    }
}

void TVellShellFrame::SetIsPreview(bool value)
{
    FIsPreview = value;
    // Without a device the margins and pictures do not depend on the mode, so a repaint is enough.
    if (!HasDevice()) {
        Repaint();
        return;
    }
    const TShellOS os = FShellOS;
    UseModeDevice();
    // Switching to run mode changes the drawing only; the family stays.
    if (FIsPreview)
        FShellOS = os;
    FPicturesDirty = true;
    ApplyShellChange();
}

void TVellShellFrame::SetShellOS(TShellOS value)
{
    // Or-ing keeps a reload that is already pending: setting the same value again must not clear
    // the flag. The layout and the listener run on each call, changed or not.
    FPicturesDirty |= FShellOS != value;
    FShellOS = value;
    ApplyShellChange();
}

void TVellShellFrame::SetShellDrawModel(TShellDrawMode value)
{
    FPicturesDirty |= FShellDrawModel != value;
    FShellDrawModel = value;
    ApplyShellChange();
}

void TVellShellFrame::SetScreenOrientation(TVellScreenOrientation value)
{
    FPicturesDirty |= FScreenOrientation != value;
    FScreenOrientation = value;
    ApplyShellChange();
}

void TVellShellFrame::SetProjectPlatform(TVellPlatform value)
{
    FPicturesDirty |= FProjectPlatform != value;
    FProjectPlatform = value;
    ApplyShellChange();
}

void TVellShellFrame::SetContentSize(const QSizeF& value)
{
    // Stops here when the size is unchanged, so no needless repaint follows.
    if (FContentSize == value)
        return;
    FContentSize = value;
    // The present margins are kept, not scaled anew as LayoutShell would do, and OnShellChange is
    // not raised. Margins of 8 left and right, 30 above and 8 below turn a content of 800 by 600
    // into a shell of 816 by 638.
    FShellSize = QSizeF(value.width() + LeftMargin() + RightMargin(), value.height() + TopMargin() + BottomMargin());
    FContentRect = RoundRectF(QRectF(QPointF(LeftMargin(), TopMargin()), FContentSize));
    PlaceCenterBitmaps();
    Repaint();
}

// The reverse of SetContentSize: the outer size is given and the content is what the margins
// leave. With the same margins, 816 by 638 gives back 800 by 600.
void TVellShellFrame::RefreshSize(const QSizeF& shellSize)
{
    FShellSize = shellSize;
    FContentSize = QSizeF(shellSize.width() - LeftMargin() - RightMargin(),
                          shellSize.height() - TopMargin() - BottomMargin());
    FContentRect = RoundRectF(QRectF(QPointF(LeftMargin(), TopMargin()), FContentSize));
    PlaceCenterBitmaps();
    Repaint();
}

// The order is fixed: LayoutShell needs both the measurements and the content size, and the
// listener is called last so that it reads finished sizes.
void TVellShellFrame::ApplyShellChange()
{
    ApplyShellMetrics();
    UpdateContentSize();
    LayoutShell();
    if (OnShellChange)
        OnShellChange(this);
    Repaint();
}

void TVellShellFrame::ApplyShellMetrics()
{
    // Only MtMobile takes the phone figures; the other platforms get the tablet ones, which
    // LayoutShell uses for MtPad alone.
    const TShellMetrics m = MetricsFor(FShellOS, FProjectPlatform == TVellPlatform::MtMobile);
    FInterSizeX = m.InterSizeX;
    FInterSizeY = m.InterSizeY;
    FBorderTop = m.BorderTop;
    FBorderBottom = m.BorderBottom;
    FBorderLeft = m.BorderLeft;
    FBorderRight = m.BorderRight;
}

void TVellShellFrame::UpdateContentSize()
{
    if (!FPageDocument)
        return;
    // Sizes are tried in turn: the document's default, replaced by the page's own size on web,
    // desktop and custom projects, and finally the platform default if the result is still empty.
    // QSizeF counts as empty when either side is zero or less.
    QSizeF size = FPageDocument->DefaultPageSize();
    const bool sizedByPage = FProjectPlatform == TVellPlatform::MtWeb ||
                             FProjectPlatform == TVellPlatform::MtDesktop ||
                             FProjectPlatform == TVellPlatform::MtCustom;
    if (sizedByPage && !FPageDocument->PageSize().isEmpty())
        size = FPageDocument->PageSize();
    if (size.isEmpty())
        size = PlatformDefaultSize(FProjectPlatform, FContentSize);
    // Sizes are stored for the default orientation, so a page in the other one has its sides
    // swapped: 384 by 640 becomes 640 by 384.
    if (HasDevice() && FPageDocument->ScreenOrientation() != DefaultScreenOrientation)
        size.transpose();
    FContentSize = size;
}

bool TVellShellFrame::HasDevice() const
{
    return FProjectPlatform == TVellPlatform::MtMobile || FProjectPlatform == TVellPlatform::MtPad;
}

void TVellShellFrame::SetMargins(float left, float top, float right, float bottom)
{
    FFramePadding = Fmx::TBounds(left, top, left + right, top + bottom);
}

void TVellShellFrame::LayoutShell()
{
    const float w = float(FContentSize.width());
    const float h = float(FContentSize.height());
    // Web, custom and the remaining platforms match no branch below and keep these zero margins.
    SetMargins(0, 0, 0, 0);
    if (FProjectPlatform == TVellPlatform::MtDesktop) {
        // The deep top margin is the title bar in which PaintDesktop puts the page title and the
        // close mark.
        SetMargins(8, 30, 8, 8);
    } else if (HasDevice() && FShellDrawModel == TShellDrawMode::SmNone) {
        SetMargins(0, 10, 0, 10);
    } else if (HasDevice()) {
        const bool portrait = FScreenOrientation == TVellScreenOrientation::MoPortrait;
        // The factors belong to the upright picture's axes, so in landscape the page's height is
        // measured against the picture's width. An iOS phone page of 380 by 671 gives 0.5 for
        // both, hence margins of 24 left, 106.5 above, 22 right and 107 below.
        float kx = (portrait ? w : h) / FInterSizeX;
        float ky = (portrait ? h : w) / FInterSizeY;
        // The margins never exceed the picture's own; both keep their ratio.
        if (kx > 1) {
            ky /= kx;
            kx = 1;
        }
        if (ky > 1) {
            kx /= ky;
            ky = 1;
        }
        if (portrait)
            SetMargins(FBorderLeft * kx, FBorderTop * ky, FBorderRight * kx, FBorderBottom * ky);
        else // the device turned to the left
            SetMargins(FBorderTop * ky, FBorderRight * kx, FBorderBottom * ky, FBorderLeft * kx);
    }
    // Only the content rectangle is rounded; the shell size keeps its fractions.
    FContentRect = RoundRectF(QRectF(LeftMargin(), TopMargin(), w, h));
    FShellSize = QSizeF(w + LeftMargin() + RightMargin(), h + TopMargin() + BottomMargin());
    PlaceCenterBitmaps();
}

// ---- Device pictures.

TVellShellFrame& TVellShellFrame::EnsurePictures()
{
    if (FPicturesDirty)
        ReloadShellBitmaps();
    return *this;
}

void TVellShellFrame::ReloadShellBitmaps()
{
    FPicturesDirty = false;
    // The old images go first, so a change to a platform or mode without pictures leaves none
    // behind to be painted.
    FBorderBmp = FTopCenter = FBottomCenter = QImage();
    if (!HasDevice() || FShellDrawModel == TShellDrawMode::SmNone) {
        PlaceCenterBitmaps();
        return;
    }
    const bool phone = FProjectPlatform == TVellPlatform::MtMobile;
    const bool wireframe = FShellDrawModel == TShellDrawMode::SmWireframe;
    using DeviceArt::TPiece;
    // In wireframe mode the whole-body image stays null, and that is what sends Paint on to
    // PaintWireframe.
    if (!wireframe)
        FBorderBmp = DeviceArt::Picture(DeviceArt::PictureKey(FShellOS, phone, TPiece::Whole, false));
    FTopCenter = DeviceArt::Picture(DeviceArt::PictureKey(FShellOS, phone, TPiece::Top, wireframe));
    FBottomCenter = DeviceArt::Picture(DeviceArt::PictureKey(FShellOS, phone, TPiece::Bottom, wireframe));
    if (FScreenOrientation == TVellScreenOrientation::MoLandscape) {
        // The device turned to the left.
        const QTransform turn = QTransform().rotate(-90);
        for (QImage* image : {&FBorderBmp, &FTopCenter, &FBottomCenter})
            if (!image->isNull())
                *image = image->transformed(turn, Qt::SmoothTransformation);
    }
    // The rectangles depend on the image sizes after turning, so they are worked out last.
    PlaceCenterBitmaps();
}

// The top and bottom pieces keep their proportions however the page
// stretches the body: each fills its margin's depth, centred in it.
void TVellShellFrame::PlaceCenterBitmaps()
{
    // Cleared first, so an early return leaves empty rectangles, which PaintPictures skips. Both
    // images must be present for either to be placed.
    FTopCenterRect = FBottomCenterRect = QRectF();
    if (!HasDevice() || FShellDrawModel == TShellDrawMode::SmNone || FTopCenter.isNull() || FBottomCenter.isNull())
        return;
    const qreal W = FShellSize.width();
    const qreal H = FShellSize.height();
    const QSizeF top = FTopCenter.size();
    const QSizeF bottom = FBottomCenter.size();
    if (FScreenOrientation == TVellScreenOrientation::MoPortrait) {
        // The margin's depth sets the scale. A top piece of 400 by 200 in a margin of 100 gets the
        // scale 0.5 and becomes 200 by 100; in a shell 500 wide it starts at x = 150.
        const qreal s = TopMargin() / top.height();
        FTopCenterRect = QRectF((W - top.width() * s) / 2, (TopMargin() - top.height() * s) / 2, top.width() * s,
                                top.height() * s);
        const qreal s2 = BottomMargin() / bottom.height();
        FBottomCenterRect = QRectF((W - bottom.width() * s2) / 2,
                                   H - (BottomMargin() - bottom.height() * s2) / 2 - bottom.height() * s2,
                                   bottom.width() * s2, bottom.height() * s2);
    } else {
        // The images are already turned, so the depth of a piece is now its width, and the top
        // piece belongs to the left margin.
        const qreal s = LeftMargin() / top.width();
        FTopCenterRect = QRectF((LeftMargin() - top.width() * s) / 2, (H - top.height() * s) / 2, top.width() * s,
                                top.height() * s);
        const qreal s2 = RightMargin() / bottom.width();
        FBottomCenterRect = QRectF(W - RightMargin() + (RightMargin() - bottom.width() * s2) / 2,
                                   (H - bottom.height() * s2) / 2, bottom.width() * s2, bottom.height() * s2);
    }
    // Rounding to whole units comes first, then the rectangle is drawn in by 1.
    FTopCenterRect = DeflateRectF(RoundRectF(FTopCenterRect), 1);
    FBottomCenterRect = DeflateRectF(RoundRectF(FBottomCenterRect), 1);
}

void TVellShellFrame::SetUseDefaultTheme(bool value, Fmx::TAlphaColor settingsFill, Fmx::TAlphaColor settingsStroke)
{
    FUseDefaultTheme = value;
    // The settings' colours are ignored, not remembered, while the default theme is on; turning it
    // off needs them passed again.
    FFillColor = value ? 0xFF666666 : settingsFill;
    FBorderColor = value ? 0xFF707070 : settingsStroke;
    Repaint();
}

void TVellShellFrame::SetIsShowGrid(bool value)
{
    FIsShowGrid = value;
    Repaint();
}

void TVellShellFrame::SetDragIndicatorVisible(bool value)
{
    FDragIndicatorVisible = value;
    Repaint();
}

void TVellShellFrame::ApplyWorkerParams(const TVellWorkerParams& params)
{
    // The grid fields are set directly because SetUseDefaultTheme at the end repaints once for all
    // of them.
    FIsShowGrid = params.IsShowGrid();
    FGridSize = params.SnapGridSize();
    FGridColor = params.GridLineColor();
    SetUseDefaultTheme(params.IsShellFrameDrawDefault(), params.ShellFrameFillColor(), params.ShellFrameStrokeColor());
}

void TVellShellFrame::SetPageworkerScale(float value)
{
    // The scale changes only how thick lines are drawn, so no new layout is needed.
    FPageworkerScale = value;
    Repaint();
}

// ---- Painting.

void TVellShellFrame::Paint(Fmx::TCanvas& canvas)
{
    if (Width() * Height() == 0)
        return;
    // Must run before FBorderBmp is tested below, since a pending reload can add or remove that
    // image.
    EnsurePictures();
    // Worked out again from the current margins, so the background and grid drawn below agree with
    // them.
    FContentRect = RoundRectF(QRectF(QPointF(LeftMargin(), TopMargin()), FContentSize));
    // The body picture is stretched over the whole control. Without one, the platform and draw
    // mode decide what is drawn, and web or custom pages get no frame at all.
    if (!FBorderBmp.isNull())
        canvas.DrawBitmap(FBorderBmp, QRectF(QPointF(0, 0), FBorderBmp.size()), LocalRect(),
                          float(AbsoluteOpacity()), false);
    else if (FProjectPlatform == TVellPlatform::MtDesktop)
        PaintDesktop(canvas);
    else if (HasDevice() && FShellDrawModel == TShellDrawMode::SmWireframe)
        PaintWireframe(canvas);
    if (FIsPreview)
        PaintPictures(canvas);
    else
        PaintDragIndicator(canvas);
    // Painted after the frame, so the page's colour covers whatever the frame drew in the screen
    // area; the grid and grip then go on top.
    canvas.FillRect(FContentRect, 0, 0, Fmx::AllCorners, float(AbsoluteOpacity()),
                    Fmx::TBrush(Fmx::TBrushKind::Solid, FColor));
    PaintGrid(canvas);
    PaintSizeGrip(canvas);
}

void TVellShellFrame::PaintPictures(Fmx::TCanvas& canvas)
{
    const float opacity = float(AbsoluteOpacity());
    if (!FTopCenter.isNull() && !FTopCenterRect.isEmpty())
        canvas.DrawBitmap(FTopCenter, QRectF(QPointF(0, 0), FTopCenter.size()), FTopCenterRect, opacity, false);
    if (!FBottomCenter.isNull() && !FBottomCenterRect.isEmpty())
        canvas.DrawBitmap(FBottomCenter, QRectF(QPointF(0, 0), FBottomCenter.size()), FBottomCenterRect, opacity,
                          false);
}

void TVellShellFrame::PaintDesktop(Fmx::TCanvas& canvas)
{
    // A scale of 0 counts as not set and is taken as 1, which also keeps the divisions below
    // valid.
    const float s = FPageworkerScale ? FPageworkerScale : 1;
    const float opacity = float(AbsoluteOpacity());
    canvas.FillRect(LocalRect(), DesktopRadius, DesktopRadius, Fmx::AllCorners, opacity,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF505050));
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, FIsPreview ? 0xFFE0E0E0 : FBorderColor);
    // Divided by the zoom, the line stays one pixel wide on screen: at zoom 2 it is 0.5 units.
    // Drawing the rectangle in by half that width keeps the whole stroke inside the control.
    outline.SetThickness(1 / s);
    canvas.DrawRect(DeflateRectF(LocalRect(), 0.5 / s), DesktopRadius, DesktopRadius, Fmx::AllCorners, opacity,
                    outline);
    const qreal right = Width() - float(FFramePadding.Right);
    if (FCurrentPage) {
        // The white fill for the title is set on the shared canvas, so its state is saved and put
        // back.
        const int state = canvas.SaveState();
        canvas.Fill().SetColor(0xFFFFFFFF);
        // The rectangle is built from two corner points, not from a point and a size. It ends 28
        // units before the right limit, which leaves 20 units free before the 8-unit close mark.
        canvas.FillText(QRectF(QPointF(10, 5), QPointF(right - 28, 20)),
                        FCurrentPage->Title(), false, opacity, {}, Fmx::TTextAlign::Leading);
        canvas.RestoreState(state);
    }
    Fmx::TStrokeBrush mark(Fmx::TBrushKind::Solid, 0xAAFFFFFF);
    mark.SetThickness(2);
    // Centred in the title bar's height: with a top margin of 30 it starts at (30 - 8) / 2 = 11.
    const QRectF close(right - 8, (TopMargin() - 8) / 2, 8, 8);
    canvas.DrawLine(close.topLeft(), close.bottomRight(), opacity, mark);
    canvas.DrawLine(close.topRight(), close.bottomLeft(), opacity, mark);
}

float TVellShellFrame::WireframeRadius() const
{
    // The radius follows the project's default page size, not the current content, so resizing the
    // page does not change the corners. A shorter side of 384 gives 64 on an iOS phone and 24 on
    // other devices.
    const QSize size = ProjectDefaultPageSize.isEmpty() ? QSize(384, 384) : ProjectDefaultPageSize;
    const float side = float(std::min(size.width(), size.height()));
    const bool iosPhone = FShellOS == TShellOS::SoIOS && FProjectPlatform == TVellPlatform::MtMobile;
    return side / (iosPhone ? 6 : 16);
}

void TVellShellFrame::PaintWireframe(Fmx::TCanvas& canvas)
{
    const float s = FPageworkerScale ? FPageworkerScale : 1;
    const float opacity = float(AbsoluteOpacity());
    const float r = WireframeRadius();
    // Run mode draws the outline alone and leaves the body unfilled.
    if (!FIsPreview)
        canvas.FillRect(LocalRect(), r, r, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, FFillColor));
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, FIsPreview ? 0xFFE0E0E0 : FBorderColor);
    outline.SetThickness(1 / s);
    canvas.DrawRect(DeflateRectF(LocalRect(), 0.5 / s), r, r, Fmx::AllCorners, opacity, outline);
}

// Handles keep their size on screen at every zoom and sit on whole device
// pixels, so they stay crisp: positions are worked out in device pixels and
// mapped back.
namespace {

// Converts between page units and device pixels for one painting pass. It is built from the canvas
// matrix at that moment, so it must not be kept once the matrix changes.
struct TDeviceMap {
    QTransform ToDevice;
    QTransform FromDevice;
    qreal Scale;

    explicit TDeviceMap(const Fmx::TCanvas& canvas)
        : ToDevice(canvas.Matrix()), FromDevice(canvas.Matrix().inverted()),
          Scale(std::max<qreal>(1e-6, std::hypot(canvas.Matrix().m11(), canvas.Matrix().m12())))
    {
    }
    // The page point whose device position is the pixel grid point nearest p,
    // moved by offset device pixels (0.5 centres a one-pixel line).
    QPointF Snap(const QPointF& p, qreal offset = 0) const
    {
        // Example: at a plain zoom of 2, x = 10.3 maps to 20.6, is rounded to 21 and comes back as
        // 10.5.
        const QPointF d = ToDevice.map(p);
        return FromDevice.map(QPointF(std::round(d.x()) + offset, std::round(d.y()) + offset));
    }
    // At scale 2, 3 device pixels are 1.5 page units.
    qreal Page(qreal devicePixels) const { return devicePixels / Scale; }
};

} // namespace

void TVellShellFrame::PaintDragIndicator(Fmx::TCanvas& canvas)
{
    if (!HasDevice() || !FDragIndicatorVisible)
        return;
    const TDeviceMap map(canvas);
    const float opacity = float(AbsoluteOpacity());
    const qreal w = Width();
    const qreal h = Height();
    const bool portrait = FScreenOrientation == TVellScreenOrientation::MoPortrait;
    // Three short bars in the middle of the bottom band: the page's sizer.
    const QPointF centre(w / 2, h - (TopMargin() + BottomMargin()) / 4);
    Fmx::TStrokeBrush bar(Fmx::TBrushKind::Solid, 0xFFFAFAFA);
    bar.SetThickness(float(map.Page(2)));
    // Only the centre is snapped. The bars are then offset by whole device pixels, which keeps
    // their spacing even: each is 40 pixels long and 2 thick, with 5 pixels from one to the next.
    const QPointF origin = map.Snap(centre);
    for (int i = -1; i <= 1; ++i) {
        const QPointF left = origin + QPointF(-map.Page(20), map.Page(5 * i));
        const QPointF right = origin + QPointF(map.Page(20), map.Page(5 * i));
        canvas.DrawLine(left, right, opacity, bar);
    }
    // The camera dot above the screen (beside it when turned).
    Fmx::TStrokeBrush ring(Fmx::TBrushKind::Solid, 0xFFFAFAFA);
    ring.SetThickness(float(map.Page(1)));
    const QPointF camera = map.Snap(portrait ? QPointF(w / 2, TopMargin() / 2) : QPointF(LeftMargin() / 2, h / 2));
    const qreal r = map.Page(3);
    // Drawn in by half the ring's one-pixel stroke, so the dot stays within 6 device pixels
    // across.
    canvas.DrawEllipse(DeflateRectF(QRectF(camera - QPointF(r, r), QSizeF(2 * r, 2 * r)), map.Page(0.5)), opacity,
                       ring);
}

// The window's corner grip: three diagonal strokes.
void TVellShellFrame::PaintSizeGrip(Fmx::TCanvas& canvas)
{
    if (FProjectPlatform != TVellPlatform::MtDesktop || FIsPreview)
        return;
    const TDeviceMap map(canvas);
    Fmx::TStrokeBrush line(Fmx::TBrushKind::Solid, 0xCCFFFFFF);
    line.SetThickness(float(map.Page(1)));
    // The shell's corner is snapped first and then moved 3 device pixels inwards, so the strokes
    // keep clear of the outline.
    const QPointF corner = map.Snap(QPointF(Width(), Height())) - QPointF(map.Page(3), map.Page(3));
    for (int step = 1; step <= 3; ++step) {
        // The strokes cut the corner at 3, 6 and 9 device pixels, each longer than the one before.
        const qreal d = map.Page(3 * step);
        canvas.DrawLine(corner - QPointF(d, 0), corner - QPointF(0, d), float(AbsoluteOpacity()), line);
    }
}

void TVellShellFrame::PaintGrid(Fmx::TCanvas& canvas)
{
    // The size test also protects the loops below, which would not advance with a step of 0.
    if (FGridSize <= 0 || FIsPreview || !FIsShowGrid)
        return;
    const float s = FPageworkerScale ? FPageworkerScale : 1;
    // Above zoom 1 lines get thinner in page units to stay one pixel wide: 0.25 at zoom 4. At zoom
    // 1 and below they stay one unit thick.
    const float t = 1 / std::max(1.0f, s);
    const float opacity = float(AbsoluteOpacity());
    Fmx::TStrokeBrush line(Fmx::TBrushKind::Solid, FGridColor);
    line.SetThickness(t);
    const QRectF c = FContentRect;
    const qreal x0 = std::round(c.left());
    const qreal y0 = std::round(c.top());
    int n = 0;
    for (qreal x = x0; x < c.right(); x += FGridSize, ++n)
        if (n > 0)
            canvas.DrawLine(QPointF(x - t / 2, y0 + 1), QPointF(x - t / 2, c.bottom() - 1),
                            n % 4 == 0 ? opacity : opacity * 0.4f, line);
    // Starts again at 0, so the horizontal lines have their own count of strong and faint ones.
    n = 0;
    for (qreal y = y0; y < c.bottom(); y += FGridSize, ++n)
        if (n > 0)
            canvas.DrawLine(QPointF(x0 + 1, y - t / 2), QPointF(c.right() - 1, y - t / 2),
                            n % 4 == 0 ? opacity : opacity * 0.4f, line);
}
