/*
 * Implements a single check box and a group whose text lines are items that can be checked
 * separately, and registers both kinds. The single box keeps its state in FStatus, flips it on a
 * press in preview and triggers the matching event. The group derives one flag per line from the
 * text and flips a flag when a selected index arrives in preview. Those toggles are not written
 * back to the text, so the next text change sets the flags from the lines again.
 */
#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"
#include "model/components/core/UVellComExts.h"

#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellOneLineText.h"
#include "model/components/core/UVellTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {


// Shared, so that the box and the group offer the same events. The two atCheckedChange names must
// stay equal to the strings passed to TriggerInteraction in this code.
void AddCheckEvents(TInteractiveEventList& list)
{
    AddSupportedEvent(list, QStringLiteral("atCheckedChangeTrue"), MessageText(TVellMessageID::msgEventCheckTrue),
                      TEventCategory::ecExtand, true);
    AddSupportedEvent(list, QStringLiteral("atCheckedChangeFalse"), MessageText(TVellMessageID::msgEventCheckFalse),
                      TEventCategory::ecExtand, true);
    AddSupportedEvent(list, QStringLiteral("atLoad"), MessageText(TVellMessageID::msgEventLoad),
                      TEventCategory::ecBasic, false);
}

// Cuts blanks at the start and keeps those at the end: "  Done " becomes "Done ".
QString LeftTrimmed(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

// The caption's width on one line and its whole block's height.
QSizeF CaptionSize(const Fmx::TFont& font, const QString& text)
{
    // When the one-line measurement gives no result, the width and the block height are measured
    // separately.
    if (const std::optional<QSizeF> line = TVellOneLineText::SizeOf(font, text))
        return {float(line->width()), float(line->height())};
    return {Fmx::TCanvas::TextWidth(font, text), TextBlockHeight(font, text)};
}

} // namespace

// ---------------------------------------------------------------- check box

TVellCheckBox::TVellCheckBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellMarkItemCom(AParentGroup, AComTypeID, APageLayer, AZOrder, 64)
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
    // Comes last, when the caption, mark size and gap that a measurement depends on are set.
    RequestMeasure(true);
}

void TVellCheckBox::ResetTextToTypeID()
{
    FText = DisplayNameOrTypeID(*this);
}

void TVellCheckBox::FillSupportedEvents(TInteractiveEventList& list) const
{
    AddCheckEvents(list);
}

void TVellCheckBox::SetGap(TRange* value)
{
    FGap.CopyFrom(value);
    // A wider gap may need a wider box. A narrower one does not shrink it, because the fit keeps
    // the present size as its minimum.
    FitToCaption();
    RepaintCom();
}

void TVellCheckBox::FitToCaption()
{
    if (!FCanLayout)
        return;
    const float size = FSize.Value();
    // Without a caption the box becomes exactly the mark, so a mark of 13 gives 13 by 13. This is
    // the one case in which the fit can make it smaller.
    if (FText.isEmpty()) {
        Fmx::TControl::SetSize(QSizeF(size, size));
        return;
    }
    // Placed, read and shown again, a check box asks this several times for
    // the same caption.
    const QSizeF caption = FMeasuredText.SizeOf(TextFont(), FText, &CaptionSize);
    const float tw = float(caption.width());
    const float th = float(caption.height());
    // The present size is the lower limit. At 60 by 15, a mark of 13, a gap of 5 and a caption of
    // 50.5 by 16.4 give a width of 68.5 and a height of 16.4.
    SetFittedSize(std::max(Width(), size + FGap.Value() + tw), std::max({Height(), th, size}));
}

void TVellCheckBox::DoPreviewMouseDown()
{
    TVellTextComponent::DoPreviewMouseDown();
    // The two usable states swap. A disabled box leaves before the trigger below, so it neither
    // changes nor reports an event.
    if (FStatus == TVellComStatus::MfEnabled)
        SetCheckBoxStatus(TVellComStatus::MfSelected);
    else if (FStatus == TVellComStatus::MfSelected)
        SetCheckBoxStatus(TVellComStatus::MfEnabled);
    else
        return;
    // A single box has no item position to report, so both fields are 0; the group passes the
    // index of its line.
    const TTriggerRecord trigger{0, 0};
    TriggerInteraction(FStatus == TVellComStatus::MfSelected ? QStringLiteral("atCheckedChangeTrue")
                                                             : QStringLiteral("atCheckedChangeFalse"),
                       trigger, true);
}

void TVellCheckBox::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    TMarkItemParams params = ItemParams();
    params.Gap = FGap.Value();
    DrawCheckItem(canvas, *this, params);
}

void TVellCheckBox::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteStateAndDirection();
    WriteXmlPropFloat("gap", FGap.Value());
    WriteMarkSize();
}

void TVellCheckBox::XMLToProperty(pugi::xml_node comNode)
{
    // Keeps FitToCaption from working on a mix of old and new values while text, mark and gap are
    // read.
    FCanLayout = false;
    TVellTextComponent::XMLToProperty(comNode);
    ReadMarkProps();
    FGap.SetValue(ReadXmlPropFloat("gap"));
    FCanLayout = true;
    // One fit when everything is read. It can enlarge the loaded size if the caption needs more
    // room here.
    FitToCaption();
}

// ---------------------------------------------------------------- group

