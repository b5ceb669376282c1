/*
 * Turns the component's text into rows and cells, measures them, paints them as a table and stores
 * the result as XML. A new text goes through DoTextItemsChanged, which settles the row links and
 * splits the lines into FCellItems, and then DoTextChanged, which trims and measures the cells and
 * reads the column configuration. Painting works from those cached measures and computes drawn
 * widths and heights from the current size and settings. It also leaves results behind: FRowRects,
 * FColumnRatio and the link areas come from the last paint, and PropertyToXML writes the first two
 * out.
 */
#include "model/components/kinds/tables/UVellComExtsDataGrid.h"

#include "base/core/GeometryText.h"
#include "base/core/FloatFormat.h"
#include "base/utils/UXmlKey.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellTextDrawing.h"

#include <QMarginsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

using UVellDataGrid::TCellMark;
using UVellDataGrid::TSortMark;

namespace {

// Shared by the cell marks and the sort arrows, which therefore keep this colour whatever the text
// or header colour is.
constexpr Fmx::TAlphaColor DataGridMarkColor = 0xFF666666;
// The least measured height of a row. It shows only when the item height is set lower: with an
// item height of 16, a row of small text is still 22 high.
constexpr int DataGridMinRowHeight = 22;
// Taken off the right of a header cell that has a sort arrow. The arrow uses 2 to 12 of it, which
// leaves 4 free.
constexpr qreal DataGridArrowRoom = 16;

// Pairs are replaced before single returns; the other way round, each "\r\n" would become two
// breaks and add an empty row. Empty parts are kept, so a blank line stays a row and an empty text
// still gives one line.
QStringList DataGridLines(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

// A letter other than L or R centres the text, a null one included.
Fmx::TTextAlign DataGridAlign(QChar letter)
{
    if (letter == QLatin1Char('L'))
        return Fmx::TTextAlign::Leading;
    if (letter == QLatin1Char('R'))
        return Fmx::TTextAlign::Trailing;
    return Fmx::TTextAlign::Center;
}

// A mark that is not one of the two check marks is drawn as a radio button, so callers must sort
// out TCellMark::None first, as both cell painters do.
void DataGridMark(Fmx::TCanvas& canvas, TCellMark mark, const QRectF& box, float opacity)
{
    if (mark == TCellMark::Check || mark == TCellMark::Checked)
        DrawCheckMark(canvas, box, DataGridMarkColor, mark == TCellMark::Checked, opacity);
    else
        DrawRadioMark(canvas, box, DataGridMarkColor, mark == TCellMark::RadioChecked, opacity);
}

} // namespace

// The virtual calls made while this runs reach the overrides of this class, not those of a class
// derived from it.
TVellDataGrid::TVellDataGrid(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The kind draws itself in every skin.
    FIsAutoDrawlSkin = false;
    SetBorderColor(0xFF666666);
    SetComMinSize(QSizeF(10, 10));
    SetSize(QSizeF(400, 200));
    ApplyDataGridDefaults();
}

void TVellDataGrid::ApplyDataGridDefaults()
{
    ResetTextToTypeID();
    // The model's colour is made fully opaque: 0x00EEEEEE becomes 0xFFEEEEEE. Without a model the
    // property keeps its declared default.
    if (TVellComModel* model = Model())
        SetInterlaceColor(model->GetInterlaceColor() | 0xFF000000u);
    FItemHeight.CopyFromNewDatas(DefaultItemHeight(), 16, 200, 1);
    // Has to come last: it splits and measures the text set above, and an auto-sized grid also
    // takes its height from the item height.
    DoTextItemsChanged(FText);
}

// Changes the field alone. The callers here split the text afterwards; without that, FCellItems
// would still hold the old rows.
void TVellDataGrid::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextDataGrid);
}

