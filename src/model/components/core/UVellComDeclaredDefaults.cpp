/*
 * Joins what the classes declare with what the registration says, in that order, so that a
 * registered value replaces a declared one of the same name. The lookup maps are built once, at
 * first use.
 */
#include "model/components/core/UVellComDeclaredDefaults.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellPropertyTraits.h"

QList<TVellComDefaultDataMaps::TEntry> DeclaredComDefaults()
{
    QList<TVellComDefaultDataMaps::TEntry> entries;
    for (const TVellComDeclaredDefaults& declared : TVellFactory::DeclaredDefaults())
        entries.append({declared.ID, PropertyTraits::StoredDefaults(*declared.Meta) + declared.Values});
    return entries;
}

const TVellComDefaultDataMaps& ComDefaultDataMaps()
{
    static const TVellComDefaultDataMaps maps(DeclaredComDefaults());
    return maps;
}
