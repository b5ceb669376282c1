/*
 * Turns the lines of a component's text into coloured rows and draws them as columns, bars, slices
 * or line series. A text change goes through TVellChartBase::DoTextItemsChanged, which settles the
 * text, has the virtual ParseRows read it, hands out colours and asks for a repaint. DrawContent
 * works from the stored rows and refills FShapes, so Shapes() follows a new text only after the
 * next drawing. The older kinds keep no rows and choose picture and size by type id, so the ids
 * compared here must match those in RegisterChartKinds.
 */
#include "model/components/kinds/charts/UVellComExtsCharts.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellLanguageLines.h"
#include "model/components/core/UVellComPictureModel.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

using ChartText::TChartRow;

namespace {

constexpr Fmx::TAlphaColor ChartLineColour = 0xFF666666;

// The start text of a kind, also used when the user's text yields nothing. Ids other than the two
// tested get the column and bar text.
QString DefaultChartText(const QString& typeID)
{
    if (typeID == QLatin1String("PieChartEx"))
        return LanguageLines(MessageText(TVellMessageID::msgComDefaultTextPie));
    if (typeID == QLatin1String("LineChartEx"))
        return LanguageLines(MessageText(TVellMessageID::msgComDefaultTextLine));
    return LanguageLines(MessageText(TVellMessageID::msgComDefaultTextVRect));
}

// Rounded the way the charts place their blocks: the size first, then the
// position, so neighbouring blocks keep their gaps.
QRectF RoundedBlock(const QRectF& r)
{
    // Each value is rounded on its own, so the right edge is rounded left plus rounded width: left
    // 10.4 and width 5.4 end at 15, though 15.8 would round to 16.
    return QRectF(std::round(r.left()), std::round(r.top()), std::round(r.width()), std::round(r.height()));
}

} // namespace

// ---------------------------------------------------------------- chart base

TVellChartBase::TVellChartBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(190, 190));
    ResetTextToTypeID();
    // Virtual calls in a constructor stop at this class, so the base ParseRows reads the text here
    // even for a derived chart. A kind that overrides ParseRows has to repeat this call in its own
    // constructor.
    DoTextItemsChanged(FText);
}

void TVellChartBase::ResetTextToTypeID()
{
    FText = DefaultChartText(FTypeID);
}

QList<TChartRow> TVellChartBase::ParseRows(const QStringList& lines) const
{
    return ChartText::ParseValueRows(lines, 100);
}

// The constructors pass FText itself as value, so value can change along with FText and must not
// be read after ResetTextToTypeID.
void TVellChartBase::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    QStringList lines = ChartText::ChartLines(FText);
    if (lines.isEmpty()) {
        ResetTextToTypeID();
        lines = ChartText::ChartLines(FText);
    }
    FTextItemsList = lines;
    FRows = ParseRows(lines);
    // Colouring comes after parsing because it compares neighbours: rows of value 0 are already
    // gone, so the neighbours are the ones drawn side by side.
    ChartText::GiveColours(FRows);
    RepaintCom();
}

void TVellChartBase::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    // The charts draw no text.
    for (const char* name : {"TextFontFamily", "TextColor", "TextSize", "StylesEnum", "TextPadding",
                             "FontWeightStyle"})
        EnablePropInInspector(QLatin1String(name), false);
}

// The inherited version is not called, so a command that a chart should offer has to be set up
// here.
void TVellChartBase::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    commands->InitResizeCmd();
    commands->InitRotateCmd();
}

void TVellChartBase::DrawAxes(Fmx::TCanvas& canvas, const QRectF& rect) const
{
    if (!FAxisVisible)
        return;
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const Fmx::TStrokeBrush stroke = SolidStroke(ChartLineColour);
    canvas.DrawLine(r.topLeft(), r.bottomLeft(), Opaque, stroke);
    canvas.DrawLine(r.bottomLeft(), r.bottomRight(), Opaque, stroke);
}