void TVellDataGrid::DoAutoSizeChanged(bool value)
{
    TVellMultiLinksTextComponent::DoAutoSizeChanged(value);
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

// The left padding of the model serves both sides of a cell. The fraction is cut before the test,
// so 0.8 counts as 0 and, like a negative value or no model, gives 6.
int TVellDataGrid::Padding() const
{
    const TVellComModel* model = const_cast<TVellDataGrid*>(this)->Model();
    const int padding = model ? int(model->GetPadding().left()) : 0;
    return padding > 0 ? padding : 6;
}

qreal TVellDataGrid::MarkSize() const
{
    return IsOnMobilePage() ? 15 : 13;
}

// ---------------------------------------------------------------- text and layout

void TVellDataGrid::DoTextItemsChanged(const QString& value)
{
    // The links are rebuilt from the text before it is split, so a blank text must be replaced by
    // the default first.
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(FText))
        ResetTextToTypeID();
    RebuildItemLinks(0, true);
    QStringList lines = DataGridLines(FText);
    const QString last = lines.isEmpty() ? QString() : lines.last();
    // Braces at both ends mark the configuration line. It is no row, so the link entry made for it
    // is dropped again and the links go on matching the rows by index.
    if (!last.isEmpty() && last.front() == QLatin1Char('{') && last.back() == QLatin1Char('}')) {
        DropLastItemLink();
        // A full-width comma is accepted as a separator in this line. Only the local copy is
        // changed; FText keeps what was typed.
        lines.last().replace(QChar(0xFF0C), QLatin1Char(','));
        // A text of nothing but the configuration gets an empty first row,
        // made as any row is: with its link and its interaction entry.
        if (lines.size() == 1) {
            // The second pass cannot end up here again: "{50,50}" becomes "\r\n{50,50}", which
            // splits into two lines.
            FText = QStringLiteral("\r\n") + FText;
            DoTextItemsChanged(FText);
            return;
        }
    }
    FCellItems.clear();
    // Takes up to MaxRows + 1 lines, so that a configuration line still fits below MaxRows rows.
    for (int i = 0; i < lines.size() && i <= UVellDataGrid::MaxRows; ++i)
        FCellItems.append(UVellDataGrid::SplitCells(lines[i]));
    // Still counts a configuration line; DoTextChanged takes it off.
    FRowCount = int(FCellItems.size());
    DoTextChanged();
}

void TVellDataGrid::DoTextChanged()
{
    TVellMultiLinksTextComponent::DoTextChanged();
    // The configuration line was cut into cells like a row, so it is joined again before it can be
    // recognised. It stays the last entry of FCellItems, and loops over rows must stop at
    // FRowCount.
    const bool hasConfig = !FCellItems.isEmpty() && UVellDataGrid::IsConfigLine(FCellItems.last().join(QLatin1Char(',')));
    FRowCount = int(FCellItems.size()) - (hasConfig ? 1 : 0);
    int columns = 0;
    // The configuration line counts here as well: if it was cut into three cells and the rows have
    // two, there are three columns, and the third keeps a measured width of 0.
    for (const QStringList& cells : FCellItems)
        columns = std::max(columns, int(cells.size()));
    columns = std::min(columns, UVellDataGrid::MaxColumns);
    for (int r = 0; r < FRowCount; ++r)
        for (int c = 0; c < FCellItems[r].size() && c < columns; ++c)
            FCellItems[r][c] = FCellItems[r][c].trimmed();
    // A grid being read gets its text before the font and sizes it is
    // measured with, and is measured once more when it may be drawn again:
    // measuring every cell now would be undone by that. Till then the
    // measures keep one entry per row and column.
    if (IsDrawingSuspended()) {
        // Entries that were there keep their old measure and added ones start at 0, for which
        // RowHeight falls back on the item height.
        FMeasuredWidths.resize(columns);
        FRowHeights.resize(FRowCount);
        return;
    }
    FMeasuredWidths = QList<int>(columns, 0);
    FRowHeights = QList<int>(FRowCount, DataGridMinRowHeight);
    const int P = Padding();
    const Fmx::TFont font = TextFont();
    for (int r = 0; r < FRowCount; ++r)
        for (int c = 0; c < FCellItems[r].size() && c < columns; ++c) {
            QString text = FCellItems[r][c];
            // A space stands in for an empty cell, so that it is measured as a line of text.
            if (text.isEmpty())
                text = QStringLiteral(" ");
            // The rectangle is far larger than a cell needs and wrapping is off, so the size found
            // is that of the text alone.
            const QRectF size = Fmx::TCanvas::MeasureText(font, QRectF(0, 0, 100000, 100000), text, false, {},
                                                          Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading);
            // Padding is added on both sides of the width: a text 50.2 wide with a padding of 6
            // needs 51 + 12 = 63. The height gets none.
            FMeasuredWidths[c] = std::max(FMeasuredWidths[c], int(std::ceil(size.width())) + 2 * P);
            FRowHeights[r] = std::max(FRowHeights[r], int(std::ceil(size.height())));
        }
    FColumns = UVellDataGrid::ConfigureColumns(FMeasuredWidths, hasConfig ? FCellItems.last().join(QLatin1Char(',')) : QString());
    // Adds up the measured widths, without the configured ratios. Each row counts with its
    // measured height or the item height, whichever is larger: 22 measured and 25 set gives 25.
    if (IsAutoSize()) {
        int width = 0, height = 0;
        for (int w : FMeasuredWidths)
            width += w;
        for (int r = 0; r < FRowCount; ++r)
            height += std::max(FRowHeights[r], int(std::nearbyint(FItemHeight.Value())));
        SetSize(QSizeF(width, height));
    }
    RepaintCom();
}

