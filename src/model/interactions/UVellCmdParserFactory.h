#pragma once
// Makes the parser the command table names for a command.
#include "model/interactions/UVellInteractiveCmdParse.h"

#include <memory>

class TVellCmdParserFactory {
public:
    // Null for a command name that is not in the table.
    static std::unique_ptr<TVellInteractiveCmdParser> CreateForCommand(const QString& cmdName);
    // Null for an unknown parser class name.
    static std::unique_ptr<TVellInteractiveCmdParser> CreateByClassName(const QString& className);
};
