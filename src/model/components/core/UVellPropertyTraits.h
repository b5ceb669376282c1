#pragma once
// What a published property of a component is besides its name and type,
// said on the line after its declaration:
//
//     Q_PROPERTY(Fmx::TAlphaColor Color READ Color WRITE SetColor DESIGNABLE false)
//     PLV_TRAITS(Color, "PerState StyleCopy")
//
// PerState: the property panel offers a value of its own for each state of
// the component (hovered, pressed, ...).
// StyleCopy: the format painter carries it from one component to another.
//
// A property declared without PLV_TRAITS has neither. The traits travel with
// the declaration: a base that declares a property for the kinds that show it
// says its traits once for all of them. moc reads the macro as a class info
// entry, so the traits sit in the class's meta-object beside the property.
#include <QMetaObject>
#include <QString>

#define PLV_TRAITS(Name, Traits) Q_CLASSINFO("PropertyTraits:" #Name, Traits)

namespace PropertyTraits {

enum class TTrait { PerState, StyleCopy };

// Whether the property the class publishes under that name (any letter case)
// is declared with the trait; false for a name it does not publish.
bool Has(const QMetaObject& meta, const QString& name, TTrait trait);

template <class T>
bool IsPerState(const T& object, const QString& name)
{
    return Has(*object.metaObject(), name, TTrait::PerState);
}

template <class T>
bool IsStyleCopied(const T& object, const QString& name)
{
    return Has(*object.metaObject(), name, TTrait::StyleCopy);
}

} // namespace PropertyTraits