QList<int> TVellDataGrid::ColumnWidths() const
{
    // Worked out anew on each call from the current width, so a resize or a change of the scroll
    // bar needs no new measuring.
    return UVellDataGrid::ColumnWidths(FMeasuredWidths, FColumns, Width() - (ShowVerticalScrollBar() ? ScrollBarSpace() : 0));
}

QChar TVellDataGrid::ColumnAlign(int c) const
{
    // A letter from the configuration line wins over the alignment of the whole grid, which also
    // serves columns that have no configuration.
    if (c < FColumns.size() && !FColumns[c].Align.isNull())
        return FColumns[c].Align;
    switch (TextHAlign()) {
    case THoriAlign::HaLeft:
        return QLatin1Char('L');
    case THoriAlign::HaRight:
        return QLatin1Char('R');
    default:
        return QLatin1Char('C');
    }
}

qreal TVellDataGrid::HeaderHeight() const
{
    // With the header hidden, row 0 is laid out by RowHeight like the others. When shown, it grows
    // with its text: a setting of 22 and a first row measured at 40 gives 40. Without rows there
    // is no measure to read, and the setting stands alone.
    if (!FIsShowHead)
        return 0;
    const qreal header = std::nearbyint(FDataGridHeaderHeight.Value());
    return FRowCount > 0 ? std::max<qreal>(FRowHeights[0], header) : header;
}

qreal TVellDataGrid::RowHeight(int r) const
{
    // An index past the measured rows gets the item height alone.
    const int row = r < FRowHeights.size() ? FRowHeights[r] : 0;
    return std::max<qreal>(row, std::nearbyint(FItemHeight.Value()));
}

// ---------------------------------------------------------------- drawing

void TVellDataGrid::DrawContent(Fmx::TCanvas& canvas)
{
    // The order of the steps is the stacking order: the background and the row fills come first,
    // then the row lines and the selection, which LayRowsOut paints and which would cover the text
    // if it came after DrawCells. The column lines and the border go on top.
    const float opacity = float(AbsoluteOpacity());
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (FCellItems.isEmpty())
        return;
    if (FIsShowHead)
        canvas.FillRect(QRectF(0, 0, std::trunc(Width()), std::min<qreal>(HeaderHeight(), std::trunc(Height()))), 0, 0,
                        Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, FHeaderColor));
    if (FIsInterlace)
        FillInterlacedRows(canvas);
    if (FShowHLine)
        DrawRowLines(canvas);
    LayRowsOut(canvas);
    DrawCells(canvas);
    if (FShowVLine)
        DrawColumnLines(canvas);
    if (BorderVisible()) {
        // A stroke straddles its path, so a one-pixel border needs this half-pixel inset to stay
        // inside the bounds.
        Fmx::TStrokeBrush border(Fmx::TBrushKind::Solid, BorderColor());
        canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, opacity, border);
    }
    PlaceScrollBar();
}

