#include "ui/presenters/OldMvpFramework.h"

#include "base/core/SystemUtils.h"

#include <QDialog>
#include <QWidget>

namespace OldMvp {

namespace {

// This framework's own holder, apart from the other presenters' one.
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

TModalRunner& CurrentModalRunner()
{
    static TModalRunner runner;
    return runner;
}

int RunModal(QDialog& dialog)
{
    if (const TModalRunner& runner = CurrentModalRunner())
        return runner(dialog);
    return dialog.exec();
}

} // namespace

TModalRunner SetModalRunner(TModalRunner runner)
{
    TModalRunner previous = std::move(CurrentModalRunner());
    CurrentModalRunner() = std::move(runner);
    return previous;
}

TPurgatory* Purgatory()
{
    return TPurgatoryUnit::Instance;
}

TMVPPresenter::TMVPPresenter() : FBindingList(std::make_unique<TBindingList>(this)) {}

TMVPPresenter::TMVPPresenter(QObject* owner) : TMVPPresenter()
{
    FOwnerLink.Attach(this, owner);
}

TMVPPresenter::TMVPPresenter(Rtl::TFreeNotifier* owner) : TMVPPresenter()
{
    FOwnerLink.Attach(this, owner);
}

TMVPPresenter::~TMVPPresenter()
{
    MarkFreeing();
    NotifyFreeing();
    FOwnerLink.Detach();
    FBindingList.reset();
    FreeView();
}

void TMVPPresenter::FreeView()
{
    QWidget* control = FViewControl;
    if (FViewFreeNotify)
        QObject::disconnect(FViewFreeNotify);
    FViewFreeNotify = {};
    FView = nullptr;
    FViewControl = nullptr;
    delete control;
}

void TMVPPresenter::CreateView(QWidget* parent)
{
    IMVPView* view = NewView(parent);
    AssertCondition(view != nullptr, QStringLiteral("NewView gave no view."));
    auto* control = dynamic_cast<QWidget*>(view);
    AssertCondition(control != nullptr, QStringLiteral("The view is no widget."));
    if (control != FViewControl)
        FreeView();
    else if (FViewFreeNotify)
        QObject::disconnect(FViewFreeNotify);
    FView = view;
    FViewControl = control;
    FViewFreeNotify = QObject::connect(control, &QObject::destroyed, [this] {
        FView = nullptr;
        FViewControl = nullptr;
        FViewFreeNotify = {};
    });
    FView->SetPresenter(this);
    ViewCreated();
}

QDialog* TMVPPresenter::FormView() const
{
    return qobject_cast<QDialog*>(FViewControl);
}

void TMVPPresenter::ShowView()
{
    if (!FViewControl)
        return;
    if (QDialog* form = FormView())
        RunModal(*form);
    else
        FViewControl->setVisible(true);
}

void TMVPPresenter::Hide()
{
    if (FViewControl && !FormView())
        FViewControl->setVisible(false);
}

void TMVPPresenter::CloseView()
{
    if (!FViewControl)
        return;
    if (QDialog* form = FormView())
        form->close();
    else
        FViewControl->setVisible(false);
}

void TMVPPresenter::GoBack()
{
    delete this;
}

bool TMVPPresenter::CanExecuteKeyEvent(TMVPKeyType keyType)
{
    return true;
}

void TMVPPresenter::Release()
{
    ReleaseTo(Purgatory());
}

TPropertyBinding* TMVPPresenter::Binding(QObject* source, const QString& propName, const QString& bindPropName,
                                         std::unique_ptr<TConverterValue> converter)
{
    return FBindingList->Add(source, propName, bindPropName, std::move(converter));
}

void TMVPPresenter::PropertyChanged(const QString& propName)
{
    AssertArgument(!propName.isEmpty(), QStringLiteral("PropertyChanged needs a property name."));
    FBindingList->PropertyChanged(propName);
}

} // namespace OldMvp
