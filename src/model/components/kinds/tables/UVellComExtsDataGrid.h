#pragma once
// The data grid ("Text Table"): a table drawn from the component's text. Each
// line is a row and each comma-separated item a cell; the first row is the
// header; marks stand for check boxes, radio buttons and sort arrows; an
// optional last line in braces sets column ratios and alignments. Every row
// carries its own page link and interaction entry.
#include "model/components/kinds/tables/UVellDataGridModel.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"

class TVellDataGrid : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(Fmx::TAlphaColor, InterlaceColor, 0xFFEEEEEE)
    PLV_TRAITS(InterlaceColor, "PerState StyleCopy Repaints")
    Q_PROPERTY(bool IsInterlace READ IsInterlace WRITE SetIsInterlace)
    PLV_TRAITS(IsInterlace, "StyleCopy Repaints")
    PLV_RANGE(ItemHeight, 25, 16, 200, 1)
    PLV_TRAITS(ItemHeight, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowVLine, true)
    PLV_TRAITS(ShowVLine, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowHLine, false)
    PLV_TRAITS(ShowHLine, "StyleCopy Repaints")
    Q_PROPERTY(bool IsShowHead READ IsShowHead WRITE SetIsShowHead)
    PLV_TRAITS(IsShowHead, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, SeparatorColor, 0xFF666666)
    PLV_TRAITS(SeparatorColor, "StyleCopy Repaints")
    PLV_RANGE(DataGridHeaderHeight, 22, 1, 1000, 1)
    PLV_TRAITS(DataGridHeaderHeight, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, HeaderColor, 0xFF999999)
    PLV_TRAITS(HeaderColor, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, HeaderTextColor, 0xFF000000)
    PLV_TRAITS(HeaderTextColor, "StyleCopy Repaints")

public:
    TVellDataGrid(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // Each also turns the panel rows that depend on it on or off.
    bool IsInterlace() const { return FIsInterlace; }
    void SetIsInterlace(bool value);
    bool IsShowHead() const { return FIsShowHead; }
    void SetIsShowHead(bool value);

    // The cells of every text line (the configuration line included).
    const QList<QStringList>& CellItems() const { return FCellItems; }
    // The rows drawn (the configuration line is none).
    int RowCount() const { return FRowCount; }
    int ColumnCount() const { return int(FMeasuredWidths.size()); }
    const QList<UVellDataGrid::TColumnConfig>& Columns() const { return FColumns; }
    // Drawn widths at the current size (a shown scroll bar takes its strip).
    QList<int> ColumnWidths() const;
    // The row rectangles of the last paint.
    const QList<QRectF>& RowRects() const { return FRowRects; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    // An auto-sized grid takes the size of its cells: no grips to drag.
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void SyncDefaultLinkArea(Fmx::TCanvas&) override {}
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void RefreshInspectorPropStates() override;

private:
    void ApplyDataGridDefaults();
    QString ColumnRatioText() const;
    void PlaceScrollBar();
    int Padding() const;
    qreal MarkSize() const;
    // The heights of the header (0 when hidden) and of row r.
    qreal HeaderHeight() const;
    qreal RowHeight(int r) const;
    QChar ColumnAlign(int c) const;
    void FillInterlacedRows(Fmx::TCanvas& canvas);
    void DrawRowLines(Fmx::TCanvas& canvas);
    void LayRowsOut(Fmx::TCanvas& canvas);
    void DrawCells(Fmx::TCanvas& canvas);
    void DrawBodyCell(Fmx::TCanvas& canvas, const QString& text, int c, qreal x, qreal y, qreal h, int w);
    void DrawHeaderCell(Fmx::TCanvas& canvas, const QString& text, int c, qreal x, int w);
    void DrawColumnLines(Fmx::TCanvas& canvas);

    bool FIsInterlace = true;
    bool FIsShowHead = true;
    QList<QStringList> FCellItems;
    QList<int> FMeasuredWidths;
    QList<int> FRowHeights;
    QList<UVellDataGrid::TColumnConfig> FColumns;
    QList<double> FColumnRatio;
    QString FStoredColumnRatio;
    QList<QRectF> FRowRects;
    int FRowCount = 0;
};

class TVellComKindRegistry;
void RegisterDataGridKinds(TVellComKindRegistry& registry);
