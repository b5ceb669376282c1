#pragma once
// The base of the presenters' views: a frame that a presenter places into a
// parent widget, shows and hides. Concrete views derive from it.
#include "ui/presenters/MvpFramework.h"

#include <QFrame>

class TFrameView : public QFrame, public Mvp::IMvpView {
public:
    explicit TFrameView(QWidget* parent = nullptr);

    QWidget* GetViewControl() override { return this; }
    void SetViewParent(QWidget* parent) override;
    QWidget* GetViewParent() const override { return parentWidget(); }
    void SetAlignLayout(Fmx::TAlignLayout align) override;
    Fmx::TAlignLayout AlignLayout() const { return FAlign; }
    bool GetViewVisible() const override { return !isHidden(); }

    void SetPresenter(Mvp::TMvpPresenter* presenter) override {}
    void BeforeShowView() override {}
    void BeforeHideView() override {}
    void ShowView() override { setVisible(true); }
    void HideView() override { setVisible(false); }

private:
    void TakeOutOfLayout();

    Fmx::TAlignLayout FAlign = Fmx::TAlignLayout::None;
};
