#pragma once
// The in-place text editor: a one-line edit or a multi-line memo laid over
// the window at the component whose text the user types. Enter (one-line
// only), a press elsewhere, a key command of the window or its close keep the
// typed text as one undo step; Escape drops it. While it is open the page's
// undo recording is held off, so that Undo cannot take back steps under the
// text being typed.
#include "platform/rtl/TFreeNotifier.h"
#include "ui/editor/UVellTextInputerIntf.h"

#include <QFont>
#include <QWidget>

#include <functional>

class IComTextInputer;
class IComTextStylesInputer;
class ITextInputer;
class TEditInputer;
class TMemoInputer;
class TVellComponent;
class TVellPageWorker;

class TVellTextInputer : public QWidget, public IVellTextInputer {
public:
    static constexpr int CommitResult = 1;
    static constexpr int CancelResult = 2;
    // Visible true with closeResult -1 when opened; false with the result
    // when closed.
    using TTextInputerVisibleChange = std::function<void(TVellTextInputer* sender, bool visible, int closeResult)>;
    // An absolute point of the canvas in the form's coordinates.
    using TPointMapper = std::function<QPointF(const QPointF& absolute)>;

    // Raises EPlainError without a worker. form is the window the editor
    // opens over; it becomes the editor's parent when it first opens.
    TVellTextInputer(TVellPageWorker* worker, QWidget* form);
    ~TVellTextInputer() override;

    void SetAbsoluteToForm(TPointMapper mapper) { FAbsoluteToForm = std::move(mapper); }

    TVellComponent* Master() const { return FMaster; }
    // Takes the component's text; raises EKarvexError for a component whose
    // text cannot be typed.
    void SetMaster(TVellComponent* com);
    // Opens over the form at (x, y), kept inside it.
    void Popup(float x, float y);
    // Closes: 1 keeps a changed text, 2 drops it.
    void Close(int closeResult) override;
    // Gives the keys to the inputer shown (the window became active again).
    void SetSelfFocus();

    // IVellTextInputer.
    void Popup(TVellComponent& master, const QPointF& absolutePos) override;
    bool IsOpen() const override { return FIsOpen; }
    void Clear() override;

    TEditInputer* Edit() const { return FEdit; }
    TMemoInputer* Memo() const { return FMemo; }
    bool IsMemoCurrent() const;

    TTextInputerVisibleChange OnTextInputerVisibleChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InputerKey(int key);
    // A key command of the window, or the window closing.
    bool IsCommandOfTheWindow(QObject* watched, const QEvent& event) const;
    void DropMaster();
    // Lets the part the editor was opened on go.
    void ReleaseHeldPart();
    void ReleaseUndoHold();
    // Writes the typed text into the component as one property step.
    void CommitText(const QString& typed);

    TVellPageWorker* FWorker;
    QWidget* FForm;
    TEditInputer* FEdit;
    TMemoInputer* FMemo;
    TVellComponent* FMaster = nullptr;
    IComTextInputer* IMaster = nullptr;
    Rtl::TFreeNotifier::TNotifyId FMasterNotify = 0;
    ITextInputer* FCurrentInputer;
    QString FOldText;
    TPointMapper FAbsoluteToForm;
    bool FIsOpen = false;
    QFont FMemoFont;
    // The component whose edited part is held while the editor is open.
    IComTextStylesInputer* FHeldPart = nullptr;
    // This editor holds the page's undo recording off.
    bool FHoldsUndoOff = false;
};
