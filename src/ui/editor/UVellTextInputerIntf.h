#pragma once
// What the page worker asks of the in-place text editor: pop it up over a
// component whose text can be typed, close it, and whether it is open. The
// editor itself belongs to the editing tools.
#include <QPointF>

class TVellComponent;

class IVellTextInputer {
public:
    virtual ~IVellTextInputer() = default;
    // Opens the editor on master's text at an absolute point.
    virtual void Popup(TVellComponent& master, const QPointF& absolutePos) = 0;
    // 1: keep the typed text, 2: drop it.
    virtual void Close(int closeResult) = 0;
    virtual bool IsOpen() const = 0;
    // Forgets the component without closing (its group is being emptied).
    virtual void Clear() {}
};
