/*
 * Implements a single check box and a group whose text lines are check items; both draw through
 * DrawCheckItem. The single box keeps its state in FStatus and grows in FitSize to hold mark and
 * caption. The group reads states and captions out of its lines with ParseCheckItemLine, while
 * FSelectedList holds what presses have toggled. LayoutItems prepares the group's grid, column
 * widths and height, either at once or just before drawing, and DrawContent turns them into item
 * rectangles that also serve the links.
 */
#include "components/UVellComExtsCheckBox.h"

#include "PCommon/Language/UMessageID.h"
#include "PCommon/Language/UVellLanguage.h"
#include "Platform/Fmx/TCanvas.h"
#include "components/UVellComKindRegistry.h"
#include "components/UVellComModels.h"
#include "components/UVellTextDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Measured in LayoutItems for the height of a text line; the p brings in the part below the
// baseline.
const QString LineSample = QStringLiteral("^p");

// Shared by both components. The two check names must match the strings they pass to
// TriggerInteraction on a press.
void AddCheckEvents(TInteractiveEventList& list)
{
    AddSupportedEvent(list, QStringLiteral("atCheckedChangeTrue"), MessageText(TVellMessageID::msgEventCheckTrue),
                      TEventCategory::ecExtand, true);
    AddSupportedEvent(list, QStringLiteral("atCheckedChangeFalse"), MessageText(TVellMessageID::msgEventCheckFalse),
                      TEventCategory::ecExtand, true);
    AddSupportedEvent(list, QStringLiteral("atLoad"), MessageText(TVellMessageID::msgEventLoad),
                      TEventCategory::ecBasic, false);
}

// A disabled item can be checked too, so whether it may be toggled has to be tested separately.
bool IsChecked(TVellComStatus state)
{
    return state == TVellComStatus::MfSelected || state == TVellComStatus::MfSelectedAndDisabled;
}

// Trailing spaces stay, and a text made of spaces alone comes back empty.
QString LeftTrimmed(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

// ---------------------------------------------------------------- check box

TVellCheckBox::TVellCheckBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    ResetTextToTypeID();
    FSize.SetValue(DefaultMarkSize(*this));
    FGap.SetValue(5);
    SetBorderColor(0xFF666666);
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    FStatus = TVellComStatus::MfSelected;
    FCanLayout = true;
    SetHeight(DefaultCheckBoxHeight());
    SetWidth(120);
    IsForceHitTestInPreview = true;
    SetTextVAlign(TVertAlign::VaMiddle);
    RequestMeasure(true);
}

void TVellCheckBox::ResetTextToTypeID()
{
    // The model can be null, and then the type ID is used in the Chinese locale as well.
    if (LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese && Model())
        FText = Model()->GetDisplayName();
    else
        FText = TypeID();
}

void TVellCheckBox::FillSupportedEvents(TInteractiveEventList& list) const
{
    AddCheckEvents(list);
}

// Raises no event; the check events come from DoPreviewMouseDown, so loading a state does not set
// off interactions.
void TVellCheckBox::SetCheckBoxStatus(TVellComStatus value)
{
    if (FStatus == value)
        return;
    FStatus = value;
    RepaintCom();
}

void TVellCheckBox::SetTextDirection(TVellTextDirection value)
{
    if (FTextDirection == value)
        return;
    FTextDirection = value;
    RepaintCom();
}

void TVellCheckBox::SetSize(TRange* value)
{
    FSize.CopyFrom(value);
    FitSize();
    RepaintCom();
}

void TVellCheckBox::SetGap(TRange* value)
{
    FGap.CopyFrom(value);
    FitSize();
    RepaintCom();
}

