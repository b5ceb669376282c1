/*
 * Works out the size of a page's screen and of the device or window around it, then paints that
 * shell, the page background and the grid. Changes of page, platform, orientation, shell system or
 * draw mode go through ApplyShellChange, which picks the picture's metrics, then the content size,
 * then the margins, as the margins are worked out from the other two. LayoutShell leaves its
 * results in the frame padding, FContentRect and FShellSize, which painting and the owner rely on.
 * The colour, grid and scale setters only repaint.
 */
#include "editor/UVellShellFrame.h"

#include "Libs/QxLib/UGeometryUtils.h"
#include "PCommon/Pages/UVellPage.h"
#include "Platform/Fmx/TCanvas.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Where the screen lies inside each device's picture.
struct TShellMetrics {
    // MetricsFor fills these by position, so their order must not change: screen width and height,
    // then the top, bottom, left and right borders.
    float InterSizeX, InterSizeY, BorderTop, BorderBottom, BorderLeft, BorderRight;
};

// Each system has one set for phones and one for everything else. The numbers are in the picture's
// own units and describe the device held upright.
TShellMetrics MetricsFor(TShellOS os, bool phone)
{
    if (os == TShellOS::SoIOS)
        return phone ? TShellMetrics{760, 1342, 213, 214, 48, 44} : TShellMetrics{1251, 1663, 162, 172, 78, 76};
    return phone ? TShellMetrics{685, 1218, 117, 99, 36, 35} : TShellMetrics{892, 1298, 172, 164, 61, 55};
}

// The last resort when neither the page nor the document gives a usable size. Phones and pads have
// no fixed size here and keep the current one.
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
    // LayoutShell divides by the picture's screen size, so the metrics are filled before a layout
    // can run.
    ApplyShellMetrics();
}

void TVellShellFrame::SetCurrentPage(TVellPage* page)
{
    FCurrentPage = page;
    FPageDocument = page ? page->PageDocument() : nullptr;
    // Without a document only the two pointers change: size, colours and layout stay as they were,
    // and OnShellChange is not called.
    if (!FPageDocument)
        return;
    // The fields are set directly and not through their setters, so the layout runs and
    // OnShellChange fires just once, at the end.
    FScreenOrientation = FPageDocument->ScreenOrientation();
    FProjectPlatform = FPageDocument->VellPlatform();
    // Editing always shows the Android wireframe; preview has its own.
    FShellDrawModel = TShellDrawMode::SmWireframe;
    FShellOS = TShellOS::SoAndroid;
    // A stored colour of 0 counts as none and gives opaque white.
    FColor = FPageDocument->BackgroundColor() ? FPageDocument->BackgroundColor() : 0xFFFFFFFF;
    ApplyShellChange();
}

void TVellShellFrame::SetShellOS(TShellOS value)
{
    FShellOS = value;
    ApplyShellChange();
}

void TVellShellFrame::SetShellDrawModel(TShellDrawMode value)
{
    FShellDrawModel = value;
    ApplyShellChange();
}

void TVellShellFrame::SetScreenOrientation(TVellScreenOrientation value)
{
    FScreenOrientation = value;
    ApplyShellChange();
}

void TVellShellFrame::SetProjectPlatform(TVellPlatform value)
{
    FProjectPlatform = value;
    ApplyShellChange();
}

void TVellShellFrame::SetContentSize(const QSizeF& value)
{
    // Lays out again without calling OnShellChange. With a page set, the size lasts only until the
    // next ApplyShellChange, which works it out anew.
    if (FContentSize == value)
        return;
    FContentSize = value;
    LayoutShell();
    Repaint();
}

void TVellShellFrame::ApplyShellChange()
{
    ApplyShellMetrics();
    UpdateContentSize();
    LayoutShell();
    // Called after the layout, so a listener already finds the new content and shell sizes.
    if (OnShellChange)
        OnShellChange(this);
    Repaint();
}

void TVellShellFrame::ApplyShellMetrics()
{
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
    QSizeF size = FPageDocument->DefaultPageSize();
    // Only on these platforms can a page bring its own size; phones, pads and the rest start from
    // the document's default.
    const bool sizedByPage = FProjectPlatform == TVellPlatform::MtWeb ||
                             FProjectPlatform == TVellPlatform::MtDesktop ||
                             FProjectPlatform == TVellPlatform::MtCustom;
    if (sizedByPage && !FPageDocument->PageSize().isEmpty())
        size = FPageDocument->PageSize();
    if (size.isEmpty())
        size = PlatformDefaultSize(FProjectPlatform, FContentSize);
    // A device page that is turned away from the default orientation swaps its sides: 360 by 640
    // becomes 640 by 360.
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
    // The third and fourth values are sums: margins of 8, 30, 8 and 8 are passed on as 8, 30, 16
    // and 38.
    FFramePadding = Fmx::TBounds(left, top, left + right, top + bottom);
}

