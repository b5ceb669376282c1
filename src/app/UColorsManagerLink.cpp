#include "shell/UColorsManagerLink.h"

#include "PCommon/Consts/UVellColorsManager.h"

bool TColorsManagerLink::IsPopup() const
{
    return GetColorsManager()->IsPopup();
}

void TColorsManagerLink::Close()
{
    GetColorsManager()->Close();
}