void TVellDataGrid::PlaceScrollBar()
{
    // The bar runs beside the body rows, below the header.
    if (!ShowVerticalScrollBar())
        return;
    const QRectF bar(QPointF(Width() - ScrollBarSpace(), HeaderHeight()), QPointF(Width(), Height()));
    // Runs at the end of a paint, so the rectangle is handed on only when it differs from the one
    // already set.
    if (OwnVScrollBarRect() != bar)
        SetOwnScrollBarRects(bar, {});
}

void TVellDataGrid::FillInterlacedRows(Fmx::TCanvas& canvas)
{
    const Fmx::TBrush brush(Fmx::TBrushKind::Solid, FInterlaceColor);
    // At least 1, so that y keeps growing below the last text row and the loop ends.
    const qreal itemHeight = std::max<qreal>(1, FItemHeight.Value());
    qreal y = 0;
    // Rows past the text go on alternating with empty rows to the bottom.
    for (int r = 0; y < Height(); ++r) {
        qreal h = r < FRowCount ? std::max<qreal>(FRowHeights[r], FItemHeight.Value()) : itemHeight;
        if (r == 0 && FIsShowHead)
            h = HeaderHeight();
        // Odd rows are filled, so row 0 stays plain, be it header or body, and the row after it is
        // the first coloured one. The last fill is cut at the bottom: in a grid 200 high, a row of
        // 25 starting at 190 is filled for 10.
        if (r % 2 == 1)
            canvas.FillRect(QRectF(0, y, Width(), std::min<qreal>(y + h, Height()) - y), 0, 0, Fmx::AllCorners,
                            float(AbsoluteOpacity()), brush);
        y += h;
    }
}

void TVellDataGrid::DrawRowLines(Fmx::TCanvas& canvas)
{
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FSeparatorColor);
    const qreal itemHeight = std::max<qreal>(1, FItemHeight.Value());
    qreal y = 0;
    for (int r = 0; y < Height(); ++r) {
        // The height is added first, so each line lies below its row: a header of 22 and rows of
        // 25 give lines at 22, 47, 72 and so on. They go on past the text at the item height.
        y += r == 0 && FIsShowHead ? HeaderHeight() : r < FRowCount ? RowHeight(r) : itemHeight;
        if (y < Height())
            canvas.DrawLine(QPointF(0.5, y + 0.5), QPointF(Width() - 0.5, y + 0.5), float(AbsoluteOpacity()), stroke);
    }
}

// Gives each row its link area, records the row rectangles and fills the selected row. The heights
// must be chosen as in DrawCells, or the clickable areas would drift away from the text.
void TVellDataGrid::LayRowsOut(Fmx::TCanvas& canvas)
{
    const int linkCount = LinkCount();
    FRowRects.clear();
    qreal y = 0;
    for (int r = 0; r < FRowCount; ++r) {
        const qreal h = r == 0 && FIsShowHead ? HeaderHeight() : RowHeight(r);
        QRectF rect;
        if (r < linkCount) {
            // A row that starts below the bottom keeps an empty rectangle. It is still passed to
            // the link, which replaces the area of an earlier, taller layout.
            if (y < Height())
                rect = QRectF(QPointF(0, y + (r == 0 ? 0.01 : 0)), QPointF(Width(), std::min<qreal>(y + h, Height())));
            SetItemLinkArea(r, rect);
        }
        // Added for each row, empty rectangles included, so that the index here is the row number.
        FRowRects.append(rect);
        if (r == SelectedIndex() && y < Height()) {
            const bool header = r == 0 && FIsShowHead;
            // A selected header is filled with the header colour, so the selection does not show
            // on it.
            canvas.FillRect(QRectF(QPointF(0, y), QPointF(Width(), std::min<qreal>(y + h, std::trunc(Height())))), 0, 0,
                            Fmx::AllCorners, float(AbsoluteOpacity()),
                            Fmx::TBrush(Fmx::TBrushKind::Solid, header ? FHeaderColor : SelectedColor()));
        }
        y += h;
    }
}