// Also records the block in FShapes. A block that rounding has left without width or height is
// skipped, so Shapes() can be shorter than Rows(): value 0.2 on a height of 171 gives 0.34, which
// rounds to 0.
void TVellChartBase::DrawBlock(Fmx::TCanvas& canvas, const QRectF& block, Fmx::TAlphaColor colour)
{
    if (block.width() <= 0 || block.height() <= 0)
        return;
    QPainterPath path;
    path.addRect(block);
    FShapes << path;
    canvas.FillRect(block, 0, 0, Fmx::AllCorners, Opaque, SolidFill(colour));
    if (BorderVisible())
        canvas.DrawRect(block.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque,
                        SolidStroke(ChartLineColour));
}

// The name borderStyle holds FIsAutoDrawlSkin. Both names must stay the same in XMLToProperty and
// in the defaults of RegisterChartKinds.
void TVellChartBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("axisvisible", FAxisVisible);
    WriteXmlPropBool("borderStyle", FIsAutoDrawlSkin);
}

void TVellChartBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    FAxisVisible = ReadXmlPropBool("axisvisible");
    FIsAutoDrawlSkin = ReadXmlPropBool("borderStyle");
}

// ---------------------------------------------------------------- column and bar

void TVellColumnChartEx::DrawContent(Fmx::TCanvas& canvas)
{
    TVellChartBase::DrawContent(canvas);
    FShapes.clear();
    const QRectF L = LocalRect();
    const int n = int(FRows.size());
    if (n > 0) {
        // In a 190 x 190 chart with three rows, H9 is 171, band 57, gap 14 and c 43, so the
        // columns start at 14, 71 and 128. Value 100 reaches H9, which leaves the top tenth free.
        const qreal H9 = std::round(0.9 * L.height());
        const qreal band = std::round(std::round(0.9 * L.width()) / n);
        const qreal gap = std::round(0.25 * band);
        const qreal c = std::round(0.75 * band);
        qreal x = gap;
        for (const TChartRow& row : FRows) {
            const qreal v = row.Value / 100.0 * H9;
            const QRectF column = RoundedBlock(QRectF(x, L.bottom() - v, c, v));
            // Continues from the rounded edge, so the gap between columns stays a whole number.
            x = column.right() + gap;
            DrawBlock(canvas, column, row.Color);
        }
    }
    DrawAxes(canvas, L);
}

void TVellBarChartEx::DrawContent(Fmx::TCanvas& canvas)
{
    TVellChartBase::DrawContent(canvas);
    FShapes.clear();
    const QRectF L = LocalRect();
    const int n = int(FRows.size());
    if (n > 0) {
        const qreal band = std::round(std::round(0.9 * L.height()) / n);
        const qreal W9 = std::round(0.9 * L.width());
        const qreal gap = std::round(0.25 * band);
        const qreal b = std::round(0.75 * band);
        qreal offset = gap;
        // From the last row up, so that the first line is the top bar.
        QList<QRectF> bars;
        for (int i = n - 1; i >= 0; --i) {
            const qreal v = FRows[i].Value / 100.0 * W9;
            // Measured up from the bottom: for three rows in a height of 190, with gap 14 and b
            // 43, the tops are 133, 76 and 19.
            const qreal top = L.bottom() - offset - b;
            offset = L.height() - top + gap;
            // Prepending turns the order back, so that bars[i] belongs to FRows[i] below.
            bars.prepend(RoundedBlock(QRectF(L.left(), top, v, b)));
        }
        for (int i = 0; i < n; ++i)
            DrawBlock(canvas, bars[i], FRows[i].Color);
    }
    DrawAxes(canvas, L);
}

// ---------------------------------------------------------------- pie

TVellPieChartEx::TVellPieChartEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellChartBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The base parsed the text before this kind's own reading existed.
    DoTextItemsChanged(FText);
}

// Besides returning the rows, stores their total in the mutable FGross for Sweeps(). Values may go
// up to 10000 because only their share of the total counts: 10 and 30 make 40, so the sweeps are
// 90 and 270 degrees.
QList<TChartRow> TVellPieChartEx::ParseRows(const QStringList& lines) const
{
    QList<TChartRow> rows = ChartText::ParseValueRows(lines, 10000);
    FGross = 0;
    for (const TChartRow& row : rows)
        FGross += row.Value;
    // Values are never negative, so a total that fails this test is 0 and the sum below can go on
    // from it.
    if (FGross > 0)
        return rows;
    // Nothing to share out: the default pie is drawn, and the text stays as
    // the user typed it.
    rows = ChartText::ParseValueRows(ChartText::ChartLines(DefaultChartText(QStringLiteral("PieChartEx"))), 10000);
    for (const TChartRow& row : rows)
        FGross += row.Value;
    return rows;
}