// Grows to hold the mark and the caption; never shrinks while there is a
// caption.
void TVellCheckBox::FitSize()
{
    // Cleared while XMLToProperty runs, so nothing is fitted to half-read values.
    if (!FCanLayout)
        return;
    const float size = FSize.Value();
    if (FText.isEmpty()) {
        // The qualified name is needed because SetSize(TRange*) in this class hides the control's
        // own. Without a caption the box becomes a square of the mark's size, and this is the one
        // case where it can shrink.
        Fmx::TControl::SetSize(QSizeF(size, size));
        return;
    }
    const Fmx::TFont font = TextFont();
    const float tw = Fmx::TCanvas::TextWidth(font, FText);
    const float th = TextBlockHeight(font, FText);
    // With a mark of 13, a gap of 5 and a caption 80 wide, 98 are needed and a width of 120 stays;
    // a caption 110 wide needs 128 and widens the box.
    SetWidth(std::max(Width(), size + FGap.Value() + tw));
    SetHeight(std::max({Height(), th, size}));
}

void TVellCheckBox::DoPreviewMouseDown()
{
    TVellTextComponent::DoPreviewMouseDown();
    // MfEnabled is the unchecked state and MfSelected the checked one. Both disabled states leave
    // through the return, so they neither change nor raise an event.
    if (FStatus == TVellComStatus::MfEnabled)
        SetCheckBoxStatus(TVellComStatus::MfSelected);
    else if (FStatus == TVellComStatus::MfSelected)
        SetCheckBoxStatus(TVellComStatus::MfEnabled);
    else
        return;
    // FStatus already has its new value here, so the event name tells the state after the press. A
    // single box has just one item, hence the zeros where the group passes an index.
    const TTriggerRecord trigger{0, 0};
    TriggerInteraction(FStatus == TVellComStatus::MfSelected ? QStringLiteral("atCheckedChangeTrue")
                                                             : QStringLiteral("atCheckedChangeFalse"),
                       trigger, true);
}

void TVellCheckBox::DrawContent(Fmx::TCanvas& canvas)
{
    // The base draws first, so the mark and caption end up on top of whatever it paints.
    TVellTextComponent::DrawContent(canvas);
    TMarkItemParams params;
    params.Rect = LocalRect();
    params.MarkSize = &FSize;
    params.Checked = IsChecked(FStatus);
    params.TextColor = TextColor();
    params.TextAlign = TextHAlign();
    params.TextDirection = FTextDirection;
    params.Text = FText;
    params.MarkColor = BorderColor();
    params.Status = FStatus;
    params.Gap = FGap.Value();
    DrawCheckItem(canvas, *this, params);
}

void TVellCheckBox::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString(QStringLiteral("state"), EnumToText(FStatus));
    WriteXmlPropString(QStringLiteral("textDirection"), EnumToText(FTextDirection));
    WriteXmlPropFloat(QStringLiteral("gap"), FGap.Value());
    WriteXmlPropFloat(QStringLiteral("size"), FSize.Value());
}

void TVellCheckBox::XMLToProperty(pugi::xml_node comNode)
{
    // Holds FitSize back until size, gap and caption have all been read. A fit in between could
    // widen the box for a mixture of old and new values, and with a caption it would not shrink
    // again.
    FCanLayout = false;
    TVellTextComponent::XMLToProperty(comNode);
    TVellComStatus status = TVellComStatus::MfEnabled;
    EnumFromText(ReadXmlPropString(QStringLiteral("state")), status);
    SetCheckBoxStatus(status);
    TVellTextDirection direction = TVellTextDirection::tdLeft;
    EnumFromText(ReadXmlPropString(QStringLiteral("textDirection")), direction);
    SetTextDirection(direction);
    FSize.SetValue(ReadXmlPropFloat(QStringLiteral("size")));
    FGap.SetValue(ReadXmlPropFloat(QStringLiteral("gap")));
    FCanLayout = true;
    // One fit with the complete values; a stored size that is too small for the caption is
    // enlarged here.
    FitSize();
}

// ---------------------------------------------------------------- group

