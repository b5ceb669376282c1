/*
 * Draws a phone or tablet frame around a screen area, and works out how large the frame must be
 * for a given content size. Both tasks start from one table of upright artwork sizes and margins.
 * Paint derives its scales from the control's size, draws body, details and volume buttons in
 * upright coordinates under a possible quarter turn, then undoes the turn for the status bar.
 * Along the way it sets FScreenRect, which the status bar shortens, so the content callback at the
 * end finds the area that is left. The setters store a value and ask for a repaint.
 */
#include "model/components/kinds/devices/UShellBox.h"

#include "platform/fmx/TCanvas.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

using Fmx::TAlphaColor;
using Fmx::TCanvas;

namespace {

// The upright artwork of a device: its size and the screen's distances from
// the frame's edges.
struct TShellArt {
    qreal W, H;
    // Left, top, right and bottom margins. For stAndroid they leave a screen of 344 - 18 - 18 =
    // 308 by 702 - 63 - 90 = 549.
    qreal L, T, R, B;
    qreal Radius;
};

// Declared ahead because Art needs it before its definition.
bool IsKnown(TShellType type);

// Unknown types draw as the first device rather than reading past the table.
const TShellArt& Art(TShellType type)
{
    // Indexed by the number of the enum value, so the rows must keep the order of TShellType. A
    // new device needs a row here and a higher upper bound in IsKnown.
    static const TShellArt arts[] = {
        {344, 702, 18, 63, 18, 90, 40}, // stAndroid
        {340, 702, 20, 83, 20, 83, 45}, // stIOS
        {521, 702, 35, 58, 35, 68, 25}, // stTablet
        {491, 702, 32, 67, 32, 67, 25}, // stIPad
    };
    return arts[IsKnown(type) ? int(type) : 0];
}

bool IsKnown(TShellType type)
{
    return int(type) >= 0 && int(type) <= int(TShellType::stIPad);
}

bool IsPhone(TShellType type)
{
    return type == TShellType::stAndroid || type == TShellType::stIOS;
}

// Besides the button itself, this decides the outline's thickness and which of the two status bar
// layouts is drawn.
bool HasHomeButton(TShellType type)
{
    return type == TShellType::stIOS || type == TShellType::stIPad;
}

constexpr TAlphaColor StatusBarColor = 0xFF000000;
const QString StatusTime = QStringLiteral("12:00AM");

QRectF CentredRect(const QPointF& centre, qreal w, qreal h)
{
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

QPainterPath Slot(const QRectF& rect)
{
    QPainterPath path;
    // A corner radius of half the height turns both ends into half circles.
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    return path;
}

QPainterPath Disc(const QPointF& centre, qreal diameter)
{
    QPainterPath path;
    // addEllipse takes radii, so the diameter is halved.
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

// A fan of three arcs over a dot, fitting rect.
QPainterPath WirelessPath(const QRectF& rect)
{
    QPainterPath path;
    const QPointF apex(rect.center().x(), rect.bottom());
    path.moveTo(apex);
    // The ellipse is twice as high as rect, which puts its centre on the apex at rect's bottom
    // edge. The arc runs from 45 to 135 degrees, the upper quarter, and closing it gives one solid
    // wedge. A rect of 13 by 9 uses an ellipse of 13 by 18.
    path.arcTo(QRectF(apex.x() - rect.width() / 2, rect.top(), rect.width(), rect.height() * 2), 45, 90);
    path.closeSubpath();
    return path;
}

} // namespace

struct TShellBox::TPaintScales {
    // Upright control size divided by artwork size, then adjusted by the stretch mode in Scales.
    qreal Sx = 1, Sy = 1;
    // For round parts and the corner radius.
    qreal K = 1;
    // The margins' scales.
    qreal Msx = 1, Msy = 1;
    // Detail sizes never grow beyond the artwork.
    qreal Dsx = 1, Dsy = 1;
    // The upright size of the control.
    qreal Uw = 0, Uh = 0;
    bool Sideways = false;
};

TShellBox::TShellBox()
{
    SetHitTest(false);
}

template <class T>
void TShellBox::Store(T& field, T value)
{
    // An unchanged value causes no repaint. Field and value share one template type, so a setter
    // has to pass exactly the field's type.
    if (field == value)
        return;
    field = value;
    Repaint();
}

void TShellBox::SetShellBorderColor(TAlphaColor value) { Store(FShellBorderColor, value); }
void TShellBox::SetScreenColor(TAlphaColor value) { Store(FScreenColor, value); }
void TShellBox::SetScreenBorderColor(TAlphaColor value) { Store(FScreenBorderColor, value); }
void TShellBox::SetScreenBorderVisible(bool value) { Store(FScreenBorderVisible, value); }
void TShellBox::SetDirection(TDirection value) { Store(FDirection, value); }
void TShellBox::SetShowStatusBar(bool value) { Store(FShowStatusBar, value); }
void TShellBox::SetShellType(TShellType value) { Store(FShellType, value); }
void TShellBox::SetShellStyle(TShellStyle value) { Store(FShellStyle, value); }
void TShellBox::SetShowVolumnButtons(bool value) { Store(FShowVolumnButtons, value); }
void TShellBox::SetScreenBorderStretchMode(TScreenBorderStretchMode value) { Store(FScreenBorderStretchMode, value); }

void TShellBox::SetShellBackground(TAlphaColor value)
{
    const QColor c = Fmx::AlphaColorToQColor(value);
    // Weighted brightness from 0 to 255. A white shell gives 255 and gets the darker button grey;
    // a black one gives 0 and gets the lighter grey, so the buttons stand out on both.
    const bool light = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() > 128;
    FButtonColor = light ? 0xFF808080 : 0xFF999999;
    FShellBackground = value;
    Repaint();
}

void TShellBox::ShellScreenSize(TShellType shellType, QSizeF& size)
{
    // An unknown type leaves size untouched, whereas Art would fall back to the first device. The
    // result is the whole artwork, frame included: 340 by 702 for stIOS.
    if (!IsKnown(shellType))
        return;
    size = QSizeF(Art(shellType).W, Art(shellType).H);
}

QSizeF TShellBox::CalculateSizeByContentSize(const QSizeF& contentSize, QRectF& screenRect, TShellType shellType,
                                             TDirection direction, bool showStatusBar,
                                             TScreenBorderStretchMode stretchMode)
{
    const bool sideways = direction == TDirection::SmHori;
    // From here on u is the content's extent across the upright device and w the extent along it,
    // so the margins need no second set for sideways.
    const qreal u = sideways ? contentSize.height() : contentSize.width();
    const qreal w = sideways ? contentSize.width() : contentSize.height();
    const TShellArt& art = Art(shellType);
    qreal sx = u / (art.W - art.L - art.R);
    qreal sy = w / (art.H - art.T - art.B);
    // The scales apply to the margins, as the content keeps its own size. For stAndroid with
    // content 154 by 549, sx is 0.5 and sy is 1. bmEquality uses 0.5 for both, giving an origin of
    // (9, 32) and a frame of 172 by 626, while bmDifferent keeps the two apart. bmEqualityMin also
    // takes the smaller one but lets it exceed 1.
    switch (stretchMode) {
    case TScreenBorderStretchMode::bmDifferent:
        sx = std::min<qreal>(sx, 1);
        sy = std::min<qreal>(sy, 1);
        break;
    case TScreenBorderStretchMode::bmEquality:
        sx = sy = std::min<qreal>(std::min(sx, sy), 1);
        break;
    case TScreenBorderStretchMode::bmFiexd:
        sx = sy = 1;
        break;
    case TScreenBorderStretchMode::bmEqualityMin:
        sx = sy = std::min(sx, sy);
        break;
    }
    QPointF origin(std::round(art.L * sx), std::round(art.T * sy));
    QSizeF frame((art.L + art.R) * sx + u, (art.T + art.B) * sy + w);
    if (sideways) {
        // Turned sideways, the upright top margin lies on the left and the right margin on top.
        // Swapping x and y is enough because left and right margins are equal in each row of the
        // table.
        origin = QPointF(origin.y(), origin.x());
        frame.transpose();
    }
    // Added after the swap because the status bar runs along the top in both directions. Content
    // of 308 by 549 in an upright stAndroid then needs 344 by 722, with the screen starting at y
    // 83.
    if (showStatusBar) {
        frame.setHeight(frame.height() + 20);
        origin.setY(origin.y() + 20);
    }
    screenRect = QRectF(origin, contentSize);
    return QSizeF(std::round(frame.width()), std::round(frame.height()));
}

TShellBox::TPaintScales TShellBox::Scales() const
{
    const TShellArt& art = Art(FShellType);
    TPaintScales s;
    s.Sideways = FDirection == TDirection::SmHori;
    // Sideways, the control's height is the width of the upright device, so the ratios below
    // compare like with like.
    s.Uw = s.Sideways ? Height() : Width();
    s.Uh = s.Sideways ? Width() : Height();
    s.Sx = s.Uw / art.W;
    s.Sy = s.Uh / art.H;
    // For a stAndroid control of 688 by 702 the ratios are 2 and 1. bmEquality takes 2 for both,
    // bmEqualityMin takes 1 and would stop at 1.5, bmFiexd ignores the size, and bmDifferent keeps
    // 2 and 1.
    switch (FScreenBorderStretchMode) {
    case TScreenBorderStretchMode::bmEquality:
        s.Sx = s.Sy = std::max(s.Sx, s.Sy);
        break;
    case TScreenBorderStretchMode::bmFiexd:
        s.Sx = s.Sy = 1;
        break;
    case TScreenBorderStretchMode::bmEqualityMin:
        s.Sx = s.Sy = std::min<qreal>(std::min(s.Sx, s.Sy), 1.5);
        break;
    case TScreenBorderStretchMode::bmDifferent:
        break;
    }
    const bool different = FScreenBorderStretchMode == TScreenBorderStretchMode::bmDifferent;
    // Round parts need a single scale or they would become ovals. It stops at 1 except in
    // bmEquality, where it follows the common scale.
    s.K = FScreenBorderStretchMode == TScreenBorderStretchMode::bmEquality ? s.Sx
                                                                          : std::min<qreal>({s.Sx, s.Sy, 1});
    // In bmDifferent the margins shrink with the control but do not grow past the artwork: at Sx =
    // 2 the left margin of stAndroid stays 18, and the extra width goes to the screen.
    s.Msx = different ? std::min<qreal>(s.Sx, 1) : s.Sx;
    s.Msy = different ? std::min<qreal>(s.Sy, 1) : s.Sy;
    s.Dsx = std::min<qreal>(s.Sx, 1);
    s.Dsy = std::min<qreal>(s.Sy, 1);
    return s;
}

void TShellBox::Paint(TCanvas& canvas)
{
    const TPaintScales s = Scales();
    const TShellArt& art = Art(FShellType);
    // Everything of the device is drawn upright; sideways the artwork's top
    // turns to the left.
    const QRectF upScreen = QRectF(QPointF(std::round(art.L * s.Msx), std::round(art.T * s.Msy)),
                                   QPointF(std::round(s.Uw - art.R * s.Msx), std::round(s.Uh - art.B * s.Msy)));
    // Maps an upright point (x, y) to (y, Height - x), a quarter turn to the left. With a height
    // of 344, the point (18, 63) lands on (63, 326).
    const QTransform upright = s.Sideways ? QTransform(0, -1, 1, 0, 0, Height()) : QTransform();
    // Kept in the control's own coordinates, unlike upScreen, because the status bar and the
    // content callback work outside the turn.
    FScreenRect = upright.mapRect(upScreen);

    const int state = canvas.SaveState();
    canvas.MultiplyMatrix(upright);
    PaintBody(canvas, s, upScreen);
    PaintDetails(canvas, s, upScreen);
    if (FShowVolumnButtons && IsPhone(FShellType))
        PaintVolumeButtons(canvas, s);
    // The turn has to end here: the status bar is laid out from FScreenRect, which is already
    // turned, and its text must stay level.
    canvas.RestoreState(state);

    if (FShowStatusBar)
        PaintStatusBar(canvas, std::min<qreal>({s.Sx, s.Sy, 1}));
    // Comes last so that the content is painted over the finished shell, with FScreenRect already
    // reduced by the status bar.
    if (FOnContentPainting)
        FOnContentPainting(this);
}

void TShellBox::PaintBody(TCanvas& canvas, const TPaintScales& s, const QRectF& screen)
{
    const qreal radius = Art(FShellType).Radius * s.K;
    const QRectF frame(0, 0, s.Uw, s.Uh);
    QPainterPath body;
    // With the odd-even rule the screen rectangle cuts a hole in the body, so the shell colour
    // does not show through a translucent screen colour.
    body.setFillRule(Qt::OddEvenFill);
    body.addRoundedRect(frame, radius, radius);
    // Margins larger than a small control give a negative screen size; the body is then drawn
    // solid and the screen is skipped.
    if (screen.width() > 0 && screen.height() > 0)
        body.addRect(screen);
    FFill.SetColor(FShellBackground);
    canvas.FillPath(body, 1, FFill);

    if (screen.width() > 0 && screen.height() > 0) {
        FFill.SetColor(FScreenColor);
        canvas.FillRect(screen, 0, 0, Fmx::AllCorners, 1, FFill);
        if (FScreenBorderVisible) {
            FStroke.SetColor(FScreenBorderColor);
            FStroke.SetThickness(1);
            QPainterPath line;
            line.addRect(screen.adjusted(-0.5, -0.5, 0.5, 0.5));
            canvas.DrawPath(line, 1, FStroke);
        }
    }

    const bool roundShell = HasHomeButton(FShellType);
    // Shells with a home button get a heavier line of 2 * K, at least 1, unless the style is
    // wireframe. The others get 1.
    const qreal thickness =
        FShellStyle == TShellStyle::sWireframe || !roundShell ? 1 : std::max<qreal>(2 * s.K, 1);
    FStroke.SetColor(FShellBorderColor);
    FStroke.SetThickness(float(thickness));
    QPainterPath outline;
    // Moved inward by half the thickness so that the whole stroke stays inside the control.
    outline.addRoundedRect(frame.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2), radius,
                           radius);
    canvas.DrawPath(outline, 1, FStroke);
}

// Simulation fills the shape and the other styles outline it, so callers build one path for both.
void TShellBox::PaintButtonShape(TCanvas& canvas, const QPainterPath& path)
{
    if (FShellStyle == TShellStyle::sSimulation) {
        FFill.SetColor(FButtonColor);
        canvas.FillPath(path, 1, FFill);
    } else {
        FStroke.SetColor(FButtonColor);
        FStroke.SetThickness(1);
        canvas.DrawPath(path, 1, FStroke);
    }
}

void TShellBox::PaintHomeButton(TCanvas& canvas, const QPointF& centre, float diameter)
{
    if (FShellStyle == TShellStyle::sSimulation) {
        FFill.SetColor(FShellBackground);
        canvas.FillPath(Disc(centre, diameter), 1, FFill);
        FFill.SetColor(FShellBorderColor);
        // The ring is the area between two circles under the odd-even rule. For a diameter of 45
        // the outer circle is 42 across and the inner one 39.
        const QRectF inner = CentredRect(centre, diameter, diameter).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addEllipse(inner);
        ring.addEllipse(inner.adjusted(1.5, 1.5, -1.5, -1.5));
        canvas.FillPath(ring, 1, FFill);
    }
    FStroke.SetColor(FShellBorderColor);
    FStroke.SetThickness(1);
    // Drawn for each style, and after the fills so that they do not cover it.
    canvas.DrawPath(Disc(centre, diameter), 1, FStroke);
}

void TShellBox::PaintSoftKeys(TCanvas& canvas, const QRectF& band)
{
    // Menu (a square), home (a circle) and back (an arrow), each in a box
    // as high as the band at the left, middle and right of it.
    const qreal h = band.height();
    const QRectF menu(band.left(), band.top(), h, h);
    const QRectF home(band.center().x() - h / 2, band.top(), h, h);
    const QRectF back(band.right() - h, band.top(), h, h);
    QPainterPath keys;
    // The odd-even rule turns each pair of nested shapes into a hollow one. With a band 15 high,
    // the square's outline runs from 1.5 to 3.75 inside its box, 2.25 thick.
    keys.setFillRule(Qt::OddEvenFill);
    keys.addRect(menu.adjusted(h * 0.1, h * 0.1, -h * 0.1, -h * 0.1));
    keys.addRect(menu.adjusted(h * 0.25, h * 0.25, -h * 0.25, -h * 0.25));
    keys.addEllipse(home);
    keys.addEllipse(home.adjusted(h * 0.15, h * 0.15, -h * 0.15, -h * 0.15));
    QPainterPath arrow;
    // The tip is at the middle left. The head takes the left half of the box at full height, and
    // the shaft runs from 30 to 70 percent of the height.
    arrow.moveTo(back.left(), back.center().y());
    arrow.lineTo(back.left() + h * 0.5, back.top());
    arrow.lineTo(back.left() + h * 0.5, back.top() + h * 0.3);
    arrow.lineTo(back.right(), back.top() + h * 0.3);
    arrow.lineTo(back.right(), back.bottom() - h * 0.3);
    arrow.lineTo(back.left() + h * 0.5, back.bottom() - h * 0.3);
    arrow.lineTo(back.left() + h * 0.5, back.bottom());
    arrow.closeSubpath();
    PaintButtonShape(canvas, keys.united(arrow));
}

void TShellBox::PaintDetails(TCanvas& canvas, const TPaintScales& s, const QRectF& screen)
{
    const qreal midX = s.Uw / 2;
    const qreal topMargin = screen.top();
    // The middle of the strip under the screen, where the home button goes. For stIOS at artwork
    // size the screen ends at 619, so this is (619 + 702) / 2 = 660.5.
    const qreal bottomMid = (screen.bottom() + s.Uh) / 2;
    QPainterPath parts;
    // Offsets are artwork units times the capped detail scales, measured from the centre line and
    // the screen's edges, so the parts follow the margins. An unknown type gets no details, though
    // its body is drawn as the first device.
    switch (FShellType) {
    case TShellType::stAndroid: {
        const QRectF speaker(midX - 32 * s.Dsx, topMargin / 2 - 6 * s.Dsy, 64 * s.Dsx, 6 * s.Dsy);
        parts.addPath(Slot(speaker));
        parts.addPath(Disc(QPointF(midX + 82 * s.Dsx, speaker.center().y()), 12 * s.K));
        PaintButtonShape(canvas, parts);
        // The two terms are the gap under the screen and half the band's height, since CentredRect
        // wants the centre. At artwork size the band runs from 37.5 to 52.5 under the screen,
        // within the margin of 90.
        PaintSoftKeys(canvas, CentredRect(QPointF(midX, screen.bottom() + 37.5 * s.Dsy + 7.5 * s.Dsy), 225 * s.Dsx,
                                          15 * s.Dsy));
        break;
    }
    case TShellType::stIOS: {
        const QRectF speaker = CentredRect(QPointF(midX, topMargin / 2), 45 * s.Dsx, 6 * s.Dsy);
        parts.addPath(Slot(speaker));
        parts.addPath(Disc(QPointF(speaker.left() - 27 * s.Dsx, speaker.center().y()), 12 * s.K));
        parts.addPath(Disc(QPointF(midX, speaker.center().y() - 15 * s.Dsy), 6 * s.K));
        PaintButtonShape(canvas, parts);
        PaintHomeButton(canvas, QPointF(midX, bottomMid), float(45 * s.K));
        break;
    }
    case TShellType::stTablet: {
        const QRectF speaker = CentredRect(QPointF(midX, topMargin / 2), 50 * s.Dsx, 6 * s.Dsy);
        parts.addPath(Slot(speaker));
        parts.addPath(Disc(QPointF(midX + 155 * s.Dsx, speaker.center().y()), 12 * s.K));
        PaintButtonShape(canvas, parts);
        // Again gap plus half the height: the band of 25 runs from 21.5 to 46.5 under the screen,
        // within the margin of 68.
        PaintSoftKeys(canvas, CentredRect(QPointF(midX, screen.bottom() + 21.5 * s.Dsy + 12.5 * s.Dsy), 380 * s.Dsx,
                                          25 * s.Dsy));
        break;
    }
    case TShellType::stIPad:
        parts.addPath(Disc(QPointF(midX, topMargin / 2), 12 * s.K));
        PaintButtonShape(canvas, parts);
        PaintHomeButton(canvas, QPointF(midX, bottomMid), float(45 * s.K));
        break;
    }
}

void TShellBox::PaintVolumeButtons(TCanvas& canvas, const TPaintScales& s)
{
    struct TBar {
        bool Right;
        qreal Top, Height;
    };
    // Top and Height are artwork units down the upright device, scaled by Sy below. Paint calls
    // this for phones only, so whatever is not stIOS uses the Android bars.
    static const TBar iosBars[] = {{true, 150, 50}, {false, 90, 30}, {false, 150, 50}, {false, 210, 50}};
    static const TBar androidBars[] = {{true, 120, 60}, {true, 200, 40}};
    const bool ios = FShellType == TShellType::stIOS;
    const TBar* begin = ios ? std::begin(iosBars) : std::begin(androidBars);
    const TBar* end = ios ? std::end(iosBars) : std::end(androidBars);
    const qreal w = 4 * s.Sx;
    QPainterPath bars;
    for (const TBar* bar = begin; bar != end; ++bar) {
        // The bars sit outside the frame, from Uw to the right or from -w up to 0, so they extend
        // past the control's bounds.
        const QRectF r(bar->Right ? s.Uw : -w, bar->Top * s.Sy, w, bar->Height * s.Sy);
        // Round only on the outer side: the inner half is square.
        QPainterPath round, square;
        round.addRoundedRect(r, w / 2, w / 2);
        // Covers the half next to the frame, which squares off the two corners there. With w = 4
        // on the right side, the square part is the first 2 units.
        square.addRect(bar->Right ? r.adjusted(0, 0, -w / 2, 0) : r.adjusted(w / 2, 0, 0, 0));
        bars = bars.united(round.united(square));
    }
    if (FShellStyle == TShellStyle::sSimulation) {
        FFill.SetColor(FShellBorderColor);
        canvas.FillPath(bars, 1, FFill);
    } else {
        FStroke.SetColor(FShellBorderColor);
        FStroke.SetThickness(1);
        canvas.DrawPath(bars, 1, FStroke);
    }
}

void TShellBox::PaintStatusBar(TCanvas& canvas, float scale)
{
    // Without a usable screen there is no band, and FScreenRect stays as Paint set it.
    if (FScreenRect.width() <= 0 || FScreenRect.height() <= 0)
        return;
    const qreal h = 20 * scale;
    const QRectF band(FScreenRect.left(), FScreenRect.top(), FScreenRect.width(), h);
    FFill.SetColor(StatusBarColor);
    canvas.FillRect(band, 0, 0, Fmx::AllCorners, 1, FFill);
    // Takes the band off the area left for content. This does not add up over repaints, because
    // Paint sets FScreenRect afresh each time; the drawing below uses band, which still has the
    // full strip.
    FScreenRect.setTop(FScreenRect.top() + h);

    const QColor bandColor = Fmx::AlphaColorToQColor(StatusBarColor);
    // Picks black or white to contrast with the band. The black bar colour gives 0, so text and
    // symbols are white.
    const bool light = 0.299 * bandColor.red() + 0.587 * bandColor.green() + 0.114 * bandColor.blue() > 128;
    const TAlphaColor fore = light ? 0xFF000000 : 0xFFFFFFFF;
    FFill.SetColor(fore);
    FStroke.SetColor(fore);
    FStroke.SetThickness(1);
    // The font has to be set before the TextWidth calls below, which place the symbols next to the
    // text.
    canvas.Font().Size = 10 * scale;
    canvas.Font().Weight = 400;
    // The canvas's own fill gets the colour as well as FFill, since the FillText calls are given
    // no fill of their own.
    canvas.Fill().SetColor(fore);
    const qreal midY = band.center().y();
    const qreal s = scale;

    if (HasHomeButton(FShellType)) {
        qreal x = band.left() + 5 * s;
        QPainterPath dots;
        QPainterPath hollow;
        // Six circles 6 wide at steps of 7, the first three filled and the rest hollow. The loop
        // also moves x on: at scale 1 it goes from 5 to 47 after the band's left edge, and the
        // text that follows is placed from there.
        for (int i = 0; i < 6; ++i, x += 7 * s)
            (i < 3 ? dots : hollow).addEllipse(QPointF(x + 3 * s, midY), 3 * s, 3 * s);
        canvas.FillPath(dots, 1, FFill);
        canvas.DrawPath(hollow, 1, FStroke);
        const QString carrier = QStringLiteral("Plotvane");
        const qreal carrierW = canvas.TextWidth(carrier);
        canvas.FillText(QRectF(x + 2 * s, band.top(), carrierW + 2, h), carrier, false, 1, {},
                        Fmx::TTextAlign::Leading);
        canvas.FillPath(WirelessPath(QRectF(x + 6 * s + carrierW, midY - 4.5 * s, 13 * s, 9 * s)), 1, FFill);
        canvas.FillText(band, StatusTime, false, 1, {}, Fmx::TTextAlign::Center);
        // The 35 held back on the right is made up of the battery's 25, its 5 from the edge and a
        // gap of 5.
        canvas.FillText(QRectF(band.left(), band.top(), band.width() - 35 * s, h), QStringLiteral("100%"), false, 1,
                        {}, Fmx::TTextAlign::Trailing);
        const QRectF battery(band.right() - 5 * s - 25 * s, midY - 4.5 * s, 25 * s, 9 * s);
        QPainterPath outline;
        outline.addRect(battery);
        canvas.DrawPath(outline, 1, FStroke);
        canvas.FillRect(battery.adjusted(1.5, 1.5, -1.5, -1.5), 0, 0, Fmx::AllCorners, 1, FFill);
        return;
    }

    // Right-aligned: time, battery, signal bars, wireless, from the right.
    qreal right = band.right() - 5 * s;
    const qreal timeW = canvas.TextWidth(StatusTime);
    // The extra 2 units leave room for the measured text; the same 2 are taken off again when
    // right moves on.
    canvas.FillText(QRectF(right - timeW - 2, band.top(), timeW + 2, h), StatusTime, false, 1, {},
                    Fmx::TTextAlign::Trailing);
    right -= timeW + 2 + 5 * s;
    const QRectF battery(right - 7 * s, midY - 5.5 * s, 7 * s, 11 * s);
    QPainterPath outline;
    outline.addRect(battery);
    canvas.DrawPath(outline, 1, FStroke);
    canvas.FillRect(battery.adjusted(1, 2 * s, -1, -1), 0, 0, Fmx::AllCorners, 1, FFill);
    right = battery.left() - 5 * s;
    const qreal barW = 1.4 * s;
    const qreal heights[] = {7.6, 5.7, 3.8, 1.9};
    // Half of the tallest bar, 7.6, lies below the middle, so the group is centred in the band
    // while the bars share one base line.
    const qreal bottom = midY + 3.8 * s;
    QPainterPath bars;
    // Goes from right to left with falling heights, one bar width apart, so the bars rise towards
    // the right.
    for (int i = 0; i < 4; ++i)
        bars.addRect(QRectF(right - barW - i * 2 * barW, bottom - heights[i] * s, barW, heights[i] * s));
    canvas.FillPath(bars, 1, FFill);
    // Four bars and three gaps make 7 bar widths, 9.8 at scale 1, plus the gap of 5 before the
    // wireless symbol.
    right -= 7 * barW + 5 * s;
    canvas.FillPath(WirelessPath(QRectF(right - 11 * s, midY - 4 * s, 11 * s, 8 * s)), 1, FFill);
}
