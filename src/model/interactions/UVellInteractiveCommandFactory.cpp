/*
 * Answers lookups of a command name from one constant table, and fills a command list with the
 * default parameters of new commands. An unknown name yields an empty answer, not an error. The
 * makers first write the animation parameters shared by these commands and then their own. Both
 * passes go through AssignParam, which finds command and parameter by name, so a later value
 * replaces an earlier one. Running a maker again therefore puts its defaults back without adding
 * duplicates.
 */
#include "model/interactions/UVellInteractiveCommandFactory.h"

#include "model/interactions/UVellInteractiveData.h"

#include <initializer_list>
#include <utility>

const std::array<TInteractiveCommandMap, TInteractiveCommandFactory::CommandCount>&
TInteractiveCommandFactory::Commands()
{
    using M = TVellMessageID;
    // Built on the first call and kept until the program ends, so the row pointers that Find
    // returns stay valid. The names repeat the texts of the InteractiveCommands constants and must
    // match them letter for letter. Adding a row means raising CommandCount as well: a surplus row
    // does not compile, while a count set too high leaves rows with null names at the end.
    static const std::array<TInteractiveCommandMap, CommandCount> table{{
        {"Change Visibility", M::msgVisibility, "TFrame_CmdVisibility", "TParser_CmdVisibility", false},
        {"Move", M::msgMove, "TFrame_CmdMove", "TParser_CmdMove", false},
        {"Resize", M::msgResize, "TFrame_CmdResize", "TParser_CmdResizeState", false},
        {"Scale", M::msgScale, "TFrame_CmdScale", "TParser_CmdScaleState", false},
        {"Rotate", M::msgRotation, "TFrame_CmdRotate", "TParser_CmdRotateState", false},
        {"Terminate", M::msgTerminate, "", "TParser_CmdTerminate", false},
        {"Popup State Change", M::msgPopupStateChange, "TFrame_CmdPopup", "TParser_CmdPopupState", true},
        {"Hover", M::msgHover, "TFrame_CmdHover", "TParser_CmdHover", false},
        {"Switch Stack Panel", M::msgSwitchContent, "TFrame_StackPanelSwitch", "TParser_CmdStackState", true},
        {"Scroll Position", M::msgScrollTo, "TFrame_CmdScroll", "TParser_CmdScroll", false},
        {"Set Color", M::msgSetColor, "TFrame_CmdColor", "TParser_CmdColor", false},
        {"Set Text Color", M::msgSetTextColor, "TFrame_CmdColor", "TParser_CmdTextColor", false},
        {"Set Text", M::msgSetText, "TFrame_CmdText", "TParser_CmdText", false},
    }};
    return table;
}

const TInteractiveCommandMap* TInteractiveCommandFactory::Find(const QString& name)
{
    // The comparison is case-sensitive and covers the whole text, so "move" does not find "Move".
    // No row has an empty name, so an empty one ends in the null result.
    for (const TInteractiveCommandMap& row : Commands())
        if (name == QLatin1String(row.Name))
            return &row;
    return nullptr;
}

QString TInteractiveCommandFactory::GetCommandTitle(const QString& name)
{
    const TInteractiveCommandMap* row = Find(name);
    return row ? row->Title() : QString();
}

bool TInteractiveCommandFactory::IsFireCommand(const QString& name)
{
    const TInteractiveCommandMap* row = Find(name);
    return row && row->IsFire;
}

QString TInteractiveCommandFactory::GetCommandParserClass(const QString& name)
{
    const TInteractiveCommandMap* row = Find(name);
    return row ? QLatin1String(row->ParserClass) : QString();
}

// ---------------------------------------------------------------- command makers

namespace {

// Integer parameters are created as 8-bit unsigned values, which the files
// keep with the integer type code.
QVariant Byte(int value)
{
    // The cast keeps only values from 0 to 255: the default duration of 200 fits, but 256 would be
    // stored as 0. Larger, negative or fractional defaults must be passed as another QVariant
    // type.
    return QVariant::fromValue(quint8(value));
}

// Every component fills its list of supported commands from these tables
// when it is made, so the names are literals that need no allocation: a
// page of 1,000 components would otherwise make some 80,000 of them.
using TParamDefaults = std::initializer_list<std::pair<QString, QVariant>>;

void AssignAll(TInteractiveCommandList& list, const QString& cmdName, TParamDefaults params)
{
    // The first pair creates the command if the list lacks it, and the pairs after it find it by
    // name. Commands created here get an empty description.
    for (const auto& [name, value] : params)
        list.AssignParam(cmdName, name, QString(), value);
}

// Sets up a command that changes a value in one step. The second pass must follow the shared
// defaults, because it replaces their linear interpolation with 0; IsNeedAniWork is then false and
// the worker takes the direct step. From and to start as the same value.
void InitWithValue(TInteractiveCommandList& list, const QString& cmdName, const QVariant& value)
{
    list.doCreateCommandInit(cmdName);
    AssignAll(list, cmdName, {{QStringLiteral("FromValue"), value}, {QStringLiteral("ToValue"), value}, {QStringLiteral("AniInterpolation"), Byte(0)}});
}

} // namespace

void TInteractiveCommandList::doCreateCommandInit(const QString& cmdName)
{
    AssignAll(*this, cmdName,
              {{QStringLiteral("AniInterpolation"), Byte(int(TAniInterpolationType::aiLinear))},
               {QStringLiteral("AniDuration"), Byte(200)},
               {QStringLiteral("AniAutoReverse"), false},
               {QStringLiteral("AniLoop"), false},
               {QStringLiteral("AniInterpolationTypeOut"), false},
               {QStringLiteral("Delay"), Byte(0)}});
}

