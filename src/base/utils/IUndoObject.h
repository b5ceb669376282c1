#pragma once
// An object that can be written into an undo record and restored from it.
#include <QVariant>

class IUndoObject {
public:
    virtual ~IUndoObject() = default;
    virtual void ToValue(QVariant& value) const = 0;
    virtual void ParseValue(const QVariant& value) = 0;
};
