/*
 * Gives the component kinds a ragged table of cells, page-dependent sizes, text measures and small
 * drawing helpers. Both table fills end in SetCell, which grows rows as needed. The sizes ask the
 * component's page layer for the platform and use the non-mobile values while there is no layer.
 * Apart from the table, nothing here keeps state between calls.
 */
#include "model/components/core/UVellComExts.h"

#include "base/core/Error.h"
#include "base/core/GeometryText.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellTextComponent.h"

#include <QJsonArray>
#include <QPainter>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

void TGridData::FitData(const QStringList& texts, int columnCount, TDataFitMode mode)
{
    QList<QVariant> values;
    for (const QString& text : texts)
        values << QVariant(text);
    FitData(values, columnCount, mode);
}

void TGridData::FitData(const QList<QVariant>& values, int columnCount, TDataFitMode mode)
{
    if (columnCount <= 0)
        throw EPlainError(QStringLiteral("Incorrect ColumnCount"));
    Clear();
    const int n = int(values.size());
    // Rounds up, so that a last partial row is counted: 7 values in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (n + columnCount - 1) / columnCount;
    int next = 0;
    if (mode == TDataFitMode::dfLefRight) {
        for (int r = 0; r < rows && next < n; ++r)
            for (int c = 0; c < columnCount && next < n; ++c)
                SetCell(r, c, values[next++]);
        return;
    }
    for (int r = 0; r < rows; ++r)
        FData.append(QList<QVariant>());
    // Each column is filled to the full row count before the next begins, so 7 values in 3 columns
    // give the rows 0 3 6, 1 4 and 2 5. Trailing columns can stay empty: 5 values in 4 columns
    // need 2 rows and use only 3 columns.
    for (int c = 0; c < columnCount && next < n; ++c)
        for (int r = 0; r < rows && next < n; ++r)
            SetCell(r, c, values[next++]);
}

QVariant TGridData::GetCell(int row, int column) const
{
    if (row < 0 || row >= FData.size() || column < 0 || column >= FData[row].size())
        return {};
    return FData[row][column];
}

void TGridData::SetCell(int row, int column, const QVariant& value)
{
    if (row < 0 || column < 0)
        return;
    // The row number is replaced, not padded up to: in a table of 2 rows, a value set at row 7
    // lands in row 2 and is read back from there.
    if (row >= FData.size()) {
        FData.append(QList<QVariant>());
        row = int(FData.size()) - 1;
    }
    QList<QVariant>& cells = FData[row];
    if (column < cells.size()) {
        cells[column] = value;
        return;
    }
    // Column 3 in a row of one cell first gets invalid cells at 1 and 2, so that the append lands
    // at 3.
    while (cells.size() < column)
        cells.append(QVariant());
    cells.append(value);
}

void DrawPasswordDots(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, Fmx::TTextAlign align,
                      float opacity)
{
    const int n = int(text.size());
    // The step from dot to dot; each dot is one unit narrower, which leaves the gap. Font size 14
    // gives steps of 7 and dots of 6. Below 2 a dot would have no size left.
    const double d = std::nearbyint(canvas.Font().Size / 2.0);
    if (n == 0 || d < 2)
        return;
    const double rowWidth = n * d;
    double x = rect.left();
    if (align == Fmx::TTextAlign::Center)
        x = rect.left() + (rect.width() - rowWidth) / 2;
    else if (align == Fmx::TTextAlign::Trailing)
        x = rect.right() - rowWidth;
    const double y = rect.top() + (rect.height() - (d - 1)) / 2;
    for (int i = 0; i < n; ++i, x += d) {
        // A centred or trailing row wider than rect starts left of it. Those dots are skipped
        // rather than ending the loop, since later ones fall inside.
        if (x < rect.left())
            continue;
        if (x + d - 1 > rect.right())
            break;
        canvas.FillEllipse(QRectF(x, y, d - 1, d - 1), opacity);
    }
}

