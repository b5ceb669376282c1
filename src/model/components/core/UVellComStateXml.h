#pragma once
// The stored form of a state value: a "value" text and a "varType" code
// that says how to read it back (3 integer, 20 unsigned 32-bit or 64-bit
// integer, 11 Boolean, 4 float, 256 text and everything else).
#include <QString>
#include <QVariant>

enum TStateVarType : int {
    svtInteger = 3,
    svtFloat = 4,
    svtBoolean = 11,
    svtInt64 = 20,
    svtText = 256,
};

int StateVarType(const QVariant& value);
// Floats with "." and 15 significant digits, Booleans "True"/"False".
QString StateValueText(const QVariant& value);
// The value of a stored text; raises EConvertError when the text does not
// hold a value of the type.
QVariant StateValueFromText(const QString& text, int varType);
// Whether a state of the property carries a user text, which is URL-encoded.
bool IsStateTextProperty(const QString& propName);
