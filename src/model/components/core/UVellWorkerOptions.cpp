/*
 * Asks the application options on each call and keeps no copy.
 */
#include "model/components/core/UVellWorkerOptions.h"

#include "base/options/UPlotvaneOptions.h"

bool PasteComAtSamePlaceOption()
{
    return AppOption()->Worker()->IsPasteComAtSamePlace;
}

