#pragma once
// Typing into a prototype's input boxes while it runs. A press on an input
// component lays a real edit box (a memo for multi-line text) exactly over
// the component's text area, styled like the component; when typing ends
// the text goes back into the component. The text lives only as long as
// the page is shown: run mode rebuilds pages from their documents, so
// nothing typed reaches the project.
//
// One manager serves the whole program; the run gives it the widget that
// shows the page (absolute control coordinates are that widget's pixels).
#include "platform/fmx/TControlTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRectF>

class QWidget;
class TVellComponent;
class TVellRootGroup;
class TVellTextComponent;

class TTextInputManager : public QObject {
public:
    static TTextInputManager& Instance();
    // Frees the single manager (the main window closing); the next use
    // makes a new one.
    static void FreeSelf();

    ~TTextInputManager() override;

    // The widget the editors are laid on; null detaches (typing ends).
    void SetHost(QWidget* host);
    QWidget* Host() const { return FHost; }

    // A press at an absolute point of the page shown in run mode: ends the
    // typing under way when the press is elsewhere, and starts typing into
    // the input component under the point. True when the press started
    // typing at once and so belongs to the editor.
    bool ExecMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& absolute,
                       TVellRootGroup* root);
    // The last press fell inside the open editor.
    bool IsFocusedInInput() const { return FIsFocusedInInput; }
    // Ends typing (the text written back) and frees both editors; every
    // page change and the end of a run call it. Never raises.
    void StopInput();
    // Starts typing into the component over rect (component coordinates;
    // the whole component when empty).
    void StartInput(TVellTextComponent* com, const QRectF& rect);

    // The input component under an absolute point: the topmost shown one,
    // looked for through groups; another component on top hides it. Border
    // components are looked through.
    static TVellTextComponent* FindInputCom(TVellRootGroup& root, const QPointF& absolute);

    TVellTextComponent* Com() const { return FCom; }
    // The editor in use, or null.
    QWidget* ActiveEditor() const;
    QLineEdit* Edit() const { return FInput; }
    QPlainTextEdit* Memo() const { return FMemo; }
    bool IsEditor(const QObject* object) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTextInputManager() = default;
    void StartCheck(TVellTextComponent& com, const QPointF& absolute, bool& startedNow);
    void BeginInput(TVellTextComponent* com, const QRectF& rect);
    // keepFocus: the press was on the component being typed into.
    void EndInput(bool keepFocus);
    void WriteBack(const QString& text);
    void ForgetCom();
    void EnsureEditors();
    void StyleEditor(QWidget& editor, TVellTextComponent& com, float scale);
    static bool IsMultiLine(const TVellTextComponent& com);
    // The one-line editor covers the component, so the mouse states the
    // component would take under the mouse are passed on from the editor.
    void EditorMouseEvent(QEvent& event);
    void EditorEntered();
    void EditorLeft();
    void EditorPressed(const QMouseEvent& mouse);
    void EditorReleased(const QMouseEvent& mouse);
    bool ComHasState(const QString& stateType) const;
    void RestyleEditor();

    QPointer<QWidget> FHost;
    // Laid on the host while shown, so they may go with it.
    QPointer<QLineEdit> FInput;
    QPointer<QPlainTextEdit> FMemo;
    TVellTextComponent* FCom = nullptr;
    Rtl::TFreeNotifier::TNotifyId FComNotify = 0;
    QRectF FInputRect;
    float FEditorScale = 1;
    bool FIsFocusedInInput = false;
    // False while a press is handled or typing ends: the focus moves the
    // editor makes then are not the user leaving it.
    bool FIsAllowChange = true;
    Rtl::TFreeNotifier FLife;
    Rtl::TScheduler::TCallId FDelayedStart = 0;
};
