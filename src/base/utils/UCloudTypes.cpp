/*
 * Tests text against one regular expression, which is built on the first call and reused by later
 * ones.
 */
#include "base/utils/UCloudTypes.h"

#include <QRegularExpression>

bool IsValidEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)"));
    return pattern.match(text).hasMatch();
}
