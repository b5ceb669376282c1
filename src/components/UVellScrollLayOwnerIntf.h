#pragma once
// What a scrolling component kind (scroll view, scroll area) offers the
// editor's scroll layer: the control that scrolls its content, or null. The
// root group offers none, which ends the walk up from the component under
// the pointer.
namespace Fmx {
class TControl;
}

class IVellScrollLayOwner {
public:
    virtual ~IVellScrollLayOwner() = default;
    virtual Fmx::TControl* OfferedScrollLayer() = 0;
};
