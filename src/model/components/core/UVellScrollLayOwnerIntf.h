#pragma once
// What a scrolling component kind (scroll view, scroll area) offers the
// editor's scroll layer: the control that scrolls its content, or null. The
// root group offers none, which ends the walk up from the component under
// the pointer.
namespace Fmx {
class TControl;
}

// The child named "ScrollLay" (the name the editor's layer gives itself),
// or null.
Fmx::TControl* FindScrollLayer(const Fmx::TControl& owner);

class IVellScrollLayOwner {
public:
    virtual ~IVellScrollLayOwner() = default;
    virtual Fmx::TControl* OfferedScrollLayer() = 0;
};

// A scroll layer that keeps its offsets in step with its content when
// something else (the scroll command) moves the content, so that the next
// wheel turn or drag goes on from there.
class IVellScrollLayFollower {
public:
    virtual ~IVellScrollLayFollower() = default;
    virtual void FollowViewport() = 0;
    // Takes its range from the content's size: content built or grown
    // while the page runs can be scrolled to its end.
    virtual void FollowViewportSize() = 0;
};