void TVellDataGrid::DrawCells(Fmx::TCanvas& canvas)
{
    canvas.Font() = TextFont();
    const QList<int> widths = ColumnWidths();
    FColumnRatio.clear();
    qreal x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        // The share that ColumnRatioText writes out: a column of 100 in a grid 400 wide gives 25.
        // A grid without width gives 0 instead of a division by zero.
        FColumnRatio.append(Width() > 0 ? widths[c] * 100.0 / Width() : 0);
        qreal y = 0;
        for (int r = 0; r < FRowCount; ++r) {
            const qreal h = r == 0 && FIsShowHead ? HeaderHeight() : RowHeight(r);
            // Draws a row only if it ends above the bottom, so no line of text is cut through. In
            // a grid 100 high with a header of 22 and rows of 25, the row from 72 to 97 is drawn
            // and the one starting at 97 is not. Later rows lie lower still, so the column is
            // done.
            if (y + RowHeight(r) >= Height())
                break;
            // A row may have fewer cells than the widest one; the missing cells count as empty and
            // draw nothing.
            const QString text = c < FCellItems[r].size() ? FCellItems[r][c] : QString();
            if (x >= 0) {
                // Row 0 goes this way even with the header hidden, so its sort arrows are drawn
                // then too.
                if (r == 0)
                    DrawHeaderCell(canvas, text, c, x, widths[c]);
                else
                    DrawBodyCell(canvas, text, c, x, y, h, widths[c]);
            }
            y += h;
        }
        x += widths[c];
    }
}

void TVellDataGrid::DrawBodyCell(Fmx::TCanvas& canvas, const QString& text, int c, qreal x, qreal y, qreal h, int w)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    const QChar align = ColumnAlign(c);
    const qreal P = Padding(), M = MarkSize();
    const TCellMark mark = UVellDataGrid::MarkOf(t);
    if (mark != TCellMark::None) {
        // The centred offset is cut to a whole number: a mark of 13 in a column of 100 starts at
        // 43.
        const qreal left = align == QLatin1Char('L')   ? x + P
                           : align == QLatin1Char('R') ? x + w - P - M
                                                       : x + std::trunc((w - M) / 2);
        // The column is too narrow for the mark. A mark of 13 centred in a column of 10 would
        // start at -1 and reach into the column before, so it is left out.
        if (left < x)
            return;
        const QRectF box(std::nearbyint(left), std::nearbyint(y + std::trunc((h - M) / 2)), M, M);
        DataGridMark(canvas, mark, box, float(AbsoluteOpacity()));
        return;
    }
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, TextColor());
    // The text keeps the padding on both sides, the same amount that was added when the column was
    // measured.
    canvas.FillText(QRectF(QPointF(x + P, y), QPointF(x + w - P, y + h)), t, false, float(AbsoluteOpacity()), {},
                    DataGridAlign(align), Fmx::TTextAlign::Center);
}

