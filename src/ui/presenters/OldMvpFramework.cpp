/*
 * Creates a presenter's single view, shows or hides it, and deletes it along with the presenter.
 * The view's destroyed signal clears the stored pointers, so a view freed elsewhere is not deleted
 * twice and later show or close calls do nothing.
 */
#include "ui/presenters/OldMvpFramework.h"

#include "base/core/SystemUtils.h"

#include <QDialog>
#include <QWidget>

namespace OldMvp {

TMVPPresenter::~TMVPPresenter()
{
    MarkFreeing();
    NotifyFreeing();
    FreeView();
}

void TMVPPresenter::FreeView()
{
    QWidget* control = FViewControl;
    // Disconnecting and clearing come before the delete, so code reached from the widget's
    // destructor finds no view here.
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
    // NewView may return the widget already held; freeing it would destroy the view just received,
    // so only its old connection is dropped.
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
        form->exec();
    else
        FViewControl->setVisible(true);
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
    // Needs a presenter made with new, and callers must not touch it afterwards.
    delete this;
}

bool TMVPPresenter::CanExecuteKeyEvent(TMVPKeyType keyType)
{
    return true;
}

} // namespace OldMvp
