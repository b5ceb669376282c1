/*
 * Builds the base exception, storing its message as UTF-8 and QString.
 */
#include "base/core/Error.h"

EPlainError::EPlainError(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}