TCheckItemLine ParseCheckItemLine(const QString& line)
{
    // Spaces before a mark are ignored, and so is the case of the x: "  [X] Milk" gives the
    // selected state and the caption "Milk".
    const QString text = LeftTrimmed(line);
    const auto starts = [&text](const char* prefix) { return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); };
    if (starts("[x]"))
        return {TVellComStatus::MfSelected, LeftTrimmed(text.mid(3))};
    if (starts("[ ]"))
        return {TVellComStatus::MfEnabled, LeftTrimmed(text.mid(3))};
    if (starts("[]"))
        return {TVellComStatus::MfEnabled, LeftTrimmed(text.mid(2))};
    // Disabled items carry a dash at both ends. "-[x] Milk-" has 10 characters, so mid(4, 5) takes
    // " Milk", trimmed to "Milk". Without the closing dash the line is an ordinary caption.
    if (text.endsWith(QLatin1Char('-'))) {
        // At the least length, "-[x]-", the count passed to mid is 0 and the caption is empty. A
        // negative count would take the rest of the string instead.
        if (starts("-[x]") && text.size() >= 5)
            return {TVellComStatus::MfSelectedAndDisabled, LeftTrimmed(text.mid(4, text.size() - 5))};
        if (starts("-[ ]") && text.size() >= 5)
            return {TVellComStatus::MfDisabled, LeftTrimmed(text.mid(4, text.size() - 5))};
        if (starts("-[]") && text.size() >= 4)
            return {TVellComStatus::MfDisabled, LeftTrimmed(text.mid(3, text.size() - 4))};
    }
    // No mark was found: the line is an unchecked item and its caption is the line as it came,
    // leading spaces included.
    return {TVellComStatus::MfEnabled, line};
}

TVellCheckBoxGroup::TVellCheckBoxGroup(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsParseText = true;
    FIsAutoDrawlSkin = false;
    FItemHeight.SetValue(DefaultCheckBoxHeight());
    FSize.SetValue(DefaultMarkSize(*this));
    SetSizeModes({TComSizeMode::SmHori});
    FTextDirection = TVellTextDirection::tdRight;
    SetWidth(120);
    SetClipChildren(true);
    IsForceHitTestInPreview = true;
    ResetTextToTypeID();
    RebuildItemLinks(0, true);
    // Counts FTextItemsList, as the height below does, so the items have to be in place by now.
    RebuildSelectedList();
    FSelectedIndex = -1;
    const int n = int(FTextItemsList.size());
    // A first height with a fixed gap of 10: three items 16 high give 3 * 16 + 2 * 10 = 68. The
    // layout left pending here replaces it from the real row gap before the first drawing.
    SetHeight(n * FItemHeight.Value() + std::max(0, n - 1) * 10);
    FLayoutPending = true;
}

void TVellCheckBoxGroup::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextCheckBoxGroup);
}

void TVellCheckBoxGroup::FillSupportedEvents(TInteractiveEventList& list) const
{
    AddCheckEvents(list);
}

void TVellCheckBoxGroup::RebuildSelectedList()
{
    // The checks are taken from the marks in the text again, so whatever was toggled by presses is
    // dropped.
    FSelectedList.clear();
    for (const QString& line : FTextItemsList)
        FSelectedList << IsChecked(ParseCheckItemLine(line).State);
    // There can be no more columns than items; the floor of 1 keeps a valid maximum when there are
    // none.
    FColumnCount.SetMax(std::max<float>(1, float(FTextItemsList.size())));
}

void TVellCheckBoxGroup::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    // An emptied text is replaced by the default message text instead of being stored.
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(0, true);
    RebuildSelectedList();
}

void TVellCheckBoxGroup::DoSelectedIndexChanged(int index)
{
    TVellMultiLinksTextComponent::DoSelectedIndexChanged(index);
    // Only a press in run mode toggles; a stored index changes nothing.
    if (!IsPreview() || index < 0 || index >= FTextItemsList.size())
        return;
    // Whether an item is disabled comes from its line, not from FSelectedList. A press leaves the
    // marks in the text untouched.
    const TVellComStatus state = ParseCheckItemLine(FTextItemsList[index]).State;
    if (state == TVellComStatus::MfDisabled || state == TVellComStatus::MfSelectedAndDisabled)
        return;
    // The index was checked against FTextItemsList, so both lists must have the same length;
    // RebuildSelectedList has to run whenever the lines change.
    FSelectedList[index] = !FSelectedList[index];
    RepaintCom();
    // The entry is flipped already, so the event name tells the new state, and the record carries
    // the item's index.
    TriggerInteraction(FSelectedList[index] ? QStringLiteral("atCheckedChangeTrue")
                                            : QStringLiteral("atCheckedChangeFalse"),
                       TTriggerRecord{index, index}, true);
}

