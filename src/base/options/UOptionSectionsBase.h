#pragma once
// The base of the application options and of each of their sections. Every
// class of the family is a Q_GADGET whose Q_PROPERTYs are the pairs of the
// options file, in declaration order and named exactly like the fields.
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QMetaObject>
#include <QString>

// Lets a base pointer reach the meta-object of the object's own class;
// written in each class of the family after its Q_PROPERTYs.
#define PLV_OPTION_META                                                                                                \
public:                                                                                                                \
    const QMetaObject* metaObject() const override { return &staticMetaObject; }                                       \
                                                                                                                       \
private:

class TAppBase {
    Q_GADGET

public:
    using TOptions = UPlotvaneOptionsTypes::TOptions;

    TAppBase();
    virtual ~TAppBase() = default;
    TAppBase(const TAppBase&) = delete;
    TAppBase& operator=(const TAppBase&) = delete;

    virtual const QMetaObject* metaObject() const { return &staticMetaObject; }
    // Sets the class's defaults; which ones depends on options (see TOptions).
    virtual void RestoreDefaultOption(TOptions options) {}
};

// Announces the list types of the options to the serializer; called by every
// constructor of the family, so no serializer of an option type is made
// before it.
void EnsureOptionTypesRegistered();
