#pragma once
// One declaration for the most common published property of a kind: a stored
// value that only has to be drawn again when it changes.
//
//     class TVellTabBar : public TVellComponent {
//         Q_GADGET
//         PLV_PUBLISHED
//         PLV_PAINTED_PROPERTY(Fmx::TAlphaColor, TabColor, 0xFFDDDDDD)
//
// gives the Q_PROPERTY line that the property panel and the serializer read,
// the private field FTabColor (here starting at 0xFFDDDDDD), the getter
// TabColor() and the setter SetTabColor(), which stores the value and repaints
// when it differs. PLV_PAINTED_RANGE does the same for a TRange (value,
// minimum, maximum, step); its setter copies the range it is given.
//
// moc expands the macros it sees through the header's includes, so the
// Q_PROPERTY inside lands in the kind's published metadata at the place of the
// macro, among the class's other Q_PROPERTY lines (their order is kept). The
// macros end in the private section, where PLV_PUBLISHED leaves the class. A
// property whose setter does more than store and repaint, or whose field a
// subclass reads, keeps its hand-written parts.
//
// PLV_PAINTED_FIELD gives the same field, getter and setter without the
// Q_PROPERTY line: for a base class that declares the property once for the
// kinds below it, "DESIGNABLE false", so that only the kinds naming it beside
// their registration (PLV_COM_KIND) publish it.
#include "model/components/core/UVellTypes.h"

#include <QMetaObject>

#define PLV_PAINTED_PROPERTY(Type, Name, ...)           \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name)     \
    PLV_PAINTED_FIELD(Type, Name, __VA_ARGS__)

#define PLV_PAINTED_FIELD(Type, Name, ...)              \
public:                                                 \
    Type Name() const { return F##Name; }               \
    void Set##Name(Type value)                          \
    {                                                   \
        if (F##Name == value)                           \
            return;                                     \
        F##Name = value;                                \
        RepaintCom();                                   \
    }                                                   \
                                                        \
private:                                                \
    Type F##Name{__VA_ARGS__};

#define PLV_PAINTED_RANGE(Name, Value, Min, Max, Step)  \
    Q_PROPERTY(TRange* Name READ Name WRITE Set##Name)  \
                                                        \
public:                                                 \
    TRange* Name() const { return &F##Name; }           \
    void Set##Name(TRange* value)                       \
    {                                                   \
        F##Name.CopyFrom(value);                        \
        RepaintCom();                                   \
    }                                                   \
                                                        \
private:                                                \
    mutable TRange F##Name{Value, Min, Max, Step};
