#pragma once
// Presenters and their views. A presenter owns one or more views (widgets
// implementing IMvpView), shows them, and is freed either at once (GoBack)
// or on a later turn of the event loop (Release), so that it may close
// itself from inside one of its handlers.
#include "ui/presenters/MvpBindTypes.h"
#include "ui/presenters/MvpOwnerLink.h"
#include "ui/presenters/MvpPurgatory.h"
#include "base/core/Types.h"
#include "platform/fmx/TControlTypes.h"

#include <QMetaObject>

#include <vector>

class QObject;
class QWidget;

namespace Mvp {

class TMvpPresenter;

class IMvpView {
public:
    virtual ~IMvpView() = default;
    virtual QWidget* GetViewControl() = 0;
    virtual void SetViewParent(QWidget* parent) = 0;
    virtual QWidget* GetViewParent() const = 0;
    virtual void SetPresenter(TMvpPresenter* presenter) = 0;
    virtual void SetAlignLayout(Fmx::TAlignLayout align) = 0;
    virtual void BeforeShowView() = 0;
    virtual void BeforeHideView() = 0;
    virtual void ShowView() = 0;
    virtual void HideView() = 0;
    virtual bool GetViewVisible() const = 0;
};

class TMvpPresenter : public TPurgatoryReleasable {
public:
    TMvpPresenter();
    // The presenter dies with its owner at the latest.
    explicit TMvpPresenter(QObject* owner);
    ~TMvpPresenter() override;

    void CreateBinding(QWidget* parent);
    // Creates a view owned by this presenter and attaches it.
    IMvpView* BindingView(const TViewClass& viewClass, QWidget* parent);
    template <class TView>
    TView* BindingView(QWidget* parent)
    {
        return dynamic_cast<TView*>(BindingView(ViewClassOf<TView>(), parent));
    }
    // Takes ownership of the view's widget.
    virtual void AttachView(IMvpView* view, QWidget* parent);

    void Show();
    // Frees the presenter at once.
    virtual void GoBack();
    virtual bool CanExecuteKeyEvent(TMVPKeyType keyType);

    // Deferred free through the holder; raises EInvalidOperation once the
    // holder is gone (the program is ending).
    void Release();

    int ViewCount() const { return int(FViewList.size()); }
    IMvpView* View(int index) const { return FViewList.at(size_t(index)).View; }

protected:
    virtual void DoShow();
    virtual void CreateViews(QWidget* parent);
    virtual void AlignView(IMvpView* view);

private:
    struct TAttachedView {
        IMvpView* View = nullptr;
        QWidget* Control = nullptr;
        QMetaObject::Connection FreeNotify;
    };

    bool HasView(const QWidget* control) const;
    void ViewFreed(const QWidget* control);
    void FreeViews();

    std::vector<TAttachedView> FViewList;
    TOwnerLink FOwnerLink;
};

// The holder behind Release; null once the program has started ending.
TPurgatory* Purgatory();

} // namespace Mvp
