#include "ui/presenters/MvpFramework.h"

#include "base/core/SystemUtils.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace Mvp {

namespace {

// The holder lives from before the program body until after it.
struct TPurgatoryUnit {
    TPurgatoryUnit() : Holder(new TPurgatory()) { Instance = Holder; }
    ~TPurgatoryUnit()
    {
        Instance = nullptr;
        delete Holder;
    }
    TPurgatory* Holder;
    static inline TPurgatory* Instance = nullptr;
};

TPurgatoryUnit PurgatoryUnit;

QAction* FindAction(const QList<QPointer<QAction>>& actions, const QString& name)
{
    for (const QPointer<QAction>& action : actions) {
        if (action && action->objectName() == name)
            return action;
    }
    return nullptr;
}

// A button takes the action's command and follows its enabled state; other
// controls have no action to take.
void GiveAction(QWidget* control, QAction* action)
{
    if (auto* toolButton = qobject_cast<QToolButton*>(control)) {
        toolButton->setDefaultAction(action);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return;
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

} // namespace

TPurgatory* Purgatory()
{
    return TPurgatoryUnit::Instance;
}

TMvpPresenter::TMvpPresenter() : FBindingList(std::make_unique<TBindingList>(this)) {}

TMvpPresenter::TMvpPresenter(QObject* owner) : TMvpPresenter()
{
    FOwnerLink.Attach(this, owner);
}

TMvpPresenter::TMvpPresenter(Rtl::TFreeNotifier* owner) : TMvpPresenter()
{
    FOwnerLink.Attach(this, owner);
}

TMvpPresenter::~TMvpPresenter()
{
    MarkFreeing();
    NotifyFreeing();
    FOwnerLink.Detach();
    // The views' controls must not write into a presenter that is half gone.
    FBindingList->Detach();
    FreeViews();
    FBindingList.reset();
}

void TMvpPresenter::FreeViews()
{
    while (!FViewList.empty()) {
        TAttachedView attached = FViewList.back();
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
    view->HideView();
    view->SetViewParent(parent);
    if (isNew) {
        FViewList.back().FreeNotify =
            QObject::connect(control, &QObject::destroyed, [this, control] { ViewFreed(control); });
    }
    if (!FActionList.isEmpty())
        BindActions(control);
    view->SetPresenter(this);
    AlignView(view);
}

void TMvpPresenter::ViewFreed(const QWidget* control)
{
    if (IsFreeing())
        return;
    auto it = std::find_if(FViewList.begin(), FViewList.end(),
                           [control](const TAttachedView& attached) { return attached.Control == control; });
    if (it != FViewList.end())
        FViewList.erase(it);
}

void TMvpPresenter::BindActions(QWidget* control)
{
    for (QObject* child : control->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (!widget->objectName().isEmpty()) {
            if (QAction* action = FindAction(FActionList, FActionPrefix + widget->objectName()))
                GiveAction(widget, action);
        }
        BindActions(widget);
    }
}

void TMvpPresenter::AlignView(IMvpView* view)
{
    view->SetAlignLayout(Fmx::TAlignLayout::Client);
}

void TMvpPresenter::Show()
{
    DoShow();
}

void TMvpPresenter::Hide()
{
    DoHide();
}

void TMvpPresenter::DoShow()
{
    // A view freed by another view's show is skipped.
    const std::vector<TAttachedView> views = FViewList;
    for (const TAttachedView& attached : views) {
        if (HasView(attached.Control))
            attached.View->ShowView();
    }
}

void TMvpPresenter::DoHide()
{
    const std::vector<TAttachedView> views = FViewList;
    for (const TAttachedView& attached : views) {
        if (HasView(attached.Control))
            attached.View->HideView();
    }
}

void TMvpPresenter::GoBack()
{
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

void TMvpPresenter::BindingAction(const QList<QAction*>& actionList, const QString& actionPrefix)
{
    FActionList.clear();
    for (QAction* action : actionList)
        FActionList.append(action);
    FActionPrefix = actionPrefix;
}

TPropertyBinding* TMvpPresenter::BindingProperty(QObject* source, const QString& sourcePropName,
                                                 const QString& bindPropName, TBindingMode bindMode,
                                                 std::unique_ptr<TConverterValue> converter)
{
    return FBindingList->AddBinding(source, sourcePropName, bindPropName, bindMode, std::move(converter));
}

} // namespace Mvp