void TVellShellFrame::LayoutShell()
{
    const float w = float(FContentSize.width());
    const float h = float(FContentSize.height());
    // Web and custom pages match none of the cases below and so keep zero margins.
    SetMargins(0, 0, 0, 0);
    if (FProjectPlatform == TVellPlatform::MtDesktop) {
        // The 30 units at the top make room for the title and the cross that PaintDesktop draws.
        SetMargins(8, 30, 8, 8);
    } else if (HasDevice() && FShellDrawModel == TShellDrawMode::SmNone) {
        SetMargins(0, 10, 0, 10);
    } else if (HasDevice()) {
        const bool portrait = FScreenOrientation == TVellScreenOrientation::MoPortrait;
        // The factors shrink the picture's borders as much as its screen. A 360 by 640 page in the
        // upright Android phone gives 360 / 685 and 640 / 1218, both about 0.525, so the left
        // border of 36 becomes about 18.9 and the top one of 117 about 61.5.
        float kx = (portrait ? w : h) / FInterSizeX;
        float ky = (portrait ? h : w) / FInterSizeY;
        // The margins never exceed the picture's own; both keep their ratio.
        if (kx > 1) {
            ky /= kx;
            kx = 1;
        }
        // Here kx is at most 1, so dividing it cannot push it over again. Factors of 2 and 3 first
        // become 1 and 1.5, then 0.67 and 1, and the ratio of 2 to 3 is kept.
        if (ky > 1) {
            kx /= ky;
            ky = 1;
        }
        // Turned to the left, the picture's top border lies on the left, its right one on top, its
        // bottom one on the right and its left one below. Each border keeps the factor of its own
        // axis.
        if (portrait)
            SetMargins(FBorderLeft * kx, FBorderTop * ky, FBorderRight * kx, FBorderBottom * ky);
        else // the device turned to the left
            SetMargins(FBorderTop * ky, FBorderRight * kx, FBorderBottom * ky, FBorderLeft * kx);
    }
    // The screen is rounded to whole coordinates, while the shell size below keeps the fractions
    // of the margins.
    FContentRect = RoundRectF(QRectF(LeftMargin(), TopMargin(), w, h));
    FShellSize = QSizeF(w + LeftMargin() + RightMargin(), h + TopMargin() + BottomMargin());
}

void TVellShellFrame::SetColor(Fmx::TAlphaColor value)
{
    FColor = value;
    Repaint();
}

void TVellShellFrame::SetBorderColor(Fmx::TAlphaColor value)
{
    FBorderColor = value;
    Repaint();
}

void TVellShellFrame::SetFillColor(Fmx::TAlphaColor value)
{
    FFillColor = value;
    Repaint();
}

void TVellShellFrame::SetGridSize(int value)
{
    FGridSize = value;
    Repaint();
}

void TVellShellFrame::SetIsShowGrid(bool value)
{
    FIsShowGrid = value;
    Repaint();
}

void TVellShellFrame::SetPageworkerScale(float value)
{
    FPageworkerScale = value;
    Repaint();
}

// ---- Painting.

void TVellShellFrame::Paint(Fmx::TCanvas& canvas)
{
    if (Width() * Height() == 0)
        return;
    FContentRect = RoundRectF(QRectF(QPointF(LeftMargin(), TopMargin()), FContentSize));
    if (FProjectPlatform == TVellPlatform::MtDesktop)
        PaintDesktop(canvas);
    else if (HasDevice() && FShellDrawModel == TShellDrawMode::SmWireframe)
        PaintWireframe(canvas);
    // Covers the screen part of the shell just painted, so it has to come after the shell and
    // before the grid.
    canvas.FillRect(FContentRect, 0, 0, Fmx::AllCorners, float(AbsoluteOpacity()),
                    Fmx::TBrush(Fmx::TBrushKind::Solid, FColor));
    PaintGrid(canvas);
}

