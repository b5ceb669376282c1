#pragma once
// The base of the auto-fill panel's pages: a page offers the data of one
// fill type and fires requests of that type.
#include "model/components/core/UVellComInterface.h"

#include <QWidget>

#include <functional>

class TFrame_AutoFitCategory : public QWidget {
public:
    using TAutoFitEvent = std::function<void(TAutoFitParams params)>;

    TFrame_AutoFitCategory(QWidget* parent, TAutoFitType fitType) : QWidget(parent), FFitType(fitType) {}

    TAutoFitType FitType() const { return FFitType; }
    void SetOnAutoFit(TAutoFitEvent event) { FOnAutoFit = std::move(event); }
    // Closes the page's pop-ups.
    virtual void HideChild() {}

protected:
    // The request takes this page's fill type.
    void FireAutoFit(TAutoFitParams params)
    {
        params.FitType = FFitType;
        if (FOnAutoFit)
            FOnAutoFit(params);
    }

private:
    TAutoFitEvent FOnAutoFit;
    TAutoFitType FFitType;
};
