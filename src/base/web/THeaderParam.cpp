/*
 * Turns a parameter's value into the text sent, whatever the user's locale.
 */
#include "base/web/THeaderParam.h"

QString THeaderParam::ValueText() const
{
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits drop binary rounding noise: 0.1 + 0.2 goes out as "0.3".
        return QString::number(Value.toDouble(), 'g', 15);
    default:
        return Value.toString();
    }
}

THeaderParam MakeHeaderParam(const QString& key, const QVariant& value, TFormHeaderType type)
{
    return THeaderParam{key, value, type};
}

const THeaderParams NoHeaderParams;
