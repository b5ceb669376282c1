/*
 * Makes TMapEntity and TMapBoolean known to the serializer once, however many option objects are
 * built and on whatever threads.
 */
#include "base/options/UOptionSectionsBase.h"

#include "base/serial/SerialJson.h"
#include "base/options/UOptionSectionsMaps.h"

#include <mutex>

void EnsureOptionTypesRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TSvRttiInfo::RegisterList<TMapEntity>();
        TSvRttiInfo::RegisterList<TMapBoolean>();
    });
}

TAppBase::TAppBase()
{
    EnsureOptionTypesRegistered();
}