void TVellShellFrame::PaintDesktop(Fmx::TCanvas& canvas)
{
    // A scale of 0 counts as 1, as the outline's thickness is divided by it. At scale 2 the line
    // is 0.5 units thick and so still one pixel on screen.
    const float s = FPageworkerScale ? FPageworkerScale : 1;
    const float opacity = float(AbsoluteOpacity());
    canvas.FillRect(LocalRect(), DesktopRadius, DesktopRadius, Fmx::AllCorners, opacity,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF505050));
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, FIsPreview ? 0xFFE0E0E0 : FBorderColor);
    outline.SetThickness(1 / s);
    // Pulled in by half the line's thickness, so the whole outline lies inside the frame.
    canvas.DrawRect(DeflateRectF(LocalRect(), 0.5 / s), DesktopRadius, DesktopRadius, Fmx::AllCorners, opacity,
                    outline);
    const qreal right = Width() - float(FFramePadding.Right);
    if (FCurrentPage) {
        // The title changes the canvas's fill colour, so the state is saved and put back around
        // it.
        const int state = canvas.SaveState();
        canvas.Fill().SetColor(0xFFFFFFFF);
        // The title ends 28 units before the right edge, which leaves 20 units free in front of
        // the cross.
        canvas.FillText(QRectF(QPointF(10, 5), QPointF(right - 28, 20)),
                        FCurrentPage->Title(), false, opacity, {}, Fmx::TTextAlign::Leading);
        canvas.RestoreState(state);
    }
    Fmx::TStrokeBrush mark(Fmx::TBrushKind::Solid, 0xAAFFFFFF);
    mark.SetThickness(2);
    // The cross is 8 by 8 and centred in the top margin: with a margin of 30 it starts at 11.
    const QRectF close(right - 8, (TopMargin() - 8) / 2, 8, 8);
    canvas.DrawLine(close.topLeft(), close.bottomRight(), opacity, mark);
    canvas.DrawLine(close.topRight(), close.bottomLeft(), opacity, mark);
}

float TVellShellFrame::WireframeRadius() const
{
    // Taken from the project's default size and not from the page, so the pages of a project share
    // one corner radius. The fallback of 384 gives 384 / 16 = 24, or 64 for the iOS phone.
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
    // In preview the body stays unfilled and only a light outline shows.
    if (!FIsPreview)
        canvas.FillRect(LocalRect(), r, r, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, FFillColor));
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, FIsPreview ? 0xFFE0E0E0 : FBorderColor);
    outline.SetThickness(1 / s);
    canvas.DrawRect(DeflateRectF(LocalRect(), 0.5 / s), r, r, Fmx::AllCorners, opacity, outline);
    if (FIsPreview || !FDragIndicatorVisible)
        return;
    // The drag indicator under the screen and the camera above it.
    Fmx::TStrokeBrush light(Fmx::TBrushKind::Solid, 0xFFFAFAFA);
    light.SetThickness(2);
    const float w = float(Width());
    const float h = float(Height());
    // Centred a quarter of the bottom margin above the lower edge. With a height of 700 and a
    // margin of 52 the top line is at 700 - 13 - 5 + 1 = 683, and the other two follow at 688 and
    // 693.
    const QRectF grip(w / 2 - 20, std::trunc(h - BottomMargin() / 4 - 5) + 1, 40, 10);
    for (qreal y : {grip.top(), grip.center().y(), grip.bottom()})
        canvas.DrawLine(QPointF(grip.left(), y), QPointF(grip.right(), y), opacity, light);
    light.SetThickness(1);
    const bool portrait = FScreenOrientation == TVellScreenOrientation::MoPortrait;
    // On a turned device the picture's top border is on the left, so the camera moves into the
    // left margin.
    const QPointF camera =
        portrait ? QPointF(w / 2 - 3, TopMargin() / 2 - 3) : QPointF(LeftMargin() / 2 - 3, h / 2 - 3);
    canvas.DrawEllipse(DeflateRectF(QRectF(camera, QSizeF(6, 6)), 0.5), opacity, light);
}

void TVellShellFrame::PaintGrid(Fmx::TCanvas& canvas)
{
    // A step of zero or less must stop here, as the loops below would never reach the far edge
    // with it.
    if (FGridSize <= 0 || FIsPreview || !FIsShowGrid)
        return;
    const float s = FPageworkerScale ? FPageworkerScale : 1;
    // Zoomed in, a line stays one pixel thick, such as 0.5 units at scale 2. Zoomed out it is one
    // unit and gets thinner with the canvas.
    const float t = 1 / std::max(1.0f, s);
    const float opacity = float(AbsoluteOpacity());
    Fmx::TStrokeBrush line(Fmx::TBrushKind::Solid, FGridColor);
    line.SetThickness(t);
    const QRectF c = FContentRect;
    const qreal x0 = std::round(c.left());
    const qreal y0 = std::round(c.top());
    int n = 0;
    // The line at n = 0 would lie on the screen's edge and is left out. Every fourth line has full
    // strength: with a grid of 8 the lines at 8, 16 and 24 are faint and the one at 32 is strong.
    for (qreal x = x0; x < c.right(); x += FGridSize, ++n)
        if (n > 0)
            canvas.DrawLine(QPointF(x - t / 2, y0 + 1), QPointF(x - t / 2, c.bottom() - 1),
                            n % 4 == 0 ? opacity : opacity * 0.4f, line);
    // Counting starts again, so the strong horizontal lines are measured from the top edge.
    n = 0;
    for (qreal y = y0; y < c.bottom(); y += FGridSize, ++n)
        if (n > 0)
            canvas.DrawLine(QPointF(x0 + 1, y - t / 2), QPointF(c.right() - 1, y - t / 2),
                            n % 4 == 0 ? opacity : opacity * 0.4f, line);
}