void TVellDataGrid::DrawHeaderCell(Fmx::TCanvas& canvas, const QString& text, int c, qreal x, int w)
{
    if (x < 0 || text.trimmed().isEmpty())
        return;
    const qreal P = Padding(), M = MarkSize();
    // With the header hidden, the cell is as high as an ordinary first row.
    const qreal bottom = std::min<qreal>(FIsShowHead ? HeaderHeight() : RowHeight(0), std::trunc(Height()));
    // The right edge is the end of the column, but at most the grid's width less the padding. With
    // a padding of 6 in a grid 400 wide, a column of 100 at 0 runs from 6 to 100, and one at 300
    // from 306 to 394.
    QRectF rect(QPointF(x + P, 0), QPointF(std::min<qreal>(x + P + w, std::trunc(Width())) - P, bottom));
    if (rect.right() <= rect.left())
        return;
    QString shown;
    // From here on the text in "shown" is used, both to look for a cell mark and to draw.
    const TSortMark sort = UVellDataGrid::SortMarkOf(text, &shown);
    // Done before aligning, so right-aligned and centred content moves aside for the arrow.
    if (sort != TSortMark::None)
        rect.setRight(rect.right() - DataGridArrowRoom);
    const QChar align = ColumnAlign(c);
    const float opacity = float(AbsoluteOpacity());
    const TCellMark mark = UVellDataGrid::MarkOf(shown);
    if (mark != TCellMark::None) {
        const qreal left = align == QLatin1Char('L')   ? rect.left()
                           : align == QLatin1Char('R') ? rect.right() - P - M
                                                       : rect.center().x() - M / 2;
        DataGridMark(canvas, mark, QRectF(std::nearbyint(left), std::nearbyint(rect.center().y() - M / 2), M, M),
                     opacity);
    } else {
        canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, FIsShowHead ? FHeaderTextColor : TextColor());
        canvas.FillText(rect, shown, false, opacity, {}, DataGridAlign(align), Fmx::TTextAlign::Center);
    }
    if (sort == TSortMark::None)
        return;
    // A box 10 wide and 8 high, centred in the row: a height of 22 puts it from 7 to 15. It starts
    // 2 past the text's edge, inside the room set aside above.
    const QRectF box(QPointF(rect.right() + 2, std::nearbyint((bottom - 8) / 2)),
                     QPointF(rect.right() + 12, std::nearbyint((bottom + 8) / 2)));
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, DataGridMarkColor);
    const qreal mid = box.center().x();
    if (sort == TSortMark::Down) {
        const QRectF b = box.adjusted(0, 1, 0, -1);
        canvas.FillPolygon(QPolygonF({b.topLeft(), b.topRight(), QPointF(mid, b.bottom())}), opacity, fill);
    } else if (sort == TSortMark::Up) {
        const QRectF b = box.adjusted(0, 1, 0, -1);
        canvas.FillPolygon(QPolygonF({QPointF(mid, b.top()), b.bottomRight(), b.bottomLeft()}), opacity, fill);
    } else {
        // For the third kind of sort mark the box grows to a height of 10 and holds two triangles,
        // one pointing up and one down. Each stops 1 short of the centre, which leaves a gap of 2
        // between them.
        const QRectF b = box.adjusted(0, -1, 0, 1);
        const qreal centre = b.center().y();
        canvas.FillPolygon(QPolygonF({QPointF(mid, b.top()), QPointF(b.right(), centre - 1),
                                      QPointF(b.left(), centre - 1)}),
                           opacity, fill);
        canvas.FillPolygon(QPolygonF({QPointF(mid, b.bottom()), QPointF(b.left(), centre + 1),
                                      QPointF(b.right(), centre + 1)}),
                           opacity, fill);
    }
}

void TVellDataGrid::DrawColumnLines(Fmx::TCanvas& canvas)
{
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FSeparatorColor);
    const QList<int> widths = ColumnWidths();
    qreal x = 0;
    // Starts at the second column, so lines stand only between columns, none at the outer edges.
    // The ends stay 1 away from the top and bottom.
    for (int c = 1; c < widths.size(); ++c) {
        x += widths[c - 1];
        canvas.DrawLine(QPointF(x + 1.5, 1), QPointF(x + 1.5, Height() - 1), float(AbsoluteOpacity()), stroke);
    }
}

// ---------------------------------------------------------------- XML

void TVellDataGrid::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("showVLine", FShowVLine);
    WriteXmlPropBool("showHLine", FShowHLine);
    WriteXmlPropBool("showHeader", FIsShowHead);
    WriteXmlPropInt("interlaceColor", qint64(FInterlaceColor));
    // Heights are stored as whole numbers: 25.4 is written as 25.
    WriteXmlPropInt("itemHeight", qint64(std::nearbyint(FItemHeight.Value())));
    WriteXmlPropBool("isInterlace", FIsInterlace);
    WriteXmlPropInt("separatorColor", qint64(FSeparatorColor));
    WriteXmlPropInt("headerHeight", qint64(std::nearbyint(FDataGridHeaderHeight.Value())));
    WriteXmlPropInt("headerColor", qint64(FHeaderColor));
    WriteXmlPropInt("headerTextColor", qint64(FHeaderTextColor));
    // The column widths and row rectangles of the last paint, for readers of
    // the page outside the editor (the exports' players, other programs).
    WriteXmlPropString("columnRatio", ColumnRatioText());
    WriteXmlPropString("itemRect", RectFArrayToJson(FRowRects));
}

