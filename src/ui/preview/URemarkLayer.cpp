/*
 * Sizes, places and paints the remark note. ShowLayer sets the text first, because that fixes the
 * size from which PlaceFor then decides the side of the mouse, and only then shows the layer.
 * Sizes come from a cache by text, and a cut found while measuring makes Paint keep a bottom row
 * for "...".
 */
#include "ui/preview/URemarkLayer.h"

#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <algorithm>
#include <cmath>

TRemarkLayer::TRemarkLayer()
{
    SetHitTest(false);
    SetVisible(false);
}

Fmx::TFont TRemarkLayer::NoteFont()
{
    Fmx::TFont font;
    font.Size = 12;
    return font;
}

TRemarkLayer::TMeasured TRemarkLayer::Measure(const QString& text)
{
    if (const auto found = FMeasured.constFind(text); found != FMeasured.cend())
        return *found;
    const Fmx::TFont font = NoteFont();
    const QRectF block = Fmx::TCanvas::MeasureText(font, QRectF(0, 0, MaxTextWidth, 100000), text, true, {},
                                                   Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading);
    const float lineWidth = float(std::round(Fmx::TCanvas::TextWidth(font, text)));
    TMeasured measured;
    measured.IsCut = block.height() > MaxTextHeight;
    // The wrapped block is at most 370 wide, but a short remark takes its one-line width: 120 wide
    // and 18 high gives a note of 170 by 58. A block 500 high is cut and stops at 400.
    measured.Size = QSizeF(std::min(float(block.width()), lineWidth) + 50, std::min(float(block.height()) + 40, MaxHeight));
    // Emptied as a whole, so the cache never holds more than 512 texts.
    if (FMeasured.size() >= 512)
        FMeasured.clear();
    FMeasured.insert(text, measured);
    return measured;
}

void TRemarkLayer::SetNoteText(const QString& text)
{
    // The mouse moving over one component shows the same note elsewhere:
    // only a new text is measured again.
    if (text == FText && !Size().isEmpty())
        return;
    FText = text;
    const TMeasured measured = Measure(text);
    FLastRowText = measured.IsCut ? QStringLiteral("...") : QString();
    SetSize(measured.Size);
    Repaint();
}

QPointF TRemarkLayer::PlaceFor(float x, float y) const
{
    if (const Fmx::TControl* parent = Parent()) {
        // In a parent 800 wide, a layer 170 wide asked for at 700 would end at 870, so its corner
        // goes to 530.
        if (x + float(Width()) > parent->Width())
            x -= float(Width());
        if (y + float(Height()) > parent->Height())
            y -= float(Height());
    }
    return QPointF(std::trunc(x), std::trunc(y));
}

void TRemarkLayer::ShowLayer(const QString& text, float x, float y)
{
    SetNoteText(text);
    SetPosition(PlaceFor(x, y));
    SetVisible(true);
}

void TRemarkLayer::Paint(Fmx::TCanvas& canvas)
{
    const QRectF box = LocalRect().translated(Offset, Offset);
    canvas.FillRect(box, 3, 3, Fmx::AllCorners, 0.9f, Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFFFACF4E));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, 0xFF000000);
    canvas.DrawRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3, Fmx::AllCorners, 1, stroke);
    canvas.Font() = NoteFont();
    canvas.Fill().SetColor(0xFF000000);
    QRectF textRect = box.adjusted(10, 10, -10, -10);
    if (!FLastRowText.isEmpty())
        textRect.setBottom(textRect.bottom() - LastRowHeight);
    // The clip keeps wrapped lines out of the "..." row. It must be lifted before that row is
    // drawn, since the row lies just below it.
    const int saved = canvas.SaveState();
    canvas.IntersectClipRect(textRect);
    canvas.FillText(textRect, FText, true, 1, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading);
    canvas.RestoreState(saved);
    if (!FLastRowText.isEmpty()) {
        const QRectF row(textRect.left(), textRect.bottom(), textRect.width(), LastRowHeight);
        canvas.FillText(row, FLastRowText, false, 1, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
    }
}
