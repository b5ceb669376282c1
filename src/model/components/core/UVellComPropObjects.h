#pragma once
// The value objects behind object-typed published properties (ranges,
// colour values, icon enumerations), as reading and writing by name sees
// them: an undo object gives and takes a plain value, an icon enumeration
// its first enumeration or set property's value name.
#include "base/utils/IUndoObject.h"
#include "platform/rtl/TPublished.h"

#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

class TIconEnum;

// A published property found by name: exact first, then in any letter case.
std::optional<QMetaProperty> FindPublishedProperty(const QMetaObject& meta, const QString& name);

// Whether values of the type are pointers to objects.
bool IsObjectPropertyType(QMetaType type);

struct TPropObjectRef {
    void* Object = nullptr;
    IUndoObject* UndoObject = nullptr;
    TIconEnum* IconEnum = nullptr;
    // The object's published properties (icon enumerations).
    const QMetaObject* Meta = nullptr;
};

// The object a property value points at; all null for a null pointer. The
// colour value is known by its pointer type; gadgets deriving from TRange or
// TIconEnum by their meta-object, so such a gadget must have the class it
// derives from as its first base.
TPropObjectRef PropObjectOf(const QVariant& value);

// The value name of the icon enumeration's first enumeration or set
// property; empty when it has none.
QVariant IconEnumValue(const TPropObjectRef& ref);
// Sets that property from a value name (a set text for a set).
bool SetIconEnumValue(const TPropObjectRef& ref, const QVariant& value);
