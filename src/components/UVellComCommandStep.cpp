/*
 * Turns a stored step back into the one list call it was recorded from, passing on the fields that
 * kind of step uses, so steps applied in their order repeat the original calls.
 */
#include "components/UVellComCommandStep.h"

void TVellComCommandStep::ApplyTo(IVellInteractiveCommandList& list) const
{
    switch (Kind) {
    case TKind::Clear:
        list.ClearCommands();
        break;
    case TKind::Remove:
        list.RemoveCmd(CmdName);
        break;
    case TKind::AssignParam:
        list.AssignParam(CmdName, ParamName, Description, Value);
        break;
    case TKind::CreateCommand:
        list.doCreateCommandInit(CmdName);
        break;
    case TKind::Visibility:
        list.InitVisibilityCmd();
        break;
    case TKind::Move:
        list.InitMoveCmd();
        break;
    case TKind::Resize:
        list.InitResizeCmd();
        break;
    case TKind::Rotate:
        list.InitRotateCmd();
        break;
    case TKind::Scale:
        list.InitScaleCmd();
        break;
    case TKind::SetColor:
        // The recorder stored the colour as a quint32, and it is taken out as the same type, so
        // all 32 bits survive.
        list.InitSetColorCmd(Value.value<quint32>());
        break;
    case TKind::SetTextColor:
        list.InitSetTextColorCmd(Value.value<quint32>());
        break;
    case TKind::SetText:
        list.InitSetTextCmd(Value.toString());
        break;
    }
}