QList<qreal> TVellPieChartEx::Sweeps() const
{
    QList<qreal> sweeps;
    for (const TChartRow& row : FRows)
        sweeps << (FGross > 0 ? row.Value / FGross * 360.0 : 0.0);
    return sweeps;
}

void TVellPieChartEx::DrawContent(Fmx::TCanvas& canvas)
{
    TVellChartBase::DrawContent(canvas);
    FShapes.clear();
    const QRectF L = LocalRect();
    const QPointF C = L.center();
    // Kept clockwise from 3 o'clock, so -90 is 12 o'clock. Sweeps of 90 and 270 give arcTo the
    // start angles 90 and 0 and the lengths -90 and -270.
    qreal angle = -90;
    const QList<qreal> sweeps = Sweeps();
    for (int i = 0; i < FRows.size(); ++i) {
        QPainterPath slice;
        slice.moveTo(C);
        // QPainterPath angles grow counter-clockwise from 3 o'clock.
        slice.arcTo(L, -angle, -sweeps[i]);
        slice.closeSubpath();
        FShapes << slice;
        canvas.FillPath(slice, Opaque, SolidFill(FRows[i].Color));
        angle += sweeps[i];
    }
    if (BorderVisible())
        canvas.DrawEllipse(L.adjusted(0.5, 0.5, -0.5, -0.5), Opaque, SolidStroke(BorderColor()));
}

// ---------------------------------------------------------------- line

TVellLineChartEx::TVellLineChartEx(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellChartBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The base parsed the text as value rows; a line chart reads series.
    DoTextItemsChanged(FText);
}

QList<TChartRow> TVellLineChartEx::ParseRows(const QStringList& lines) const
{
    return ChartText::ParseSeries(lines);
}

// Gaps count as points, since each takes a step along the axis; 0 when there are no rows.
int TVellLineChartEx::MaxLineLength() const
{
    int longest = 0;
    for (const TChartRow& row : FRows)
        longest = std::max(longest, int(row.Points.size()));
    return longest;
}

void TVellLineChartEx::DrawContent(Fmx::TCanvas& canvas)
{
    TVellChartBase::DrawContent(canvas);
    FShapes.clear();
    const QRectF R = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
    const int longest = MaxLineLength();
    // One point makes no line, and the test keeps longest - 1 above 0 for the division below.
    if (longest >= 2) {
        const qreal H9 = std::round(0.9 * R.height());
        // Shared by the series, so equal positions line up. Five points on a width of 189 give
        // 170.1 / 4 = 42.525, rounded to 43.
        const qreal step = std::round(0.9 * R.width() / (longest - 1));
        for (const TChartRow& series : FRows) {
            if (series.Points.size() < 2)
                continue;
            QPainterPath path;
            qreal x = R.left();
            bool started = false;
            // A gap adds nothing to the path but still moves x on, so later points keep their
            // place and the line runs straight across to the next one.
            for (const std::optional<float>& point : series.Points) {
                if (point && !started) {
                    path.moveTo(x, R.bottom() - *point / 100.0 * H9);
                    started = true;
                } else if (point && x < R.right()) {
                    // The rounded step can overshoot: 114 points on a width of 189 give 1.505,
                    // rounded to 2, so points from index 95 on fall past the right edge and are
                    // left out.
                    path.lineTo(x, R.bottom() - *point / 100.0 * H9);
                }
                x += step;
            }
            FShapes << path;
            canvas.DrawPath(path, Opaque, SolidStroke(series.Color));
        }
    }
    DrawAxes(canvas, R);
}

// ---------------------------------------------------------------- older kinds

TVellOldChart::TVellOldChart(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The pie and line pictures are drawn in every skin, not only in the one
    // whose catalogue lists them.
    FIsAutoDrawlSkin = false;
    if (AComTypeID == QLatin1String("PieChart"))
        SetSize(QSizeF(180, 180));
    else if (AComTypeID == QLatin1String("LineChart"))
        SetSize(QSizeF(183, 164));
    else
        SetSize(QSizeF(190, 176));
}