void KeepAutoSizeTextAnchor(TVellTextComponent& com, float oldWidth)
{
    if (!com.IsAutoSize())
        return;
    // The width the component took for its text, compared with the width it
    // had: both include the same padding, so an unchanged text never moves.
    const float w = float(std::nearbyint(com.Width()));
    // The comparison is exact and w is rounded, so oldWidth should be a whole number too: an
    // unchanged 100.4 would count as a change.
    if (w == oldWidth)
        return;
    // With X 10 and a width going from 100 to 80, right alignment gives 30, keeping the right edge
    // at 110, and centre alignment gives 20, keeping the centre at 60. Other alignments keep X.
    float x = com.X();
    if (com.TextHAlign() == THoriAlign::HaRight)
        x = com.X() + oldWidth - w;
    else if (com.TextHAlign() == THoriAlign::HaCenter)
        x = com.X() + float(std::nearbyint((oldWidth - w) / 2));
    if (x != com.X())
        com.SetX(x);
}

bool IsMobileOrPadPage(const TVellComponent& com)
{
    const IPageWorkerLayer* layer = com.PageLayer();
    if (!layer)
        return false;
    const TVellPlatform platform = layer->GetPageDocumentPlatform();
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

const TVellComponent* RootGroupComOf(const TVellComponent& com)
{
    // The walk starts at the parent group, so com itself is not tested; a chain that ends without
    // a root group gives null.
    const IVellGroup* group = com.ParentGroup();
    while (group && !group->IsRootGroup())
        group = group->GroupCom().ParentGroup();
    return group ? &group->GroupCom() : nullptr;
}

float MobileDockWidth(const TVellComponent& com)
{
    const TVellComponent* root = IsMobileOrPadPage(com) ? RootGroupComOf(com) : nullptr;
    // The fixed width also serves a mobile or pad component that has no root group yet, or whose
    // root group has no width.
    return root && root->Width() > 0 ? float(root->Width()) : 340;
}

float DefaultMarkSize(const TVellComponent& com)
{
    return IsMobileOrPadPage(com) ? 15 : 13;
}

float PaddedTextWidth(const Fmx::TFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // The two parts are rounded separately: a text 40.2 wide at font size 12 gives 41 + 4 = 45.
    return std::ceil(Fmx::TCanvas::TextWidth(font, text)) + std::ceil(font.Size / 3);
}

float TextBlockHeight(const Fmx::TFont& font, const QString& text)
{
    // A space stands in for an empty text so that there is a line to measure.
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    return float(Fmx::TCanvas::MeasureText(font, QRectF(0, 0, 100000, 100000), measured, false, {},
                                           Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading)
                     .height());
}

void NotifyComPropsChanged(TVellComponent& com, const QStringList& names)
{
    if (IPageWorkerLayer* layer = com.PageLayer())
        if (IWorkerEditor* editor = layer->GetWorkerEditor())
            editor->NotifyPropertiesChange(&com, names);
}

QList<QRectF> ItemRectsFromText(const QString& text)
{
    QList<QRectF> rects;
    // Only a conversion error is absorbed; any other exception reaches the caller.
    try {
        JsonToRectFArray(text, rects);
    } catch (const EConvertError&) {
        // A damaged list is laid out afresh at the next measure.
    }
    return rects;
}

float LineHeight(const Fmx::TFont& font)
{
    return Fmx::TCanvas::TextHeight(font, QStringLiteral("^p"));
}

QString DisplayNameOrTypeID(const TVellComponent& com)
{
    // A component without a model shows its type id even in the Chinese interface.
    if (LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese && com.Model())
        return com.Model()->GetDisplayName();
    return com.TypeID();
}

Fmx::TBrush SolidFill(Fmx::TAlphaColor colour)
{
    return Fmx::TBrush(Fmx::TBrushKind::Solid, colour);
}

Fmx::TStrokeBrush SolidStroke(Fmx::TAlphaColor colour, float thickness)
{
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, colour);
    stroke.SetThickness(thickness);
    return stroke;
}

QImage Recolour(const QImage& source, Fmx::TAlphaColor colour)
{
    // The conversion gives an image with an alpha channel to paint on, and source itself stays
    // unchanged.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // SourceIn replaces the colour and scales the fill by the alpha already there: an opaque red
    // fill turns a half-transparent pixel into half-transparent red and leaves clear pixels clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), QColor::fromRgba(colour));
    return image;
}
