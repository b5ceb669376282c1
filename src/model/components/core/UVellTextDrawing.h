#pragma once
// Drawing routines shared by text kinds: radio and check marks with their
// labelled forms, the scroll bars any component may show, the faded colour
// of disabled items, and the display text of the text area. They draw on the
// canvas in the caller's coordinates and keep no state.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellTypes.h"

#include <QRectF>
#include <QString>

class TVellTextComponent;

// The colour at opacity 0.4 (alpha byte 102).
Fmx::TAlphaColor FadedColor(Fmx::TAlphaColor color);

void DrawRadioMark(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor markColor, bool checked,
                   float opacity);
void DrawCheckMark(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor markColor, bool checked,
                   float opacity);
// The outline thickness of a check mark.
float CheckMarkThickness(const QRectF& rect);

// Where a labelled mark puts its mark and its text inside rect.
struct TMarkItemBoxes {
    QRectF Mark;
    QRectF Text;
};
// The radio item rounds its mark box to whole pixels, the check item only
// truncates the mark's top.
TMarkItemBoxes RadioItemBoxes(const QRectF& rect, float markSize, float gap, TVellTextDirection direction);
TMarkItemBoxes CheckItemBoxes(const QRectF& rect, float markSize, float gap, TVellTextDirection direction);

// A mark with its text, in the component's font. The automatic-size flag and
// the two brushes are not used.
struct TMarkItemParams {
    QRectF Rect;
    const TRange* MarkSize = nullptr;
    bool Checked = false;
    bool AutoSize = false;
    const Fmx::TStrokeBrush* Stroke = nullptr;
    const Fmx::TBrush* Fill = nullptr;
    Fmx::TAlphaColor TextColor = 0xFF000000;
    THoriAlign TextAlign = THoriAlign::HaLeft;
    TVellTextDirection TextDirection = TVellTextDirection::tdRight;
    QString Text;
    Fmx::TAlphaColor MarkColor = 0xFF000000;
    TVellComStatus Status = TVellComStatus::MfEnabled;
    float Gap = 0;
};
void DrawRadioItem(Fmx::TCanvas& canvas, const TVellTextComponent& com, const TMarkItemParams& params);
void DrawCheckItem(Fmx::TCanvas& canvas, const TVellTextComponent& com, const TMarkItemParams& params);

// The thumb of a scroll bar at a progress of 0 to 100.
QRectF HorizontalScrollThumb(const QRectF& rect, float progress);
QRectF VerticalScrollThumb(const QRectF& rect, float progress);
void DrawHorizontalScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity);
void DrawVerticalScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity);

// One line of text centred in rect and turned a quarter: read from bottom to
// top (counterClockwise) or from top to bottom, as on a tab standing at the
// left or the right of its body. The canvas keeps its font and colour.
void FillTurnedText(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, bool counterClockwise,
                    float opacity);

// The text area's display text: its escape markers turned back into the
// characters they stand for; inline markup stays as typed.
QString ParseTextMarkup(const QString& text);
QString ParseTextMarkup(const TVellTextComponent& com);
