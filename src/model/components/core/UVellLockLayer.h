#pragma once
// Transparent covers over areas that must not be edited: the page canvas of
// a team page the user has not locked, the page outline and the property
// panel. A locked layer swallows the mouse and shows the not-allowed cursor;
// the page canvas's layer also offers, on a click, a small panel to take the
// edit lock.
#include "platform/fmx/TControl.h"

#include <QString>

#include <functional>

namespace Fmx {
class TColorAnimation;
class TRectangle;
class TText;
} // namespace Fmx

class TVellLockLayer : public Fmx::TControl {
public:
    TVellLockLayer();

    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool value);

protected:
    virtual void LockChanged(bool isLocked) {}

    bool FIsLocked = false;
};

class TVellPageWorkerLockLayer : public TVellLockLayer {
public:
    TVellPageWorkerLockLayer();
    ~TVellPageWorkerLockLayer() override;

    // Fired when the user asks to take the edit lock.
    std::function<void(TControl* sender)> OnChangeLock;

    bool IsCanUnLock() const { return FIsCanUnlock; }
    void SetIsCanUnLock(bool value);

    // Hides the message panel.
    void Hide();
    bool PanelVisible() const;
    // The panel's parts, for those who place or inspect them.
    Fmx::TRectangle& Panel() const { return *FBackground; }
    Fmx::TControl& CloseIcon() const { return *FCloseIcon; }
    Fmx::TControl& Icon() const { return *FIcon; }
    Fmx::TText& MessageLine() const { return *FText; }
    Fmx::TText& LockLine() const { return *FLockText; }

    void Click() override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    // While locked, the panel shows and says why (an edit was refused).
    void Explain();
    // Why the page cannot be edited, as the panel says it; the general
    // words when unset or empty.
    std::function<QString()> WhyLocked;

protected:
    void LockChanged(bool isLocked) override;

private:
    void BuildPanel();
    void BuildCloseIcon();
    void BuildIcon();
    void BuildTexts();
    void ShowPanel();
    void PaintCloseIcon(Fmx::TCanvas& canvas);
    void PaintIcon(Fmx::TCanvas& canvas);

    Fmx::TRectangle* FBackground = nullptr;
    Fmx::TControl* FIcon = nullptr;
    Fmx::TControl* FCloseIcon = nullptr;
    Fmx::TText* FText = nullptr;
    Fmx::TText* FLockText = nullptr;
    Fmx::TColorAnimation* FAnimate = nullptr;
    bool FIsCanUnlock = false;
};