TCheckItemLine ParseCheckItemLine(const QString& line)
{
    // Only leading blanks are dropped before the marks are looked for, so a dashed line has to end
    // in the dash itself to count as disabled.
    const QString text = LeftTrimmed(line);
    const auto starts = [&text](const char* prefix) { return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); };
    if (starts("[x]"))
        return {TVellComStatus::MfSelected, LeftTrimmed(text.mid(3))};
    if (starts("[ ]"))
        return {TVellComStatus::MfEnabled, LeftTrimmed(text.mid(3))};
    if (starts("[]"))
        return {TVellComStatus::MfEnabled, LeftTrimmed(text.mid(2))};
    // "-[x]Done-" has 9 characters, so mid(4, 4) yields "Done" with the state selected and
    // disabled. The size checks keep the length passed to mid from going below 0.
    if (text.endsWith(QLatin1Char('-'))) {
        if (starts("-[x]") && text.size() >= 5)
            return {TVellComStatus::MfSelectedAndDisabled, LeftTrimmed(text.mid(4, text.size() - 5))};
        if (starts("-[ ]") && text.size() >= 5)
            return {TVellComStatus::MfDisabled, LeftTrimmed(text.mid(4, text.size() - 5))};
        if (starts("-[]") && text.size() >= 4)
            return {TVellComStatus::MfDisabled, LeftTrimmed(text.mid(3, text.size() - 4))};
    }
    // A line without marks is returned as it came, with its leading blanks, and counts as enabled
    // and unchecked.
    return {TVellComStatus::MfEnabled, line};
}

TVellCheckBoxGroup::TVellCheckBoxGroup(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMarkItemsGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsParseText = true;
    FIsAutoDrawlSkin = false;
    FTellItemHeightBeforeDisplay = false;
    FItemHeight.SetValue(DefaultCheckBoxHeight());
    FSize.SetValue(DefaultMarkSize(*this));
    SetSizeModes({TComSizeMode::SmHori});
    FTextDirection = TVellTextDirection::tdRight;
    SetWidth(120);
    SetClipChildren(true);
    IsForceHitTestInPreview = true;
    ResetTextToTypeID();
    RebuildItemLinks(0, true);
    // Follows the item rebuild because it reads the item list, and it also sets the column limit
    // from the number of lines.
    RebuildSelectedList();
    FSelectedIndex = -1;
    const int n = int(FTextItemsList.size());
    // The gaps number one fewer than the items: three items of 19 need 57 + 20 = 77. The max keeps
    // an empty list from giving a negative height.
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
    // The flags stand in the same order as the lines, so one index serves both lists.
    FSelectedList.clear();
    for (const QString& line : FTextItemsList)
        FSelectedList << IsCheckedStatus(ParseCheckItemLine(line).State);
    LimitColumnCount();
}

void TVellCheckBoxGroup::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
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
    const TVellComStatus state = ParseCheckItemLine(FTextItemsList[index]).State;
    // Disabled lines are recognised from their text, so they keep their flag and trigger nothing.
    if (state == TVellComStatus::MfDisabled || state == TVellComStatus::MfSelectedAndDisabled)
        return;
    // Flipped before the trigger, so the event name and IsItemChecked() both tell the new state.
    FSelectedList[index] = !FSelectedList[index];
    RepaintCom();
    TriggerInteraction(FSelectedList[index] ? QStringLiteral("atCheckedChangeTrue")
                                            : QStringLiteral("atCheckedChangeFalse"),
                       TTriggerRecord{index, index}, true);
}

void TVellCheckBoxGroup::LimitColumnCount()
{
    // The limit stays at 1 even when there are no lines, which leaves a valid column count.
    FColumnCount.SetMax(std::max<float>(1, float(FTextItemsList.size())));
}

float TVellCheckBoxGroup::MinItemHeight(const Fmx::TFont& font) const
{
    // The line height is not rounded up here, unlike in the radio group: a mark of 13 and a line
    // of 16.3 give 16.3.
    return std::max(FSize.Value(), LineHeight(font));
}

float TVellCheckBoxGroup::ItemWidth(const Fmx::TFont& font, const QString& line) const
{
    const QString caption = ParseCheckItemLine(line).Caption;
    if (caption.isEmpty())
        return 0;
    // In the default rounding mode a half goes to the even number, so a text width of 40.5 counts
    // as 40 and 41.5 as 42.
    return FSize.Value() + FItemGap + float(std::nearbyint(Fmx::TCanvas::TextWidth(font, caption)));
}

void TVellCheckBoxGroup::DrawItem(Fmx::TCanvas& canvas, int index, TMarkItemParams& params)
{
    const TCheckItemLine item = ParseCheckItemLine(FTextItemsList[index]);
    // Whether the mark is set comes from the live flag, while the status comes from the text. A
    // "[x]" line toggled off thus has Checked false although its State is still selected.
    params.Checked = IsItemChecked(index);
    params.Text = item.Caption;
    params.Status = item.State;
    DrawCheckItem(canvas, *this, params);
}

void RegisterCheckBoxKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "CheckBox", TVellCheckBox,
                 "CheckBoxStatus", "TextDirection", "BorderColor", "TextHAlignEnum", "Text");
    PLV_COM_DEFAULTS(registry, "CheckBox", {"textSize", "14"}, {"state", "MfSelected"}, {"textDirection", "tdRight"},
                     {"gap", "5"}, {"size", "13"});
    PLV_COM_KIND(registry, "CheckBoxGroup", TVellCheckBoxGroup,
                 "RowGap", "ColumnGap", "ItemHeight", "ColumnCount", "TextHAlignEnum", "TextDirection", "BorderColor",
                 "MultilineText");
    // The index default of -1 matches the constructor. The group's checks are not kept in the
    // index, which just passes on the line that was pressed.
    PLV_COM_DEFAULTS(registry, "CheckBoxGroup", {"textVAlign", "VaTop"}, {"textSize", "14"}, {"selectedIndex", "-1"},
                     {"rowGap", "10"}, {"columnGap", "10"}, {"textDirection", "tdRight"}, {"size", "13"},
                     {"itemHeight", "19"}, {"columnCount", "1"});
}
