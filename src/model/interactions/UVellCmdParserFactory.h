#pragma once
// Makes the parser the command table names for a command.
#include "model/interactions/UVellInteractiveCmdParse.h"

#include <memory>

class TVellComponent;

class TVellCmdParserFactory {
public:
    // The command the run plays for a command aimed at the target. A pop-up
    // is shown and hidden by its own command only; "Change Visibility" aimed
    // at one (files made when the editor still offered it) plays as that
    // command, with the same values: 0 show, 1 hide, 2 toggle.
    static QString CommandToRun(const QString& cmdName, const TVellComponent* target);

    // Null for a command name that is not in the table.
    static std::unique_ptr<TVellInteractiveCmdParser> CreateForCommand(const QString& cmdName);
    // Null for an unknown parser class name.
    static std::unique_ptr<TVellInteractiveCmdParser> CreateByClassName(const QString& className);
};
