/*
 * Turns a click on a widget into a call of Execute, through the clicked signal for buttons and
 * through an event filter for other widgets. The binding is a child of its control, which is how
 * ClickBindingOf finds it and how it dies with the control. Both routes go through Click and log a
 * std::exception from it, so that it does not escape into Qt's event delivery.
 */
#include "ui/presenters/OldMvpBindingEvent.h"

#include "base/core/Logger.h"
#include "base/core/SystemUtils.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

#include <exception>

namespace OldMvp {

TAbstractBindingEvent::~TAbstractBindingEvent()
{
    Unbind();
}

TAbstractBindingEvent* TAbstractBindingEvent::ClickBindingOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    for (QObject* child : control->children()) {
        auto* binding = dynamic_cast<TAbstractBindingEvent*>(child);
        if (binding && binding->FControl == control)
            return binding;
    }
    return nullptr;
}

void TAbstractBindingEvent::Binding(QWidget* control, QObject* parameter)
{
    AssertArgument(control != nullptr, QStringLiteral("A click binding needs a control."));
    TAbstractBindingEvent* previous = ClickBindingOf(control);
    Unbind();
    if (previous && previous != this) {
        previous->Unbind();
        // A binding replaced from inside its own click is still on the call stack, so it is only
        // flagged here and Click frees it once Execute has ended.
        if (previous->FExecuting)
            previous->FFreeAfterExecute = true;
        else
            delete previous;
    }
    FControl = control;
    setParent(control);
    // Null, or the parameter already held, leaves the present one in place; a different object
    // replaces it and the old one is freed.
    if (parameter && parameter != FParameter) {
        delete FParameter;
        FParameter = parameter;
        FParameter->setParent(this);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        FClickConnection = QObject::connect(button, &QAbstractButton::clicked, this, [this] {
            try {
                Click();
            } catch (const std::exception& error) {
                TLogger::GetInstance()->Error(QStringLiteral("Click binding: %1").arg(QString::fromUtf8(error.what())));
            }
        });
    } else {
        control->installEventFilter(this);
    }
}

void TAbstractBindingEvent::Unbind()
{
    if (!FControl)
        return;
    if (FClickConnection)
        QObject::disconnect(FClickConnection);
    FClickConnection = {};
    // Does nothing for buttons, which were not given the filter.
    FControl->removeEventFilter(this);
    FControl = nullptr;
    FPressed = false;
}

void TAbstractBindingEvent::Click()
{
    FExecuting = true;
    try {
        Execute();
    } catch (...) {
        // A failing Execute must reset the state and honour the pending free just as a normal
        // return does, before the caller sees the exception.
        FExecuting = false;
        if (FFreeAfterExecute)
            deleteLater();
        throw;
    }
    FExecuting = false;
    if (FFreeAfterExecute)
        deleteLater();
}

// Controls without a click signal: a left press and release inside the control.
bool TAbstractBindingEvent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FControl)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        FPressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease && FPressed) {
        FPressed = false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && FControl->rect().contains(mouse->position().toPoint())) {
            try {
                Click();
            } catch (const std::exception& error) {
                TLogger::GetInstance()->Error(QStringLiteral("Click binding: %1").arg(QString::fromUtf8(error.what())));
            }
        }
    }
    // False lets the control go on to handle the event itself.
    return false;
}

void TBindingEvent::Execute()
{
    // Each constructor sets just one of the two functions, so a click makes one call.
    if (FBindEvent)
        FBindEvent(Parameter());
    if (FBindFunc)
        FBindFunc(Parameter());
}

} // namespace OldMvp
