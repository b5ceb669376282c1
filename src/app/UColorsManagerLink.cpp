/*
 * Passes both calls to whatever GetColorsManager returns and keeps no state.
 */
#include "app/UColorsManagerLink.h"

#include "base/options/UVellColorsManager.h"

bool TColorsManagerLink::IsPopup() const
{
    return GetColorsManager()->IsPopup();
}

void TColorsManagerLink::Close()
{
    GetColorsManager()->Close();
}
