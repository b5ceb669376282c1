#pragma once
// Click bindings: a control's click runs a presenter's method or a closure
// with a parameter object that the binding owns. A control has one click
// binding at a time; binding it again replaces the earlier one. The binding
// lives as long as its control.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace OldMvp {

class TAbstractBindingEvent : public QObject {
public:
    TAbstractBindingEvent() = default;
    ~TAbstractBindingEvent() override;

    // Makes this binding the control's click handler, owned by the control,
    // and takes ownership of the parameter (null is allowed).
    void Binding(QWidget* control, QObject* parameter);
    QWidget* Control() const { return FControl; }
    QObject* Parameter() const { return FParameter; }
    // What a click does; also callable directly.
    void Click();

    // The control's current click binding, or null.
    static TAbstractBindingEvent* ClickBindingOf(const QWidget* control);

protected:
    virtual void Execute() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unbind();

    QWidget* FControl = nullptr;
    QObject* FParameter = nullptr;
    QMetaObject::Connection FClickConnection;
    bool FPressed = false;
    bool FExecuting = false;
    bool FFreeAfterExecute = false;
};

class TBindingEvent : public TAbstractBindingEvent {
public:
    using TBindEvent = std::function<void(QObject* parameter)>;
    using TBindFunc = std::function<void(QObject* parameter)>;

    // A method of an object that outlives the control (its presenter).
    template <class T>
    TBindingEvent(T* object, void (T::*method)(QObject*))
    {
        FBindEvent = [object, method](QObject* parameter) { (object->*method)(parameter); };
    }
    explicit TBindingEvent(TBindFunc bindFunc) : FBindFunc(std::move(bindFunc)) {}

protected:
    void Execute() override;

private:
    TBindEvent FBindEvent;
    TBindFunc FBindFunc;
};

} // namespace OldMvp
