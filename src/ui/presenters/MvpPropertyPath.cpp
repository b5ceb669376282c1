/*
 * Walks a dotted path from a root target one property at a time, then reads or writes the last
 * part on the object reached. Read and Write both check HasProperty first, so an unknown name
 * raises EPropertyPathError instead of passing as an invalid QVariant. QObject targets use Qt's
 * meta-object and dynamic properties, while gadgets go through the Rtl helpers.
 */
#include "ui/presenters/MvpPropertyPath.h"

#include <QMetaProperty>
#include <QStringList>

namespace {

// The object that holds the last part of the path, and that part.
TPropertyTarget ResolveOwner(const TPropertyTarget& root, const QString& path, QString& lastPart)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    TPropertyTarget target = root;
    // For "Font.Size" the loop runs once and follows Font, leaving Size as the last part; a path
    // without dots skips the loop and stays on the root.
    for (int i = 0; i + 1 < parts.size(); ++i)
        target = target.SubObject(parts[i].trimmed());
    // split gives at least one part even for an empty path, so last() is valid; the empty name is
    // then rejected by HasProperty.
    lastPart = parts.last().trimmed();
    return target;
}

} // namespace

QString TPropertyTarget::ClassName() const
{
    if (FObject)
        return QString::fromLatin1(FObject->metaObject()->className());
    if (FGadget.Meta)
        return QString::fromLatin1(FGadget.Meta->className());
    return QStringLiteral("nil");
}

bool TPropertyTarget::HasProperty(const QString& name) const
{
    if (name.isEmpty())
        return false;
    if (FObject) {
        const QByteArray key = name.toUtf8();
        return FObject->metaObject()->indexOfProperty(key.constData()) >= 0
            || FObject->dynamicPropertyNames().contains(key);
    }
    return FGadget.Meta && Rtl::HasPublishedProperty(*FGadget.Meta, name);
}

void TPropertyTarget::RaiseNotFound(const QString& name) const
{
    throw EPropertyPathError(QStringLiteral("Property \"%1\" not found in %2").arg(name, ClassName()));
}

QVariant TPropertyTarget::Read(const QString& name) const
{
    if (!HasProperty(name))
        RaiseNotFound(name);
    if (FObject)
        return FObject->property(name.toUtf8().constData());
    return Rtl::ReadProperty(FGadget, name);
}

void TPropertyTarget::Write(const QString& name, const QVariant& value) const
{
    if (!HasProperty(name))
        RaiseNotFound(name);
    bool written = false;
    if (FObject) {
        const QByteArray key = name.toUtf8();
        const int index = FObject->metaObject()->indexOfProperty(key.constData());
        // HasProperty has passed, so a missing index means a dynamic property. setProperty returns
        // false for those even when it stores the value, so its result cannot be used as the
        // success flag.
        if (index < 0) {
            FObject->setProperty(key.constData(), value);
            written = true;
        } else {
            const QMetaProperty property = FObject->metaObject()->property(index);
            written = property.isWritable() && property.write(FObject, value);
        }
    } else {
        written = Rtl::WriteProperty(FGadget, name, value);
    }
    if (!written)
        throw EPropertyPathError(
            QStringLiteral("Property \"%1\" of %2 cannot take the value \"%3\"").arg(name, ClassName(), value.toString()));
}

TPropertyTarget TPropertyTarget::SubObject(const QString& name) const
{
    const QVariant value = Read(name);
    const QMetaType type = value.metaType();
    // The variant holds the pointer itself, so its data is read as a pointer to a pointer. A null
    // pointer falls through to the "is nil" error at the end, while a value of another type gets
    // "holds no object".
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        if (auto* object = *static_cast<QObject* const*>(value.constData()))
            return TPropertyTarget(object);
    } else if (type.flags().testFlag(QMetaType::PointerToGadget)) {
        if (void* gadget = *static_cast<void* const*>(value.constData()))
            return TPropertyTarget(Rtl::TGadgetRef{type.metaObject(), gadget});
    } else {
        throw EPropertyPathError(QStringLiteral("Property \"%1\" of %2 holds no object").arg(name, ClassName()));
    }
    throw EPropertyPathError(QStringLiteral("Property \"%1\" of %2 is nil").arg(name, ClassName()));
}

QVariant ReadPropertyPath(const TPropertyTarget& root, const QString& path)
{
    QString last;
    const TPropertyTarget owner = ResolveOwner(root, path, last);
    return owner.Read(last);
}

void WritePropertyPath(const TPropertyTarget& root, const QString& path, const QVariant& value)
{
    QString last;
    const TPropertyTarget owner = ResolveOwner(root, path, last);
    owner.Write(last, value);
}
