/*
 * Lays out, draws and stores a group of marked items in rows and columns. Setters go through
 * RequestLayout, which lays out at once or, while FCanLayout is false, leaves a flag that
 * BeforeDrawContent acts on. LayoutItems fills the item grid, the column widths and the total
 * height; DrawContent turns them into item rectangles, which serve as link areas and are saved to
 * XML.
 */
#include "model/components/core/UVellComMarkItemsGroup.h"

#include "base/core/GeometryText.h"
#include "platform/fmx/TCanvas.h"

#include <algorithm>
#include <cmath>

void TVellMarkItemsGroup::SetTextDirection(TVellTextDirection value)
{
    if (FTextDirection == value)
        return;
    FTextDirection = value;
    RequestLayout();
}

void TVellMarkItemsGroup::SetSize(TRange* value)
{
    FSize.CopyFrom(value);
    RequestLayout();
}

void TVellMarkItemsGroup::SetColumnCount(TRange* value)
{
    FColumnCount.CopyFrom(value);
    // Limited before the layout is requested, so that it works with the limited count.
    LimitColumnCount();
    RequestLayout();
}

void TVellMarkItemsGroup::SetColumnGap(TRange* value)
{
    FColumnGap.CopyFrom(value);
    RequestLayout();
}

void TVellMarkItemsGroup::SetRowGap(TRange* value)
{
    FRowGap.CopyFrom(value);
    RequestLayout();
}

void TVellMarkItemsGroup::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    RequestLayout();
}

void TVellMarkItemsGroup::RequestLayout()
{
    if (!FCanLayout) {
        // No repaint is asked for here; the flag is enough, because the next drawing lays out
        // first.
        FLayoutPending = true;
        return;
    }
    LayoutItems();
    RepaintCom();
}

// One column takes the whole width; with more, each column is as wide as its
// widest item. The height follows the rows.
void TVellMarkItemsGroup::LayoutItems()
{
    FLayoutPending = false;
    const Fmx::TFont font = TextFont();
    const int cols = UsedColumnCount();
    FItemGrid.FitData(FTextItemsList, cols, TGridData::TDataFitMode::dfLefRight);
    FColumnWidths.Clear();
    const float least = MinItemHeight(font);
    // The item height is raised here but not lowered: with a least of 24, a stored 20 becomes 24
    // and a 30 stays. The change is announced once the group has been displayed, or before that
    // too if FTellItemHeightBeforeDisplay is set.
    if (least > FItemHeight.Value()) {
        FItemHeight.SetValue(least);
        if (!FFirstDisplay || FTellItemHeightBeforeDisplay)
            NotifyComPropsChanged(*this, {QStringLiteral("ItemHeight")});
    }
    const int rows = FItemGrid.RowCount();
    for (int col = 0; col < cols; ++col) {
        float width = Width();
        if (cols > 1) {
            width = 0;
            for (int r = 0; r < rows; ++r)
                width = std::max(width, ItemWidth(font, FItemGrid.GetCell(r, col).toString()));
        }
        // The column's width is repeated in each row, so DrawContent can read it by cell.
        for (int r = 0; r < rows; ++r)
            FColumnWidths.SetCell(r, col, width);
    }
    // Gaps lie only between rows: 3 rows of 20 with a gap of 5 give 3 * 20 + 2 * 5 = 70; max keeps
    // the gap count at 0 when there are no rows.
    SetHeight(rows * FItemHeight.Value() + std::max(0, rows - 1) * FRowGap.Value());
}

void TVellMarkItemsGroup::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::BeforeDrawContent(canvas);
    // DrawContent reads the grid and the widths, so a postponed layout has to be done by now.
    if (FLayoutPending)
        LayoutItems();
}

// Items are drawn row by row; each item's rectangle becomes its link area.
void TVellMarkItemsGroup::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    FFirstDisplay = false;
    ApplyCanvasFont(canvas);
    FItemRects.clear();
    const int cols = UsedColumnCount();
    const int count = int(FTextItemsList.size());
    int index = 0;
    qreal y = 0;
    // The last row may be short: 5 items in 2 columns end the third row after one item.
    for (int r = 0; r < FItemGrid.RowCount() && index < count; ++r) {
        qreal x = 0;
        for (int col = 0; col < cols && index < count; ++col) {
            QRectF rect(x, y, FColumnWidths.GetCell(r, col).toDouble(), FItemHeight.Value());
            // Taken from the current width, which may have changed since the layout stored its
            // own.
            if (cols == 1)
                rect.setWidth(Width());
            TMarkItemParams params;
            params.Rect = rect;
            params.MarkSize = &FSize;
            params.TextColor = TextColor();
            params.TextAlign = TextHAlign();
            params.TextDirection = FTextDirection;
            params.MarkColor = BorderColor();
            params.Gap = FItemGap;
            DrawItem(canvas, index, params);
            SetItemLinkArea(index, rect);
            FItemRects << rect;
            x += rect.width() + FColumnGap.Value();
            ++index;
        }
        y += FItemHeight.Value() + FRowGap.Value();
    }
}

void TVellMarkItemsGroup::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("textDirection", EnumToText(FTextDirection));
    WriteXmlPropFloat("rowGap", FRowGap.Value());
    WriteXmlPropFloat("columnGap", FColumnGap.Value());
    WriteXmlPropFloat("columnCount", FColumnCount.Value());
    WriteXmlPropFloat("size", FSize.Value());
    WriteXmlPropFloat("itemHeight", FItemHeight.Value());
    // The rectangles of the last drawing, or those read from XML if nothing was drawn since.
    WriteXmlPropString("itemRect", RectFArrayToJson(FItemRects));
}

void TVellMarkItemsGroup::XMLToProperty(pugi::xml_node comNode)
{
    // A layout requested while reading is then only marked as pending, instead of running with
    // half the values read.
    FCanLayout = false;
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    TVellTextDirection direction = TVellTextDirection::tdLeft;
    EnumFromText(ReadXmlPropString("textDirection"), direction);
    FTextDirection = direction;
    FSize.SetValue(ReadXmlPropFloat("size"));
    FRowGap.SetValue(ReadXmlPropFloat("rowGap"));
    FColumnGap.SetValue(ReadXmlPropFloat("columnGap"));
    FColumnCount.SetValue(ReadXmlPropFloat("columnCount"));
    FItemHeight.SetValue(ReadXmlPropFloat("itemHeight"));
    FItemRects = ItemRectsFromText(ReadXmlPropString("itemRect"));
    FCanLayout = true;
    // The layout waits for the next drawing; until then the stored rectangles stand.
    FLayoutPending = true;
}