// "{25,12.5,...}": each drawn column's share of the width in percent.
QString TVellDataGrid::ColumnRatioText() const
{
    // Not painted since it was read: the shares as they were stored.
    if (FColumnRatio.isEmpty())
        return FStoredColumnRatio;
    // Each share has at most one decimal, 33.33 becoming 33.3. The format must not follow the
    // system's locale, because a decimal comma would look like the separator between entries.
    QStringList entries;
    for (double ratio : FColumnRatio)
        entries << FormatFloatInvariant(QStringLiteral("#.#"), ratio);
    return QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
}

void TVellDataGrid::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    const auto color = [this](const TXmlKey& name) {
        // Keeps the low 32 bits, so a colour stored as a negative number reads the same as its
        // positive form: -1118482 gives 0xFFEEEEEE.
        return Fmx::TAlphaColor(quint64(ReadXmlPropInt64(name)) & 0xFFFFFFFFu);
    };
    FShowVLine = ReadXmlPropBool("showVLine");
    FShowHLine = ReadXmlPropBool("showHLine");
    FIsShowHead = ReadXmlPropBool("showHeader");
    FInterlaceColor = color("interlaceColor");
    // Clamped to the range the property declares, as a whole number before the conversion: 500 is
    // taken as 200, and 0 as 16.
    FItemHeight.SetValue(float(std::clamp<qint64>(ReadXmlPropInt64("itemHeight"), 16, 200)));
    FIsInterlace = ReadXmlPropBool("isInterlace");
    FSeparatorColor = color("separatorColor");
    FDataGridHeaderHeight.SetValue(
        float(std::clamp<qint64>(ReadXmlPropInt64("headerHeight"), 1, 1000)));
    FHeaderColor = color("headerColor");
    FHeaderTextColor = color("headerTextColor");
    // Until the next paint lays the columns and rows out anew.
    FStoredColumnRatio = ReadXmlPropString("columnRatio");
    // Must be empty for ColumnRatioText to return the stored shares, so that a grid saved again
    // before it is painted keeps them.
    FColumnRatio.clear();
    FRowRects = ItemRectsFromText(ReadXmlPropString("itemRect"));
    // Comes after the settings are read, because the measuring and the automatic size depend on
    // the item height.
    DoTextItemsChanged(FText);
}

void TVellDataGrid::SetIsInterlace(bool value)
{
    if (FIsInterlace == value)
        return;
    FIsInterlace = value;
    RepaintCom();
    RefreshInspectorPropStates();
}

// Needs no new measuring: the row measures do not depend on this flag, and HeaderHeight looks at
// it whenever the grid is painted.
void TVellDataGrid::SetIsShowHead(bool value)
{
    if (FIsShowHead == value)
        return;
    FIsShowHead = value;
    RepaintCom();
    RefreshInspectorPropStates();
}

void TVellDataGrid::RefreshInspectorPropStates()
{
    TVellMultiLinksTextComponent::RefreshInspectorPropStates();
    // Properties are named by text here, so the compiler does not notice when one is renamed;
    // these names must be kept in step with the class declaration.
    EnablePropInInspector(QStringLiteral("InterlaceColor"), FIsInterlace);
    for (const char* name : {"HeaderColor", "HeaderTextColor", "DataGridHeaderHeight"})
        EnablePropInInspector(QLatin1String(name), FIsShowHead);
}

void RegisterDataGridKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "DataGrid", TVellDataGrid,
                 PLV_SHOWS_BORDER, "Color", "SelectedColor", "ShowVerticalScrollBar", "SelectedIndex", "TextHAlignEnum",
                 "IsAutoSize", "MultilineText", "VScrollProgress");
    // The keys are the XML names that PropertyToXML and XMLToProperty use, not the property names.
    // The values repeat the defaults declared in the class, such as 25 for the item height and 22
    // for the header, so a change to one belongs in the other too.
    PLV_COM_DEFAULTS(registry, "DataGrid", {"textVAlign", "VaTop"}, {"showVLine", "True"}, {"showHLine", "False"},
                     {"showHeader", "True"}, {"interlaceColor", "0xFFEEEEEE"}, {"itemHeight", "25"},
                     {"isInterlace", "True"}, {"separatorColor", "0xFF666666"}, {"headerHeight", "22"},
                     {"headerColor", "0xFF999999"}, {"headerTextColor", "0xFF000000"}, {"columnRatio", ""});
}
