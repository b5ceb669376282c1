/*
 * Paints a filled shape and a one-colour icon in a fixed sequence: the base control's painting,
 * then a preparation hook, then the content. Setters only store a value and ask for a repaint. The
 * icon uses the hook to put off its file and library lookups until it is painted, so setting a
 * value costs no disk access. PaintContent then draws the SVG text found, or a placeholder
 * outline.
 */
#include "model/components/core/UBasicControls.h"

#include "model/components/core/UVellIconFinderIntf.h"
#include "model/components/core/UVellSvgGlyph.h"

#include "base/core/Error.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <QColor>
#include <QFile>
#include <QRectF>

void TAbstractBasicControl::Paint(Fmx::TCanvas& canvas)
{
    Fmx::TControl::Paint(canvas);
    // This must come before PaintContent, which for an icon relies on the drawing loaded here.
    BeforePaintContent();
    PaintContent(canvas);
}

// ---------------------------------------------------------------- shape

void TBasicShape::SetBackgroundColor(Fmx::TAlphaColor value)
{
    if (FBackgroundColor == value)
        return;
    FBackgroundColor = value;
    Repaint();
}

void TBasicShape::SetBorderColor(Fmx::TAlphaColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    Repaint();
}

void TBasicShape::SetBorderVisible(bool value)
{
    if (FBorderVisible == value)
        return;
    FBorderVisible = value;
    Repaint();
}

void TBasicShape::SetShapeType(TBasicShapeType value)
{
    if (FShapeType == value)
        return;
    FShapeType = value;
    Repaint();
}

void TBasicShape::SetThickness(const TRange* value)
{
    FThickness.CopyFrom(value);
    Repaint();
}

void TBasicShape::PaintContent(Fmx::TCanvas& canvas)
{
    // The fill covers the full bounds and comes first, so that the border is drawn over its edge.
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, FBackgroundColor);
    const QRectF local = LocalRect();
    if (FShapeType == TBasicShapeType::SbEllipse)
        canvas.FillEllipse(local, 1, fill);
    else
        canvas.FillRect(local, 0, 0, Fmx::AllCorners, 1, fill);
    if (!FBorderVisible)
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FBorderColor);
    // A thickness of 4 on a shape 100 wide puts the line's centre at 2 and 98, so the stroke
    // covers 0 to 4 and 96 to 100.
    const float thickness = FThickness.Value();
    stroke.SetThickness(thickness);
    // Half the stroke inside: the border stays within the bounds.
    const QRectF inner = local.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    if (FShapeType == TBasicShapeType::SbEllipse)
        canvas.DrawEllipse(inner, 1, stroke);
    else
        canvas.DrawRect(inner, 0, 0, Fmx::AllCorners, 1, stroke);
}

// ---------------------------------------------------------------- icon

void TBasicIcon::SetColor(Fmx::TAlphaColor value)
{
    // Keeps the colour bits and replaces the alpha: 0x80112233 becomes 0xFF112233.
    FColor = (value & 0x00FFFFFF) | 0xFF000000;
    Repaint();
}

void TBasicIcon::SetSvgData(const ISvgAssetData* value)
{
    // Only marks the value as unresolved; LoadSvg clears the mark at the next paint.
    FSvgPending = true;
    if (value)
        FSvgData.Assign(value);
    else
        FSvgData.Clear();
    if (FSvgData.IsEmpty())
        FSvgLoaded = false;
    Repaint();
}

// A file that cannot be read or drawn falls back to the library's glyph of
// the same font and code, so a project moved to another computer still
// shows its icons.
void TBasicIcon::LoadSvg()
{
    FSvgPending = false;
    const QString url = FSvgData.URL;
    // A file whose drawing is already held is not read again when a value with the same address is
    // set.
    if (!url.isEmpty() && url != FLoadedSvgURL) {
        QFile file(url);
        if (file.open(QIODevice::ReadOnly)) {
            try {
                const QByteArray text = StripSvgSizeAttributes(file.readAll());
                // The members change only after the text has passed the check, so a bad file does
                // not overwrite the drawing held so far.
                if (IsValidSvg(text)) {
                    FSvgText = text;
                    FLoadedSvgURL = url;
                    FSvgLoaded = true;
                    return;
                }
            } catch (const EPlainError&) {
                // Not XML: the library's glyph below.
            }
        }
    }
    // The held drawing came from this very file, so the library must not replace it.
    if (!url.isEmpty() && url == FLoadedSvgURL && FSvgLoaded)
        return;
    TFoundSvgIcon found;
    IVellIconFinder* finder = VellIconFinder();
    if (finder && finder->FindSvgIcon(SvgIconName(FSvgData.FontName, FSvgData.FontCode), found, false)) {
        FSvgText = found.Svg;
        // A library drawing belongs to no file. With the address cleared, the next value set has
        // its file tried again, even if it names the same one.
        FLoadedSvgURL.clear();
        FSvgLoaded = true;
    }
}

void TBasicIcon::BeforePaintContent()
{
    // A found drawing is resolved once per value set, while an icon still without one is looked up
    // again at each paint.
    if (!FSvgData.IsEmpty() && (FSvgPending || !FSvgLoaded))
        LoadSvg();
}

void TBasicIcon::PaintContent(Fmx::TCanvas& canvas)
{
    const QRectF local = LocalRect();
    if (ShowsSvg()) {
        DrawSvgGlyph(canvas.Painter(), FSvgText, local, QColor::fromRgba(FColor));
        return;
    }
    // No drawing: a rounded outline marks the place.
    const float thickness = local.width() > 64 ? 2 : 1;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FColor);
    stroke.SetThickness(thickness);
    const QRectF inner = local.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    // The outline scales with the icon: 32 wide gives a radius of 4 and a stroke of 1, 80 wide
    // gives 10 and 2.
    const float radius = float(local.width() / 8);
    canvas.DrawRect(inner, radius, radius, Fmx::AllCorners, 1, stroke);
}
