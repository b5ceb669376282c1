#pragma once
// Helpers several kinds share: the table that lays item lists out in
// columns, the password mask of text inputs, and keeping an auto-sized text
// anchored at its alignment side when its width changes.
#include "platform/fmx/TCanvas.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class TVellComponent;
class TVellTextComponent;

// Whether the component lies on a page of the mobile or pad platform.
bool IsMobileOrPadPage(const TVellComponent& com);
// The width a new bar, keyboard or input starts with: on a mobile or pad page
// it spans the page (its root group), elsewhere it is 340.
float MobileDockWidth(const TVellComponent& com);
// The root group the component lies in, or null before it is placed.
const TVellComponent* RootGroupComOf(const TVellComponent& com);
// The side of a check or radio mark: 15 on mobile and pad pages, else 13.
float DefaultMarkSize(const TVellComponent& com);
// The text width and a third of the font size, each rounded up; 0 for no
// text.
float PaddedTextWidth(const Fmx::TFont& font, const QString& text);
// The height of the text's lines (of one line for no text).
float TextBlockHeight(const Fmx::TFont& font, const QString& text);
// The height of one line of text (measured on a sample that reaches above
// and below the baseline).
float LineHeight(const Fmx::TFont& font);
// The caption a new component starts with: its catalogue name in the Chinese
// interface, else its kind's type id.
QString DisplayNameOrTypeID(const TVellComponent& com);
// Full opacity for the canvas calls.
inline constexpr float Opaque = 1;
// One-colour brushes for drawing the kinds.
Fmx::TBrush SolidFill(Fmx::TAlphaColor colour);
Fmx::TStrokeBrush SolidStroke(Fmx::TAlphaColor colour, float thickness = 1);
// The picture in one colour, its alpha kept.
QImage Recolour(const QImage& source, Fmx::TAlphaColor colour);
// Tells the page worker's editor that properties changed, when there is one.
void NotifyComPropsChanged(TVellComponent& com, const QStringList& names);
// Item rectangles as stored (RectFArrayToJson); nothing for a text that is
// no such list.
QList<QRectF> ItemRectsFromText(const QString& text);

// A table of cells; rows may have different lengths.
class TGridData {
public:
    enum class TDataFitMode { dfLefRight, dfTopBottom };

    void Clear() { FData.clear(); }
    // Puts the values into rows of columnCount cells: row by row
    // (dfLefRight) or column by column (dfTopBottom). Raises EPlainError
    // "Incorrect ColumnCount" for a count below 1, leaving the table as it was.
    void FitData(const QStringList& texts, int columnCount, TDataFitMode mode);
    void FitData(const QList<QVariant>& values, int columnCount, TDataFitMode mode);
    // An invalid variant outside the table.
    QVariant GetCell(int row, int column) const;
    // A row past the end adds one row at the end; a column past the row's
    // end pads the row with invalid variants.
    void SetCell(int row, int column, const QVariant& value);
    int RowCount() const { return int(FData.size()); }

private:
    QList<QList<QVariant>> FData;
};

// One dot per character in the canvas's fill, vertically centred in rect,
// placed by the horizontal alignment; dots that would leave rect on the
// right end the row.
void DrawPasswordDots(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, Fmx::TTextAlign align,
                      float opacity);

// For an auto-sized text component, already sized to its text, whose width
// was oldWidth:
// moves it so that its right edge (right alignment) or its centre (centre
// alignment) stays put.
void KeepAutoSizeTextAnchor(TVellTextComponent& com, float oldWidth);