void TVellCheckBoxGroup::SetRowGap(TRange* value)
{
    FRowGap.CopyFrom(value);
    RequestLayout();
}

void TVellCheckBoxGroup::SetColumnGap(TRange* value)
{
    FColumnGap.CopyFrom(value);
    RequestLayout();
}

void TVellCheckBoxGroup::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    RequestLayout();
}

void TVellCheckBoxGroup::SetSize(TRange* value)
{
    FSize.CopyFrom(value);
    RequestLayout();
}

void TVellCheckBoxGroup::SetColumnCount(TRange* value)
{
    FColumnCount.CopyFrom(value);
    // No more columns than items, whatever bound was handed over.
    FColumnCount.SetMax(std::max<float>(1, float(FTextItemsList.size())));
    RequestLayout();
}

void TVellCheckBoxGroup::SetTextDirection(TVellTextDirection value)
{
    FTextDirection = value;
    RequestLayout();
}

void TVellCheckBoxGroup::RequestLayout()
{
    // While values are being loaded the request is just remembered. Otherwise the layout runs at
    // once, so the height is up to date when the setter returns.
    if (!FCanLayout) {
        FLayoutPending = true;
        return;
    }
    LayoutItems();
    RepaintCom();
}

void TVellCheckBoxGroup::LayoutItems()
{
    FLayoutPending = false;
    const Fmx::TFont font = TextFont();
    const int c = std::max(1, int(std::lround(FColumnCount.Value())));
    // The filling order has to agree with DrawContent, which counts the items across a row before
    // it goes down to the next.
    FItemGrid.FitData(FTextItemsList, c, TGridData::TDataFitMode::dfLefRight);
    FColumnWidths.Clear();
    const float h = std::max({FItemHeight.Value(), FSize.Value(), Fmx::TCanvas::TextHeight(font, LineSample)});
    // The item height is raised to fit mark and text but not lowered again here: with 16 set, a
    // mark of 13 and text 19 high, it becomes 19. The change is announced only after the group has
    // been drawn once.
    if (h > FItemHeight.Value()) {
        FItemHeight.SetValue(h);
        if (!FFirstDisplay)
            NotifyComPropsChanged(*this, {QStringLiteral("ItemHeight")});
    }
    const int rows = FItemGrid.RowCount();
    for (int col = 0; col < c; ++col) {
        float width = Width();
        // A single column takes the component's width. With two or more, each is as wide as its
        // widest item: a mark of 13, plus 5, plus a caption of 40.3 rounded to 40 gives 58. Empty
        // captions are skipped, so a column of them has width 0.
        if (c >= 2) {
            width = 0;
            for (int r = 0; r < rows; ++r) {
                const QString caption = ParseCheckItemLine(FItemGrid.GetCell(r, col).toString()).Caption;
                if (!caption.isEmpty())
                    width = std::max(width, FSize.Value() + 5 +
                                                float(std::nearbyint(Fmx::TCanvas::TextWidth(font, caption))));
            }
        }
        // Each row stores the same width, as DrawContent looks it up by row and column.
        for (int r = 0; r < rows; ++r)
            FColumnWidths.SetCell(r, col, width);
    }
    // Gaps lie between rows, so there is one fewer than there are rows, and none for an empty
    // grid.
    SetHeight(rows * FItemHeight.Value() + std::max(0, rows - 1) * FRowGap.Value());
}

void TVellCheckBoxGroup::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::BeforeDrawContent(canvas);
    // Catches up on a layout that was put off, before DrawContent reads the grid and the column
    // widths.
    if (FLayoutPending)
        LayoutItems();
}

