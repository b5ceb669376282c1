#pragma once
// Column, bar, pie and line charts drawn from the component's text (see
// UVellChartText.h for the text), and the older chart kinds, which draw a
// fixed picture.
#include "model/components/kinds/charts/UVellChartText.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"

class TVellChartBase : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(bool, AxisVisible, true)
    PLV_TRAITS(AxisVisible, "StyleCopy Repaints")

public:
    TVellChartBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The rows or series the chart draws, with their colours.
    const QList<ChartText::TChartRow>& Rows() const { return FRows; }
    // The shapes of the last drawing: columns, bars, slices or series.
    const QList<QPainterPath>& Shapes() const { return FShapes; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void RefreshInspectorPropStates() override;
    void InitSupportedCommands() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

    virtual QList<ChartText::TChartRow> ParseRows(const QStringList& lines) const;
    // The axes along the left and bottom sides.
    void DrawAxes(Fmx::TCanvas& canvas, const QRectF& rect) const;
    // Fills a column or bar and outlines it when the border shows.
    void DrawBlock(Fmx::TCanvas& canvas, const QRectF& block, Fmx::TAlphaColor colour);

    QList<ChartText::TChartRow> FRows;
    QList<QPainterPath> FShapes;

};

class TVellColumnChartEx : public TVellChartBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    using TVellChartBase::TVellChartBase;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellBarChartEx : public TVellChartBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    using TVellChartBase::TVellChartBase;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellPieChartEx : public TVellChartBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellPieChartEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    float Gross() const { return FGross; }
    // The slices' sweeps in degrees, clockwise from 12 o'clock.
    QList<qreal> Sweeps() const;

protected:
    QList<ChartText::TChartRow> ParseRows(const QStringList& lines) const override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    mutable float FGross = 0;
};

class TVellLineChartEx : public TVellChartBase {
public:
    TVellLineChartEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    int MaxLineLength() const;

protected:
    QList<ChartText::TChartRow> ParseRows(const QStringList& lines) const override;
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// The older kinds: a fixed drawing, no text.
class TVellOldChart : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellOldChart(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    void DrawFourBlocks(Fmx::TCanvas& canvas, bool columns);
};

class TVellColumnChart : public TVellOldChart {
public:
    using TVellOldChart::TVellOldChart;
};
class TVellBarChart : public TVellOldChart {
public:
    using TVellOldChart::TVellOldChart;
};
class TVellPieChart : public TVellOldChart {
public:
    using TVellOldChart::TVellOldChart;
};
class TVellLineChart : public TVellOldChart {
public:
    using TVellOldChart::TVellOldChart;
};

class TVellComKindRegistry;
void RegisterChartKinds(TVellComKindRegistry& registry);
