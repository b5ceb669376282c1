#pragma once
// Where the component kinds put their classes into the factory's table.
//
// Each unit that defines kinds has one registration function with a line per
// kind (PLV_COM_KIND, beside the class), and RegisterAllUnits calls every such
// function once, when the table is first used. A new kind in an existing unit
// adds its line there; a new unit adds its function to the list in
// UVellComKindRegistry.cpp. The list is explicit on purpose: the components are
// a static library, and a linker leaves out every object file that nothing
// refers to, together with its static initialisers, so a self-registering
// object would be dropped silently and its kind made by the stand-in.
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"

#include <QSet>

#include <initializer_list>
#include <utility>

class TVellComKindRegistry {
public:
    explicit TVellComKindRegistry(QList<TVellComKindEntry>& table) : FTable(table) {}

    // Puts the class in place of the stand-in of the type id's row, or
    // appends a row for an id the table does not list yet. Raises
    // EPlainError for an id registered twice, or for a row that names
    // another class (two kinds claiming one id).
    void Add(const QString& TypeID, const QString& ClassName, TVellComCreator creator);

    // shows: the properties of the class's bases that the kind publishes
    // (its bases declare them "DESIGNABLE false"). Raises EPlainError for a
    // name no base of the class declares so.
    template <class T>
    void Add(const QString& TypeID, const QString& ClassName, std::initializer_list<const char*> shows = {})
    {
        const QMetaObject& meta = PublishedMetaOf(&T::metaObject);
        const QStringList names = ShownNames(TypeID, meta, shows);
        Add(TypeID, ClassName, [](IVellGroup* group, const QString& typeID, IPageWorkerLayer* layer, int zOrder) {
            return std::unique_ptr<TVellComponent>(TVellComponent::Construct<T>(group, typeID, layer, zOrder));
        });
        Show(TypeID, meta, names);
    }

    // The defaults a registered kind writes its values against, where they
    // differ from those its classes declare (PLV_STORED_DEFAULT): text as
    // stored, colours may be "0x" hexadecimal. A kind that declares none has
    // no defaults of its own and is written against the component base's.
    // Raises EPlainError for a type id no class is registered for yet, or
    // one whose defaults were declared already.
    void Defaults(const QString& TypeID, std::initializer_list<std::pair<const char*, const char*>> values = {});
    // The same for a stored element that is no kind of its own (a table's
    // cell), or a kind still made by its stand-in, starting from the class T.
    template <class T>
    void ElementDefaults(const QString& ID, std::initializer_list<std::pair<const char*, const char*>> values = {})
    {
        AddDefaults(ID, T::staticMetaObject, values);
    }
    const QList<TVellComDeclaredDefaults>& DeclaredDefaults() const { return FDefaults; }

    // Calls the registration function of every unit that defines kinds.
    static void RegisterAllUnits(TVellComKindRegistry& registry);

private:
    // What a component of the class reports as its published properties:
    // those of the nearest class, itself or above, that says PLV_PUBLISHED.
    template <class C>
    static const QMetaObject& PublishedMetaOf(const QMetaObject* (C::*)() const)
    {
        return C::staticMetaObject;
    }
    static QStringList ShownNames(const QString& TypeID, const QMetaObject& meta,
                                  std::initializer_list<const char*> shows);
    void Show(const QString& TypeID, const QMetaObject& meta, const QStringList& names);
    void AddDefaults(const QString& ID, const QMetaObject& meta,
                     std::initializer_list<std::pair<const char*, const char*>> values);

    QList<TVellComKindEntry>& FTable;
    QSet<QString> FRegistered;
    QList<TVellComDeclaredDefaults> FDefaults;
};

// One line per kind: the type id as stored in files, the class, and the names
// of the properties its bases declare that the kind shows, for example
//     PLV_COM_KIND(registry, "Button", TVellButton, "Color", "BorderColor");
// The kind declares only the properties that are its own.
#define PLV_COM_KIND(registry, typeID, kindClass, ...) \
    (registry).Add<kindClass>(QStringLiteral(typeID), QStringLiteral(#kindClass), {__VA_ARGS__})

// After the kind's line: the stored defaults of the kind that differ from
// those its classes declare, as {"name", "text"} pairs, for example
//     PLV_COM_DEFAULTS(registry, "Button", {"textAlign", "HaCenter"});
#define PLV_COM_DEFAULTS(registry, typeID, ...) (registry).Defaults(QStringLiteral(typeID), {__VA_ARGS__})

// Base properties that kinds show together, named once for all of them.
// The border set: whether the border is drawn, and its colour.
#define PLV_SHOWS_BORDER "BorderVisible", "BorderColor"
// The drop shadow's rows.
#define PLV_SHOWS_SHADOW "UseShadowEffect", "ShadowColor", "ShadowOffset", "ShadowBlur", "ShadowAngle"
// A filled block of text (the comment kinds, the shapes, the text area): the
// fill, the line spacing, wrapping, and the text in several lines.
#define PLV_SHOWS_TEXT_BLOCK "Color", "LineSpacingMultiple", "TextWordWrap", "MultilineText"