// Draws two pairs of blocks, as columns from the bottom or as bars from the left. At a width of
// 190, c is 188 / 7 rounded to 27, so the columns start at 27.5, 60.5, 108.5 and 141.5: 6 pixels
// apart within a pair, 21 between the pairs.
void TVellOldChart::DrawFourBlocks(Fmx::TCanvas& canvas, bool columns)
{
    const QRectF L = LocalRect();
    const qreal W = Width(), H = Height();
    const qreal c = std::round(((columns ? L.width() : L.height()) - 2) / 7);
    const struct {
        qreal offset;
        qreal share;
        Fmx::TAlphaColor fill;
    } blocks[] = {{c + 0.5, 0.5, 0xFFDDDDDD},
                  {2 * c + 6.5, 0.625, 0xFF999999},
                  {4 * c + 0.5, 0.875, 0xFFDDDDDD},
                  {5 * c + 6.5, 0.75, 0xFF999999}};
    for (const auto& b : blocks) {
        const QRectF block = columns ? QRectF(L.left() + b.offset, L.bottom() - 0.5 - (b.share * H - 1), c,
                                              b.share * H - 1)
                                     : QRectF(L.left() + 1, L.top() + b.offset, b.share * W + 0.5, c);
        canvas.FillRect(block, 0, 0, Fmx::AllCorners, Opaque, SolidFill(b.fill));
        canvas.DrawRect(block, 0, 0, Fmx::AllCorners, Opaque, SolidStroke(ChartLineColour));
    }
}

void TVellOldChart::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    if (FTypeID == QLatin1String("PieChart") || FTypeID == QLatin1String("LineChart"))
        DrawKindPicture(*this, canvas, LocalRect());
    // The pie has no axes; the other kinds get them last, on top of their picture.
    if (FTypeID == QLatin1String("PieChart"))
        return;
    if (FTypeID == QLatin1String("ColumnChart"))
        DrawFourBlocks(canvas, true);
    else if (FTypeID == QLatin1String("BarChart"))
        DrawFourBlocks(canvas, false);
    const qreal W = Width(), H = Height();
    QPainterPath axes;
    axes.moveTo(1, 1);
    axes.lineTo(1, H - 1);
    axes.lineTo(W - 1, H - 1);
    canvas.DrawPath(axes, Opaque, SolidStroke(ChartLineColour, 2));
}

void RegisterChartKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "ColumnChartEx", TVellColumnChartEx, "BorderVisible", "MultilineText");
    PLV_COM_DEFAULTS(registry, "ColumnChartEx", {"textVAlign", "VaTop"}, {"axisvisible", "True"},
                     {"borderStyle", "True"});
    PLV_COM_KIND(registry, "BarChartEx", TVellBarChartEx, "BorderVisible", "MultilineText");
    PLV_COM_DEFAULTS(registry, "BarChartEx", {"textVAlign", "VaTop"}, {"axisvisible", "True"},
                     {"borderStyle", "True"});
    PLV_COM_KIND(registry, "PieChartEx", TVellPieChartEx, "BorderVisible", "MultilineText");
    PLV_COM_DEFAULTS(registry, "PieChartEx", {"textVAlign", "VaTop"}, {"axisvisible", "True"},
                     {"borderStyle", "True"});
    // BorderVisible is not listed, as this kind's drawing has no step that asks for it.
    PLV_COM_KIND(registry, "LineChartEx", TVellLineChartEx, "MultilineText");
    PLV_COM_DEFAULTS(registry, "LineChartEx", {"textVAlign", "VaTop"}, {"axisvisible", "True"},
                     {"borderStyle", "True"});
    PLV_COM_KIND(registry, "ColumnChart", TVellColumnChart);
    PLV_COM_DEFAULTS(registry, "ColumnChart");
    PLV_COM_KIND(registry, "BarChart", TVellBarChart);
    PLV_COM_DEFAULTS(registry, "BarChart");
    PLV_COM_KIND(registry, "PieChart", TVellPieChart);
    PLV_COM_DEFAULTS(registry, "PieChart");
    PLV_COM_KIND(registry, "LineChart", TVellLineChart);
    PLV_COM_DEFAULTS(registry, "LineChart");
}
