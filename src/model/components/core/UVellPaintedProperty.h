#pragma once
// One declaration for the most common published property of a kind: a stored
// value with a plain getter and setter.
//
//     class TVellTabBar : public TVellComponent {
//         Q_GADGET
//         PLV_PUBLISHED
//         PLV_PROPERTY(Fmx::TAlphaColor, TabColor, 0xFFDDDDDD)
//         PLV_TRAITS(TabColor, "Repaints")
//
// gives the Q_PROPERTY line that the property panel and the serializer read,
// the private field FTabColor (here starting at 0xFFDDDDDD), the getter
// TabColor() and the setter SetTabColor(), which stores the value when it
// differs. Whether a change is drawn again is the property's "Repaints"
// trait (see UVellPropertyTraits.h), asked once per class by the setter.
// PLV_RANGE does the same for a TRange (value, minimum, maximum, step); its
// setter copies the range it is given.
//
// moc expands the macros it sees through the header's includes, so the
// Q_PROPERTY inside lands in the kind's published metadata at the place of the
// macro, among the class's other Q_PROPERTY lines (their order is kept). The
// macros end in the private section, where PLV_PUBLISHED leaves the class. A
// property whose setter does more than store and repaint, or whose field a
// subclass reads, keeps its hand-written parts.
//
// PLV_FIELD gives the same field, getter and setter without the Q_PROPERTY
// line: for a class that declares the property itself (a base declaring it
// once for the kinds below it, or a property read through another getter);
// the traits are said beside that declaration. PLV_RANGE_FIELD is the same
// for a range.
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTypes.h"

#include <QMetaObject>

// Whether the class declares its property Name with the trait "Repaints";
// the traits are fixed when the program is built, so each class asks once.
#define PLV_REPAINTS_DECLARED(Name)                                                                  \
    [] {                                                                                             \
        static const bool repaints =                                                                 \
            PropertyTraits::Declares(staticMetaObject, #Name, PropertyTraits::TTrait::Repaints);    \
        return repaints;                                                                             \
    }()

#define PLV_PROPERTY(Type, Name, ...)                   \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name)     \
    PLV_FIELD(Type, Name, __VA_ARGS__)

#define PLV_FIELD(Type, Name, ...)                      \
public:                                                 \
    Type Name() const { return F##Name; }               \
    void Set##Name(Type value)                          \
    {                                                   \
        if (F##Name == value)                           \
            return;                                     \
        F##Name = value;                                \
        if (PLV_REPAINTS_DECLARED(Name))                \
            RepaintCom();                               \
    }                                                   \
                                                        \
private:                                                \
    Type F##Name{__VA_ARGS__};

#define PLV_RANGE(Name, Value, Min, Max, Step)          \
    Q_PROPERTY(TRange* Name READ Name WRITE Set##Name)  \
    PLV_RANGE_FIELD(Name, Value, Min, Max, Step)

#define PLV_RANGE_FIELD(Name, Value, Min, Max, Step)    \
public:                                                 \
    TRange* Name() const { return &F##Name; }           \
    void Set##Name(TRange* value)                       \
    {                                                   \
        F##Name.CopyFrom(value);                        \
        if (PLV_REPAINTS_DECLARED(Name))                \
            RepaintCom();                               \
    }                                                   \
                                                        \
private:                                                \
    mutable TRange F##Name{Value, Min, Max, Step};
