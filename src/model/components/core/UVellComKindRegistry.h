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

class TVellComKindRegistry {
public:
    explicit TVellComKindRegistry(QList<TVellComKindEntry>& table) : FTable(table) {}

    // Puts the class in place of the stand-in of the type id's row, or
    // appends a row for an id the table does not list yet. Raises
    // EPlainError for an id registered twice, or for a row that names
    // another class (two kinds claiming one id).
    void Add(const QString& TypeID, const QString& ClassName, TVellComCreator creator);

    template <class T>
    void Add(const QString& TypeID, const QString& ClassName)
    {
        Add(TypeID, ClassName, [](IVellGroup* group, const QString& typeID, IPageWorkerLayer* layer, int zOrder) {
            return std::unique_ptr<TVellComponent>(TVellComponent::Construct<T>(group, typeID, layer, zOrder));
        });
    }

    // Calls the registration function of every unit that defines kinds.
    static void RegisterAllUnits(TVellComKindRegistry& registry);

private:
    QList<TVellComKindEntry>& FTable;
    QSet<QString> FRegistered;
};

// One line per kind: the type id as stored in files, and the class.
#define PLV_COM_KIND(registry, typeID, kindClass) \
    (registry).Add<kindClass>(QStringLiteral(typeID), QStringLiteral(#kindClass))
