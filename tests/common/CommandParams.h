#pragma once
// A parameter of an interaction command as the run reads it: tests check
// what a command list holds without a lookup of the program's own.
#include "model/interactions/UVellInteractiveData.h"

#include <QString>
#include <QVariant>

namespace TestSupport {

// The value in the first command of that name (an empty parameter name
// stands for the command's own name); null when no command has the name.
inline QVariant CommandParam(const TInteractiveCommandList& list, const QString& cmdName, const QString& paramName)
{
    const TInteractiveCommand* command = list.FindByName(cmdName);
    return command ? command->GetValue(paramName.isEmpty() ? cmdName : paramName) : QVariant();
}

} // namespace TestSupport
