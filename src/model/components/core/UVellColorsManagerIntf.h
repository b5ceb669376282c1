#pragma once
// The property panel's colour store as the component model sees it: whether
// one of its colour-picker drop-downs is open, and closing it. A change of
// selection closes an open picker, so that it never goes on editing a
// component that is no longer selected. The property panel registers its
// store; the component model only observes it.
#include <memory>

class IVellColorsManager {
public:
    virtual ~IVellColorsManager() = default;
    virtual bool IsPopup() const = 0;
    virtual void Close() = 0;
};

// Main thread only. The registration does not keep the store alive.
void SetColorsManager(std::weak_ptr<IVellColorsManager> manager);
// Null while no store is registered or after it died.
std::shared_ptr<IVellColorsManager> ColorsManager();
// Closes the open colour-picker drop-down, if any.
void CloseOpenColorPicker();
