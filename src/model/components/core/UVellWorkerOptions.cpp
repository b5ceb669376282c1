#include "components/UVellWorkerOptions.h"

#include "PCommon/Consts/UPlotvaneOptions.h"

bool PasteComAtSamePlaceOption()
{
    return AppOption()->Worker()->IsPasteComAtSamePlace;
}

void SetPasteComAtSamePlaceOption(bool value)
{
    AppOption()->Worker()->IsPasteComAtSamePlace = value;
}
