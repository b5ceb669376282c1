#pragma once
// Language texts with placeholders: "%s" and "%d" filled in order.
#include "base/texts/UMessageID.h"

#include <QString>
#include <QStringList>

// The text with its "%s" and "%d" placeholders filled in order;
// placeholders beyond args stay, args beyond the placeholders are dropped.
// An argument's own "%s" is never filled again.
QString FormatPlaceholders(QString text, const QStringList& args);
// The same for the current-language text of an id.
QString MessageFormat(TVellMessageID id, const QStringList& args);
