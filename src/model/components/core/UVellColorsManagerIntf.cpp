/*
 * Keeps one weak registration for the process and locks it anew for each use, so the store cannot
 * die between the popup check and the close.
 */
#include "model/components/core/UVellColorsManagerIntf.h"

namespace {

std::weak_ptr<IVellColorsManager>& Registered()
{
    static std::weak_ptr<IVellColorsManager> manager;
    return manager;
}

} // namespace

void SetColorsManager(std::weak_ptr<IVellColorsManager> manager)
{
    Registered() = std::move(manager);
}

std::shared_ptr<IVellColorsManager> ColorsManager()
{
    return Registered().lock();
}

void CloseOpenColorPicker()
{
    if (const std::shared_ptr<IVellColorsManager> colors = ColorsManager(); colors && colors->IsPopup())
        colors->Close();
}