void TInteractiveCommandList::InitVisibilityCmd()
{
    const QString& name = InteractiveCommands::ChangeVisibility;
    doCreateCommandInit(name);
    AssignAll(*this, name,
              {{QStringLiteral("ValueFromCurrent"), true},
               {QStringLiteral("ForceFromInitValue"), false},
               {QStringLiteral("ForceSetVisible"), false},
               {QStringLiteral("Value"), Byte(int(TCommandVisibility::vbToggle))},
               {QStringLiteral("TerminateLoopByClick"), true}});
}

void TInteractiveCommandList::InitMoveCmd()
{
    const QString& name = InteractiveCommands::Move;
    doCreateCommandInit(name);
    // These eleven parameters and the six shared ones make 17, the room AssignParam reserves for a
    // new command. When one is added here, MostTableParams should grow with it, or filling the
    // list reallocates.
    AssignAll(*this, name,
              {{QStringLiteral("MoveMode"), Byte(int(TCommandMoveMode::mmMoveBy))},
               {QStringLiteral("ValueFromCurrent"), true},
               {QStringLiteral("FromX"), Byte(0)},
               {QStringLiteral("FromY"), Byte(0)},
               {QStringLiteral("ToX"), Byte(0)},
               {QStringLiteral("ToY"), Byte(0)},
               {QStringLiteral("ByX"), Byte(200)},
               {QStringLiteral("ByY"), Byte(0)},
               {QStringLiteral("TerminateLoopByClick"), true},
               {QStringLiteral("MovePlaceVert"), Byte(3)},
               {QStringLiteral("MovePlaceHori"), Byte(1)}});
}

void TInteractiveCommandList::InitResizeCmd()
{
    const QString& name = InteractiveCommands::Resize;
    doCreateCommandInit(name);
    // Also 6 + 11 = 17 parameters, so the same reserve limit applies as for the move command.
    AssignAll(*this, name,
              {{QStringLiteral("ValueFromCurrent"), true},
               {QStringLiteral("ResizeDirection"), Byte(int(TCommandResizeDirection::rdTopLeft))},
               {QStringLiteral("ValueMode"), Byte(0)},
               {QStringLiteral("ResizeType"), Byte(0)},
               {QStringLiteral("FromWidth"), Byte(0)},
               {QStringLiteral("FromHeight"), Byte(0)},
               {QStringLiteral("ToWidth"), Byte(0)},
               {QStringLiteral("ToHeight"), Byte(0)},
               {QStringLiteral("ToX"), Byte(0)},
               {QStringLiteral("ToY"), Byte(0)},
               {QStringLiteral("TerminateLoopByClick"), true}});
}

void TInteractiveCommandList::InitRotateCmd()
{
    const QString& name = InteractiveCommands::Rotate;
    doCreateCommandInit(name);
    // The angles pass through Byte, so a default above 255 would wrap: 270 would be stored as 14.
    AssignAll(*this, name,
              {{QStringLiteral("ValueFromCurrent"), true},
               {QStringLiteral("RotateDirection"), Byte(int(TCommandRotateDirection::rmClockwise))},
               {QStringLiteral("ValueMode"), Byte(0)},
               {QStringLiteral("CenterMode"), Byte(4)},
               {QStringLiteral("FromAngle"), Byte(0)},
               {QStringLiteral("ToAngle"), Byte(90)},
               {QStringLiteral("RotateCenterX"), Byte(0)},
               {QStringLiteral("RotateCenterY"), Byte(0)},
               {QStringLiteral("TerminateLoopByClick"), true}});
}

void TInteractiveCommandList::InitScaleCmd()
{
    const QString& name = InteractiveCommands::Scale;
    doCreateCommandInit(name);
    // The factors start at 1 because that leaves a size unchanged, whereas 0 would shrink it to
    // nothing. A default such as 0.5 cannot go through Byte, whose int argument would turn it into
    // 0.
    AssignAll(*this, name,
              {{QStringLiteral("ValueFromCurrent"), true},
               {QStringLiteral("ScaleDirection"), Byte(int(TCommandScaleDirection::smCenter))},
               {QStringLiteral("ValueMode"), Byte(0)},
               {QStringLiteral("FromScaleX"), Byte(1)},
               {QStringLiteral("FromScaleY"), Byte(1)},
               {QStringLiteral("ToScaleX"), Byte(1)},
               {QStringLiteral("ToScaleY"), Byte(1)},
               {QStringLiteral("ToX"), Byte(0)},
               {QStringLiteral("ToY"), Byte(0)},
               {QStringLiteral("TerminateLoopByClick"), true}});
}

void TInteractiveCommandList::InitSetColorCmd(quint32 color)
{
    // A colour is kept as a full quint32, since Byte would keep only its lowest eight bits.
    InitWithValue(*this, InteractiveCommands::SetColor, QVariant::fromValue(color));
}

void TInteractiveCommandList::InitSetTextColorCmd(quint32 color)
{
    InitWithValue(*this, InteractiveCommands::SetTextColor, QVariant::fromValue(color));
}

void TInteractiveCommandList::InitSetTextCmd(const QString& text)
{
    InitWithValue(*this, InteractiveCommands::SetText, text);
}
