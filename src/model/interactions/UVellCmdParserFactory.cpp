/*
 * Finds the parser for a command in two steps, from the command name to a parser class name and
 * from that to a new object, which the caller owns. CommandToRun is separate: its result has to be
 * passed on to CreateForCommand for the replacement to take effect.
 */
#include "model/interactions/UVellCmdParserFactory.h"

#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/interactions/UVellCmdParsersMotion.h"
#include "model/interactions/UVellCmdParsersState.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"

#include <functional>
#include <utility>

namespace {

// Gives all parsers one function signature, so that the table can hold plain function pointers. A
// parser listed there must have a constructor without arguments.
template <class T>
std::unique_ptr<TVellInteractiveCmdParser> Make()
{
    return std::make_unique<T>();
}

} // namespace

std::unique_ptr<TVellInteractiveCmdParser> TVellCmdParserFactory::CreateByClassName(const QString& className)
{
    using TMaker = std::unique_ptr<TVellInteractiveCmdParser> (*)();
    static const std::pair<const char*, TMaker> makers[] = {
        {"TParser_CmdVisibility", &Make<TParser_CmdVisibility>},
        {"TParser_CmdMove", &Make<TParser_CmdMove>},
        {"TParser_CmdResizeState", &Make<TParser_CmdResizeState>},
        {"TParser_CmdScaleState", &Make<TParser_CmdScaleState>},
        {"TParser_CmdRotateState", &Make<TParser_CmdRotateState>},
        {"TParser_CmdTerminate", &Make<TParser_CmdTerminate>},
        {"TParser_CmdPopupState", &Make<TParser_CmdPopupState>},
        {"TParser_CmdHover", &Make<TParser_CmdHover>},
        {"TParser_CmdStackState", &Make<TParser_CmdStackState>},
        {"TParser_CmdScroll", &Make<TParser_CmdScroll>},
        {"TParser_CmdColor", &Make<TParser_CmdColor>},
        {"TParser_CmdTextColor", &Make<TParser_CmdTextColor>},
        {"TParser_CmdText", &Make<TParser_CmdText>},
    };
    // The name must match exactly, including case. A new parser class needs a row in the table, or
    // its commands get null.
    for (const auto& [name, maker] : makers)
        if (className == QLatin1String(name))
            return maker();
    return nullptr;
}

std::unique_ptr<TVellInteractiveCmdParser> TVellCmdParserFactory::CreateForCommand(const QString& cmdName)
{
    const QString className = TInteractiveCommandFactory::GetCommandParserClass(cmdName);
    return className.isEmpty() ? nullptr : CreateByClassName(className);
}

QString TVellCmdParserFactory::CommandToRun(const QString& cmdName, const TVellComponent* target)
{
    // A null target fails the cast and leaves the command name unchanged.
    if (cmdName != InteractiveCommands::ChangeVisibility || !dynamic_cast<const TVellPopupPanelBase*>(target))
        return cmdName;
    // The hover panel is asked for first because it passes the general pop-up test as well; every
    // other pop-up gets the state change.
    return dynamic_cast<const TVellHoverPanel*>(target) ? InteractiveCommands::Hover
                                                       : InteractiveCommands::PopupStateChange;
}
