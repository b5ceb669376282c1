/*
 * Holds the state, caption side and mark size of a single marked item and carries them to XML and
 * back. ItemParams gathers the fields for drawing, and the write and read helpers must agree on
 * the names "state", "textDirection" and "size".
 */
#include "model/components/core/UVellComMarkItem.h"

TVellMarkItemCom::TVellMarkItemCom(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                   int AZOrder, float maxMarkSize)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder), FSize(13, 6, maxMarkSize, 1)
{
}

void TVellMarkItemCom::SetCheckBoxStatus(TVellComStatus value)
{
    if (FStatus == value)
        return;
    FStatus = value;
    RepaintCom();
}

void TVellMarkItemCom::SetSize(TRange* value)
{
    // The box is fitted after the new size is in place, since it has to hold the mark as well.
    FSize.CopyFrom(value);
    FitToCaption();
    RepaintCom();
}

TMarkItemParams TVellMarkItemCom::ItemParams() const
{
    TMarkItemParams params;
    params.Rect = LocalRect();
    // A pointer into this component, not a copy: the params must not outlive it.
    params.MarkSize = &FSize;
    params.Checked = IsCheckedStatus(FStatus);
    params.TextColor = TextColor();
    params.TextAlign = TextHAlign();
    params.TextDirection = FTextDirection;
    params.Text = FText;
    params.MarkColor = BorderColor();
    params.Status = FStatus;
    return params;
}

void TVellMarkItemCom::WriteStateAndDirection()
{
    WriteXmlPropString("state", EnumToText(FStatus));
    WriteXmlPropString("textDirection", EnumToText(FTextDirection));
}

void TVellMarkItemCom::WriteMarkSize()
{
    WriteXmlPropFloat("size", FSize.Value());
}

void TVellMarkItemCom::ReadMarkProps()
{
    TVellComStatus status = TVellComStatus::MfEnabled;
    EnumFromText(ReadXmlPropString("state"), status);
    SetCheckBoxStatus(status);
    TVellTextDirection direction = TVellTextDirection::tdLeft;
    EnumFromText(ReadXmlPropString("textDirection"), direction);
    SetTextDirection(direction);
    // Set on the range directly, since SetSize would refit the box in the middle of reading.
    FSize.SetValue(ReadXmlPropFloat("size"));
}

bool IsCheckedStatus(TVellComStatus state)
{
    // Being disabled does not hide the check; the other states count as unchecked.
    return state == TVellComStatus::MfSelected || state == TVellComStatus::MfSelectedAndDisabled;
}
