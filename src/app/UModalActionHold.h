#pragma once
// While another window runs modally over the main window (a dialog, a
// message box), the main window's commands keep the state they had when it
// opened: nothing in the menus and buttons behind it changes under the
// user's eyes, whatever the dialog's work does to the page. The pass asked
// for meanwhile runs as soon as that window goes.
#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;

class TModalActionHold : public QObject {
public:
    // A child of the window; release runs the held pass again.
    TModalActionHold(QWidget& window, std::function<void()> release);

    // True while a modal window other than the main one is up; the caller
    // then leaves its pass, which is run again once that window hides.
    bool Holds();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget& modal);
    void Release();

    QWidget& FWindow;
    std::function<void()> FRelease;
    QPointer<QWidget> FModal;
    QMetaObject::Connection FModalGone;
};
