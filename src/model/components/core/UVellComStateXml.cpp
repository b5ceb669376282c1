/*
 * Converts a state's value to stored text and back. StateVarType picks the code that goes with
 * StateValueText's text, and StateValueFromText needs both, since "1" alone could be an integer, a
 * Boolean or a text. Unreadable integers and Booleans raise an exception instead of giving a
 * default, while an unknown code yields the text itself.
 */
#include "model/components/core/UVellComStateXml.h"

#include "base/core/Error.h"
#include "base/core/NumberText.h"
#include "base/utils/UXmlHelpers.h"

int StateVarType(const QVariant& value)
{
    // The declared type decides, not the size of the value: an Int holding 5 gives svtInteger, a
    // LongLong holding 5 gives svtInt64. UInt goes with the 64-bit types because its upper half
    // does not fit a signed 32-bit integer.
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::UShort: return svtInteger;
    case QMetaType::Float:
    case QMetaType::Double: return svtFloat;
    case QMetaType::Bool: return svtBoolean;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return svtInt64;
    default: return svtText;
    }
}

QString StateValueText(const QVariant& value)
{
    return VariantToText(value);
}

namespace {

qint64 IntegerFromText(const QString& text, qint64 min, qint64 max)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    // Text beyond 64 bits already fails in the parse; the range then narrows it further, so
    // "3000000000" passes for svtInt64 but is refused for svtInteger.
    if (!ok || value < min || value > max)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool BooleanFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    // Numeric text is accepted besides the two words: "-1" and "0.5" read as true, "0" as false.
    return number != 0;
}

} // namespace

QVariant StateValueFromText(const QString& text, int varType)
{
    switch (varType) {
    case svtInteger: return QVariant(int(IntegerFromText(text, INT32_MIN, INT32_MAX)));
    case svtInt64: return QVariant(qint64(IntegerFromText(text, INT64_MIN, INT64_MAX)));
    case svtBoolean: return QVariant(BooleanFromText(text));
    case svtFloat: return QVariant(TextToFloatInvariant(text));
    default: return QVariant(text);
    }
}

bool IsStateTextProperty(const QString& propName)
{
    return propName == QLatin1String("Text") || propName == QLatin1String("MultilineText");
}
