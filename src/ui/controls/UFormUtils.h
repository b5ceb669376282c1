#pragma once
// The program's windows as the dialogs and panels see them: the main form,
// the window that shows a widget or a control tree, a picture of a form, and
// points between a control and the screen through its form. Widget code, so
// it lives with the widgets; the layers below know windows only as pointers.
#include <QImage>
#include <QPointF>

class QWidget;

namespace Fmx {
class TControl;
}

// The form the program regards as its main window.
void SetMainForm(QWidget* form);
QWidget* MainForm();
// The active window when it is modal, else the main form; nullptr without an
// active window.
QWidget* GetActiveOrMainForm();
// The top-level window holding the widget (the widget itself when it is one).
QWidget* FindParentForm(QWidget* widget);
// The window showing the control's tree; nullptr when it is not shown.
QWidget* FindParentForm(const Fmx::TControl* control);

// The form's client area at the screen's scale. A missing form raises
// EPlainError "UnKnown Error.".
QImage CaptureFormBitmap(QWidget* form);

// Through the window that shows the control; when the control's tree has no
// host window, through the form, whose client area the absolute coordinates
// are.
QPointF ControlToScreenPoint(const QWidget* form, const Fmx::TControl& control, const QPointF& point);
QPointF ScreenToControlPoint(const QWidget* form, const Fmx::TControl& control, const QPointF& point);
