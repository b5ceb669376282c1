/*
 * Runs a presenter's life with its views: attaching, showing and freeing them. The presenter owns
 * the attached widgets and deletes them in its destructor, while a widget destroyed elsewhere
 * leaves the list through its destroyed signal. BindingView makes a view and passes it to
 * AttachView; Show later walks the list. Release hands the presenter to the program-wide purgatory
 * object, which a static unit creates and deletes.
 */
#include "ui/presenters/MvpFramework.h"

#include "base/core/SystemUtils.h"

#include <QObject>
#include <QWidget>

#include <algorithm>

namespace Mvp {

namespace {

// The holder lives from before the program body until after it.
struct TPurgatoryUnit {
    TPurgatoryUnit() : Holder(new TPurgatory()) { Instance = Holder; }
    ~TPurgatoryUnit()
    {
        // Cleared first, so code that runs during the delete gets null from Purgatory() rather
        // than a half-destroyed holder.
        Instance = nullptr;
        delete Holder;
    }
    TPurgatory* Holder;
    static inline TPurgatory* Instance = nullptr;
};

TPurgatoryUnit PurgatoryUnit;

} // namespace

TPurgatory* Purgatory()
{
    return TPurgatoryUnit::Instance;
}

TMvpPresenter::TMvpPresenter() = default;

TMvpPresenter::TMvpPresenter(QObject* owner) : TMvpPresenter()
{
    FOwnerLink.Attach(this, owner);
}

TMvpPresenter::~TMvpPresenter()
{
    MarkFreeing();
    NotifyFreeing();
    FOwnerLink.Detach();
    FreeViews();
}

void TMvpPresenter::FreeViews()
{
    while (!FViewList.empty()) {
        TAttachedView attached = FViewList.back();
        // Taken off the list and disconnected before the delete, so ViewFreed is not called for
        // it; the newest view goes first.
        FViewList.pop_back();
        QObject::disconnect(attached.FreeNotify);
        delete attached.Control;
    }
}

void TMvpPresenter::CreateBinding(QWidget* parent)
{
    CreateViews(parent);
}

void TMvpPresenter::CreateViews(QWidget* parent) {}

IMvpView* TMvpPresenter::BindingView(const TViewClass& viewClass, QWidget* parent)
{
    AssertArgument(bool(viewClass), QStringLiteral("BindingView needs a view class."));
    AssertArgument(parent != nullptr, QStringLiteral("BindingView needs a parent."));
    QWidget* control = viewClass();
    auto* view = dynamic_cast<IMvpView*>(control);
    // Deleted before the assertion raises, since nothing else owns the widget yet.
    if (!view)
        delete control;
    AssertCondition(view != nullptr, QStringLiteral("The view class does not implement IMvpView."));
    AttachView(view, parent);
    return view;
}

bool TMvpPresenter::HasView(const QWidget* control) const
{
    return std::any_of(FViewList.begin(), FViewList.end(),
                       [control](const TAttachedView& attached) { return attached.Control == control; });
}

void TMvpPresenter::AttachView(IMvpView* view, QWidget* parent)
{
    AssertArgument(view != nullptr, QStringLiteral("AttachView needs a view."));
    AssertArgument(parent != nullptr, QStringLiteral("AttachView needs a parent."));
    QWidget* control = view->GetViewControl();
    AssertCondition(control != nullptr, QStringLiteral("The view has no control."));
    const bool isNew = !HasView(control);
    if (isNew)
        FViewList.push_back({view, control, {}});
    // Hidden before it gets its new parent, so that it does not appear there ahead of Show.
    // Attaching a view again repeats these steps without a second list entry.
    view->HideView();
    view->SetViewParent(parent);
    if (isNew) {
        FViewList.back().FreeNotify =
            QObject::connect(control, &QObject::destroyed, [this, control] { ViewFreed(control); });
    }
    view->SetPresenter(this);
    AlignView(view);
}

void TMvpPresenter::ViewFreed(const QWidget* control)
{
    if (IsFreeing())
        return;
    // Only addresses are compared, because the widget is already being destroyed.
    auto it = std::find_if(FViewList.begin(), FViewList.end(),
                           [control](const TAttachedView& attached) { return attached.Control == control; });
    if (it != FViewList.end())
        FViewList.erase(it);
}

void TMvpPresenter::AlignView(IMvpView* view)
{
    view->SetAlignLayout(Fmx::TAlignLayout::Client);
}

void TMvpPresenter::Show()
{
    DoShow();
}

void TMvpPresenter::DoShow()
{
    // A view freed by another view's show is skipped.
    const std::vector<TAttachedView> views = FViewList;
    // Walking a copy also lets ShowView attach further views; those wait for the next Show.
    for (const TAttachedView& attached : views) {
        if (HasView(attached.Control))
            attached.View->ShowView();
    }
}

void TMvpPresenter::GoBack()
{
    // Needs a presenter made with new; the caller must not touch it afterwards.
    delete this;
}

bool TMvpPresenter::CanExecuteKeyEvent(TMVPKeyType keyType)
{
    return true;
}

void TMvpPresenter::Release()
{
    ReleaseTo(Purgatory());
}

} // namespace Mvp
