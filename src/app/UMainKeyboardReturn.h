#pragma once
// Gives the keyboard back to the window a box or dialog took it from once
// the box closes. A window manager does this on most desktops; without one
// (a bare X server, a kiosk session) the keyboard goes to no window at all,
// and the window's shortcuts, which act only in the active window, ignore
// the next key the user presses: Ctrl+F5 right after a box did nothing.
// A box shown while no window had the keyboard yet (at the program's start)
// hands it to the main window, while that is the one main window shown.
// A dialog that closes right after a box of its own (Yes in "Open it
// now?" closes the list too) passes on the keyboard the box handed it,
// whether or not the window system has moved it there yet.
#include <QHash>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

class TMainKeyboardReturn : public QObject {
public:
    // A child of the window; watches the boxes and dialogs shown over it.
    explicit TMainKeyboardReturn(QWidget& window);
    ~TMainKeyboardReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool TakesTheKeyboard(const QWidget& widget);
    static bool HasTheKeyboard(const QWidget& dialog);
    bool IsInWindow(const QWidget* widget) const;
    bool IsTheOnlyMainWindowShown() const;
    void Shown(QWidget& dialog);
    void Hidden(QWidget& dialog);
    static void GiveBack(const QPointer<QWidget>& closed, const QPointer<QWidget>& origin);

    QWidget& FWindow;
    // Each open dialog, with the window of ours that was active when it showed.
    QHash<const QWidget*, QPointer<QWidget>> FOrigins;
    // The window a closed dialog handed the keyboard to, until a window of
    // the program is activated: the window system activates it later, not
    // as the dialog hides.
    QPointer<QWidget> FHandingTo;
};
