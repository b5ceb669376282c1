#include "app/UMainKeyboardReturn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Every main window's watcher in this process.
QList<const TMainKeyboardReturn*>& Watchers()
{
    static QList<const TMainKeyboardReturn*> watchers;
    return watchers;
}

} // namespace

TMainKeyboardReturn::TMainKeyboardReturn(QWidget& window) : QObject(&window), FWindow(window)
{
    qApp->installEventFilter(this);
    Watchers().append(this);
}

TMainKeyboardReturn::~TMainKeyboardReturn()
{
    Watchers().removeAll(this);
    qApp->removeEventFilter(this);
}

bool TMainKeyboardReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Shows and hides the window system sends (a window minimised or
    // restored) are the user's own doing.
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        FHandingTo.clear();
    if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != &FWindow && widget->isWindow() && TakesTheKeyboard(*widget)) {
            if (type == QEvent::Show)
                Shown(*widget);
            else
                Hidden(*widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Boxes and dialogs; not the pop-ups, tips and drop-downs, which never take
// the keyboard from their window, nor other main windows.
bool TMainKeyboardReturn::TakesTheKeyboard(const QWidget& widget)
{
    return qobject_cast<const QDialog*>(&widget) != nullptr;
}

bool TMainKeyboardReturn::IsInWindow(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget())
        if (widget == &FWindow)
            return true;
    return false;
}

// The window it takes the keyboard from is the one active now: the show
// event comes before the window system activates the dialog. With none
// active (a box at the program's start, before the window system gave any
// window the keyboard), the main window, but only while it is the one
// main window on screen and the box is not another window's: with two,
// which one the user meant is unknown.
void TMainKeyboardReturn::Shown(QWidget& dialog)
{
    QWidget* active = QApplication::activeWindow();
    if (active && active != &dialog) {
        if (IsInWindow(active))
            FOrigins.insert(&dialog, active);
        return;
    }
    if (IsTheOnlyMainWindowShown() && (!dialog.parentWidget() || IsInWindow(dialog.parentWidget())))
        FOrigins.insert(&dialog, &FWindow);
}

bool TMainKeyboardReturn::IsTheOnlyMainWindowShown() const
{
    int shown = 0;
    for (const TMainKeyboardReturn* watcher : Watchers())
        shown += watcher->FWindow.isVisible() && !watcher->FWindow.isMinimized();
    return shown == 1 && FWindow.isVisible() && !FWindow.isMinimized();
}

// Only a dialog that had the keyboard when it closed hands it on: when the
// user has moved to another program meanwhile, nothing is taken from it.
// A dialog a box has just handed the keyboard to has it, though the window
// system may not have moved it yet: it closes in the box's turn.
void TMainKeyboardReturn::Hidden(QWidget& dialog)
{
    const QPointer<QWidget> origin = FOrigins.take(&dialog);
    const bool handedHere = FHandingTo == &dialog;
    if (handedHere)
        FHandingTo.clear();
    if (!origin || !(handedHere || HasTheKeyboard(dialog)))
        return;
    FHandingTo = origin;
    // Once the hide is through: a dialog that opens another in its place
    // has handed the keyboard on by then.
    QTimer::singleShot(0, this, [closed = QPointer<QWidget>(&dialog), origin] { GiveBack(closed, origin); });
}

// The keyboard is the dialog's also while its list of names matching what
// was typed holds it: Return there closes the list and the dialog together.
// The list is a window of its own, with no parent.
bool TMainKeyboardReturn::HasTheKeyboard(const QWidget& dialog)
{
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return false;
    if (focus == dialog.windowHandle())
        return true;
    // A completer that fills in the text itself has no list.
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (const QAbstractItemView* list = completer->popup(); list && list->windowHandle() == focus)
            return true;
    return false;
}

void TMainKeyboardReturn::GiveBack(const QPointer<QWidget>& closed, const QPointer<QWidget>& origin)
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active != closed)
        return;
    // Another dialog or a drop-down has the user now. The dialog the closed
    // box was asked from is no other: a box cancelled over a dialog still
    // open (a confirmation refused) gives that dialog its keyboard back.
    QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != closed && modal != origin) || QApplication::activePopupWidget())
        return;
    if (origin && origin->isVisible() && !origin->isMinimized())
        origin->activateWindow();
}
