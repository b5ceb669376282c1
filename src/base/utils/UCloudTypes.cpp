#include "base/utils/UCloudTypes.h"

#include <QRegularExpression>

bool IsValidEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)"));
    return pattern.match(text).hasMatch();
}

bool ContainsDigit(const QString& text)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return !text.isEmpty() && digit.match(text).hasMatch();
}

bool IsMinLengthPassword(const QString& text)
{
    return text.size() > 5;
}

bool IsValidSharePassword(const QString& text)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    return text.size() < 50 && !blank.match(text).hasMatch();
}
