#pragma once
// The presenters of the account views and the mind map: one view per
// presenter, made by the presenter itself; the view is either a dialog, shown
// modally, or a plain control, shown. Their owners free them.
#include "ui/presenters/MvpBindTypes.h"
#include "ui/presenters/MvpPurgatory.h"

#include <QMetaObject>

class QDialog;
class QWidget;

namespace OldMvp {

// Both frameworks ask their presenters about the same key events.
using Mvp::TMVPKeyType;

class IMVPPresenter {
public:
    virtual ~IMVPPresenter() = default;
    virtual void CreateView(QWidget* parent) = 0;
};

class IMVPView {
public:
    virtual ~IMVPView() = default;
    virtual void SetPresenter(IMVPPresenter* presenter) = 0;
};

class TMVPPresenter : public TPurgatoryReleasable, public IMVPPresenter {
public:
    TMVPPresenter() = default;
    ~TMVPPresenter() override;

    // Makes the view (a widget implementing IMVPView) and takes ownership of
    // it; a view made earlier is freed.
    void CreateView(QWidget* parent) override;
    IMVPView* View() const { return FView; }
    QWidget* ViewControl() const { return FViewControl; }

    void Show() { ShowView(); }
    void CloseView();
    virtual void GoBack();
    virtual bool CanExecuteKeyEvent(TMVPKeyType keyType);

protected:
    virtual IMVPView* NewView(QWidget* parent) = 0;
    // A dialog view runs modally; a control view is made visible.
    virtual void ShowView();
    virtual void ViewCreated() {}

private:
    QDialog* FormView() const;
    void FreeView();

    IMVPView* FView = nullptr;
    QWidget* FViewControl = nullptr;
    QMetaObject::Connection FViewFreeNotify;
};

} // namespace OldMvp
