#include "model/components/core/UVellComCommandStep.h"

#include <QMetaType>

namespace {

// Every component a page loads compares its steps with its kind's last ones:
// the texts are mostly literals or texts the kind shares between its
// components, which compare at once when they share their characters.
bool SameText(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

// The values are mostly colours and texts, compared directly; anything else
// as the variant compares it.
bool SameValue(const QVariant& a, const QVariant& b)
{
    const int type = a.userType();
    if (type != b.userType())
        return a == b;
    switch (type) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::UInt:
        return *static_cast<const uint*>(a.constData()) == *static_cast<const uint*>(b.constData());
    case QMetaType::QString:
        return SameText(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    default:
        return a == b;
    }
}

} // namespace

// The steps without a name or value keep theirs empty, as made by the
// recorder: their kind alone tells them apart.
bool TVellComCommandStep::IsNamed(TKind kind, const QString& cmdName) const
{
    return Kind == kind && SameText(CmdName, cmdName);
}

bool TVellComCommandStep::IsParam(const QString& cmdName, const QString& paramName, const QString& description,
                                  const QVariant& value) const
{
    return Kind == TKind::AssignParam && SameText(CmdName, cmdName) && SameText(ParamName, paramName)
        && SameText(Description, description) && SameValue(Value, value);
}

bool TVellComCommandStep::IsColor(TKind kind, quint32 color) const
{
    return Kind == kind && Value.userType() == QMetaType::UInt
        && *static_cast<const uint*>(Value.constData()) == color;
}

bool TVellComCommandStep::IsText(const QString& text) const
{
    return Kind == TKind::SetText && Value.userType() == QMetaType::QString
        && SameText(*static_cast<const QString*>(Value.constData()), text);
}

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