void TVellCheckBoxGroup::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    FFirstDisplay = false;
    ApplyCanvasFont(canvas);
    // Rebuilt at each drawing, so the rectangles that PropertyToXML saves are those of the last
    // drawing or, before any, the loaded ones.
    FItemRects.clear();
    const int cols = std::max(1, int(std::lround(FColumnCount.Value())));
    const int count = int(FTextItemsList.size());
    IVellComLinks* links = Links();
    int index = 0;
    qreal y = 0;
    // The item count ends both loops, since the last row can be partly filled: five items in three
    // columns leave its third cell unused.
    for (int r = 0; r < FItemGrid.RowCount() && index < count; ++r) {
        qreal x = 0;
        for (int col = 0; col < cols && index < count; ++col) {
            QRectF rect(x, y, FColumnWidths.GetCell(r, col).toDouble(), FItemHeight.Value());
            // The component may have been resized since the layout, so a single column follows the
            // present width rather than the stored one.
            if (cols == 1)
                rect.setWidth(Width());
            const TCheckItemLine item = ParseCheckItemLine(FTextItemsList[index]);
            TMarkItemParams params;
            params.Rect = rect;
            params.MarkSize = &FSize;
            params.Checked = IsItemChecked(index);
            params.TextColor = TextColor();
            params.TextAlign = TextHAlign();
            params.TextDirection = FTextDirection;
            params.Text = item.Caption;
            params.MarkColor = BorderColor();
            // The state comes from the mark in the line, while Checked above is asked for by
            // index.
            params.Status = item.State;
            params.Gap = FTextGap;
            DrawCheckItem(canvas, *this, params);
            // There may be no links object, or fewer links than items; the item is drawn all the
            // same.
            if (links && index < links->Count())
                links->SetAreaRect(index, rect);
            SyncEntryLinkArea(index);
            FItemRects << rect;
            x += rect.width() + FColumnGap.Value();
            ++index;
        }
        y += FItemHeight.Value() + FRowGap.Value();
    }
}

void TVellCheckBoxGroup::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat(QStringLiteral("rowGap"), FRowGap.Value());
    WriteXmlPropFloat(QStringLiteral("columnGap"), FColumnGap.Value());
    WriteXmlPropFloat(QStringLiteral("size"), FSize.Value());
    WriteXmlPropFloat(QStringLiteral("itemHeight"), FItemHeight.Value());
    WriteXmlPropFloat(QStringLiteral("columnCount"), FColumnCount.Value());
    WriteXmlPropString(QStringLiteral("textDirection"), EnumToText(FTextDirection));
    WriteXmlPropString(QStringLiteral("itemRect"), ItemRectsToText(FItemRects));
}

void TVellCheckBoxGroup::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    FCanLayout = false;
    FRowGap.SetValue(ReadXmlPropFloat(QStringLiteral("rowGap")));
    FColumnGap.SetValue(ReadXmlPropFloat(QStringLiteral("columnGap")));
    // Differs from the constructor's tdRight, and is what remains if EnumFromText leaves the
    // variable alone.
    TVellTextDirection direction = TVellTextDirection::tdLeft;
    EnumFromText(ReadXmlPropString(QStringLiteral("textDirection")), direction);
    FTextDirection = direction;
    FSize.SetValue(ReadXmlPropFloat(QStringLiteral("size")));
    FItemHeight.SetValue(ReadXmlPropFloat(QStringLiteral("itemHeight")));
    FColumnCount.SetValue(ReadXmlPropFloat(QStringLiteral("columnCount")));
    FCanLayout = true;
    // The loaded values are not laid out here; BeforeDrawContent does it ahead of the next
    // drawing.
    FLayoutPending = true;
    // Gives callers the saved rectangles until that drawing builds them anew.
    FItemRects = ItemRectsFromText(ReadXmlPropString(QStringLiteral("itemRect")));
}

void RegisterCheckBoxKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "CheckBox", TVellCheckBox);
    PLV_COM_KIND(registry, "CheckBoxGroup", TVellCheckBoxGroup);
}
