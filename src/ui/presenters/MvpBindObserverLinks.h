#pragma once
// The binding side of two-way bindings: an observer registered on a control
// that turns "modified, then updated" into one ValueChanged call.
#include "ui/presenters/MvpControlValueObservers.h"

#include <functional>

namespace Mvp {

// What a two-way binding is told when its control's value has changed.
class IBindControlValue {
public:
    virtual ~IBindControlValue() = default;
    virtual void ValueChanged() = 0;
};

class TBindObserver {
public:
    using TToggleEvent = std::function<void(bool)>;

    virtual ~TBindObserver() = default;
    bool GetActive() const { return true; }
    void SetActive(bool value)
    {
        if (FOnToggle)
            FOnToggle(value);
    }
    void Removed() {}
    void SetOnToggle(TToggleEvent event) { FOnToggle = std::move(event); }

private:
    TToggleEvent FOnToggle;
};

class TBindMultiCastObserver : public TBindObserver {};

class TBindControlValueLinkObserver : public TBindMultiCastObserver,
                                      public IControlValueObserver,
                                      public IObserverTrack {
public:
    explicit TBindControlValueLinkObserver(IBindControlValue* bindControlValue)
        : FBindControlValue(bindControlValue)
    {
    }

    void ValueModified() override
    {
        FModified = true;
        FTrack = true;
    }
    void ValueUpdate() override
    {
        if (!FModified)
            return;
        FModified = false;
        if (FBindControlValue)
            FBindControlValue->ValueChanged();
    }
    bool GetTrack() const override { return FTrack; }
    void SetTrack(bool value) override { FTrack = value; }
    bool IsModified() const { return FModified; }

private:
    IBindControlValue* FBindControlValue;
    bool FTrack = false;
    bool FModified = false;
};

} // namespace Mvp
