#pragma once
// Values reached by a property path ("Font.Size"): every part but the last is
// followed as an object-valued property, the last one is read or written. An
// object is either a QObject (declared and dynamic properties) or a published
// gadget (see Platform/Rtl/TPublished.h).
#include "base/core/Error.h"
#include "platform/rtl/TPublished.h"

#include <QObject>
#include <QString>
#include <QVariant>

// A path that names no property, a sub-object that is missing, or a value the
// property does not take.
class EPropertyPathError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

class TPropertyTarget {
public:
    TPropertyTarget() = default;
    TPropertyTarget(QObject* object) : FObject(object) {}
    TPropertyTarget(Rtl::TGadgetRef gadget) : FGadget(gadget) {}
    template <class T>
    static TPropertyTarget OfGadget(const T& gadget)
    {
        return TPropertyTarget(Rtl::GadgetOf(gadget));
    }

    bool IsNull() const { return !FObject && !FGadget.Gadget; }
    QString ClassName() const;

    bool HasProperty(const QString& name) const;
    // Both raise EPropertyPathError; the names are single parts, no dots.
    QVariant Read(const QString& name) const;
    void Write(const QString& name, const QVariant& value) const;
    // The object that the property holds.
    TPropertyTarget SubObject(const QString& name) const;

private:
    [[noreturn]] void RaiseNotFound(const QString& name) const;

    QObject* FObject = nullptr;
    Rtl::TGadgetRef FGadget;
};

QVariant ReadPropertyPath(const TPropertyTarget& root, const QString& path);
void WritePropertyPath(const TPropertyTarget& root, const QString& path, const QVariant& value);
