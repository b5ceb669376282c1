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
// Repaints: a change of the value is drawn again (the setters of
// PLV_PROPERTY, PLV_FIELD and PLV_RANGE ask it).
// Restructures: a change of the value may make or drop the component's
// children, so its undo step keeps the whole component rather than the value.
//
// A property declared without PLV_TRAITS has neither. The traits travel with
// the declaration: a base that declares a property for the kinds that show it
// says its traits once for all of them. moc reads the macro as a class info
// entry, so the traits sit in the class's meta-object beside the property.
#include <QMetaObject>
#include <QList>
#include <QString>

#include <utility>

#define PLV_TRAITS(Name, Traits) Q_CLASSINFO("PropertyTraits:" #Name, Traits)

// The default of a value as the component element stores it, under its
// stored name, said once by the class that declares the value for the kinds
// below it:
//
//     PLV_STORED_DEFAULT(color, "0xFFFFFFFF")
//
// The element leaves out a value equal to its default and reads a missing
// one as the default, so these are part of the page file format. Text as
// stored ("True"/"False", numbers with "."); a colour may be written in "0x"
// hexadecimal. A kind whose default differs says so at its registration
// (PLV_COM_DEFAULTS).
#define PLV_STORED_DEFAULT(Key, Text) Q_CLASSINFO("StoredDefault:" #Key, Text)

namespace PropertyTraits {

enum class TTrait { PerState, StyleCopy, Repaints, Restructures };

// Whether the property the class publishes under that name (any letter case)
// is declared with the trait; false for a name it does not publish.
bool Has(const QMetaObject& meta, const QString& name, TTrait trait);

// Whether the class (or a base) declares its property of exactly that name
// with the trait, published or not: what a class's own setter asks.
bool Declares(const QMetaObject& meta, const char* name, TTrait trait);

// The stored defaults the class and its bases declare, its bases' first.
QList<std::pair<QString, QString>> StoredDefaults(const QMetaObject& meta);

template <class T>
bool IsPerState(const T& object, const QString& name)
{
    return Has(*object.metaObject(), name, TTrait::PerState);
}

template <class T>
bool Restructures(const T& object, const QString& name)
{
    return Has(*object.metaObject(), name, TTrait::Restructures);
}

template <class T>
bool IsStyleCopied(const T& object, const QString& name)
{
    return Has(*object.metaObject(), name, TTrait::StyleCopy);
}

} // namespace PropertyTraits
