#include "ui/editor/UVellTextInputer.h"

#include "base/core/Error.h"
#include "base/utils/UGeometryUtils.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellComTextStylesInputer.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TItemEntriesCmd.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UMemoInputer.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellSelectFrame.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>

TVellTextInputer::TVellTextInputer(TVellPageWorker* worker, QWidget* form)
    : QWidget(nullptr), FWorker(worker), FForm(form)
{
    if (!worker)
        throw EPlainError(QStringLiteral("The text inputer needs a page worker."));
    setObjectName(QStringLiteral("TextInputer"));
    FEdit = new TEditInputer(this);
    FMemo = new TMemoInputer(this);
    FEdit->OnKey = [this](int key) { return InputerKey(key); };
    FMemo->OnKey = [this](int key) { return InputerKey(key); };
    FMemo->hide();
    FMemoFont = FMemo->font();
    FCurrentInputer = FEdit;
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

TVellTextInputer::~TVellTextInputer()
{
    qApp->removeEventFilter(this);
    DropMaster();
}

void TVellTextInputer::SetMaster(TVellComponent* com)
{
    DropMaster();
    auto* text = dynamic_cast<IComTextInputer*>(com);
    if (!text)
        throw EKarvexError(QStringLiteral("This Control must be support INeedTextInputerCom interface."));
    FMaster = com;
    IMaster = text;
    FMasterNotify = com->AddFreeNotify([this](Rtl::TFreeNotifier*) {
        // The component is going: nothing may be written into it.
        FMaster = nullptr;
        IMaster = nullptr;
        FMasterNotify = 0;
        Close(CommitResult);
    });
    FOldText = text->GetText();
    FCurrentInputer = text->IsMultiLine() ? static_cast<ITextInputer*>(FMemo) : static_cast<ITextInputer*>(FEdit);
    FCurrentInputer->SetText(FOldText);
    FEdit->setVisible(!text->IsMultiLine());
    FMemo->setVisible(text->IsMultiLine());
}

void TVellTextInputer::ReleaseHeldPart()
{
    if (FHeldPart && FMaster)
        FHeldPart->HoldEditedPart(false);
    FHeldPart = nullptr;
}

void TVellTextInputer::DropMaster()
{
    ReleaseHeldPart();
    if (FMaster && FMasterNotify)
        FMaster->RemoveFreeNotify(FMasterNotify);
    FMaster = nullptr;
    IMaster = nullptr;
    FMasterNotify = 0;
}

void TVellTextInputer::Clear()
{
    DropMaster();
}

bool TVellTextInputer::IsMemoCurrent() const
{
    return FCurrentInputer == static_cast<ITextInputer*>(FMemo);
}

void TVellTextInputer::Popup(TVellComponent& master, const QPointF& absolutePos)
{
    SetMaster(&master);
    const QPointF at = FAbsoluteToForm ? FAbsoluteToForm(absolutePos) : absolutePos;
    Popup(float(at.x()), float(at.y()));
}

void TVellTextInputer::Popup(float x, float y)
{
    if (!FMaster)
        return;
    if (parentWidget() != FForm)
        setParent(FForm);
    raise();
    FCurrentInputer->SetText(IMaster->GetText());
    const bool memo = IsMemoCurrent();
    qreal height = FEdit->sizeHint().height();
    if (memo) {
        height = FForm->height() / 3.0;
        auto* textCom = dynamic_cast<TVellTextComponent*>(FMaster);
        // Text the component lays out itself keeps its own line breaks.
        FMemo->SetWordWrap(textCom && !textCom->IsParseText());
    }
    qreal width = std::min(500, FForm->width());
    qreal left = std::max<qreal>(x, 0);
    qreal top = std::max<qreal>(y, 0);
    left = std::min(left, FForm->width() - width);
    top = std::min(top, FForm->height() - height);
    FMemo->setFont(FMemoFont);
    if (auto* styled = dynamic_cast<IComTextStylesInputer*>(FMaster)) {
        // A cell being edited: the editor covers the cell as it shows, no
        // more, so that a press on the next cell reaches that cell; and the
        // text goes into this cell whatever is selected before it closes.
        TTextStyles styles;
        styled->GetTextStyles(styles);
        styled->HoldEditedPart(true);
        FHeldPart = styled;
        const qreal scale = FWorker->GetScaleValue();
        left = x;
        top = y;
        width = std::nearbyint(styles.Width * scale);
        height = std::nearbyint(styles.Height * scale);
        if (styles.FontSize > 0) {
            QFont font = FMemoFont;
            if (!styles.FontFamily.isEmpty())
                font.setFamily(styles.FontFamily);
            font.setPixelSize(std::max(1, int(std::lround(styles.FontSize * scale))));
            FMemo->setFont(font);
        }
    }
    const int w = int(std::nearbyint(width));
    const int h = int(std::nearbyint(height));
    const int px = int(RoundHalfUp(left));
    const int py = int(RoundHalfUp(top));
    auto* inputer = memo ? static_cast<QWidget*>(FMemo) : static_cast<QWidget*>(FEdit);
    inputer->setGeometry(0, 0, w, h);
    setGeometry(px, py, w, h);
    show();
    FIsOpen = true;
    FCurrentInputer->SetFocus();
    FCurrentInputer->SelectAll();
    qApp->installEventFilter(this);
    if (OnTextInputerVisibleChange)
        OnTextInputerVisibleChange(this, true, -1);
    if (!FHoldsUndoOff) {
        FWorker->UndoManager()->DisableRecording();
        FHoldsUndoOff = true;
    }
}

void TVellTextInputer::ReleaseUndoHold()
{
    if (!FHoldsUndoOff)
        return;
    FHoldsUndoOff = false;
    FWorker->UndoManager()->EnableRecording();
}

void TVellTextInputer::Close(int closeResult)
{
    // Recording comes back before the step is added, and only this editor's
    // hold is let go: a repeater being edited keeps it off.
    ReleaseUndoHold();
    if (!FIsOpen)
        return;
    FIsOpen = false;
    qApp->removeEventFilter(this);
    const QString typed = FCurrentInputer->GetText();
    hide();
    if (closeResult == CommitResult && IMaster && typed != FOldText)
        CommitText(typed);
    ReleaseHeldPart();
    // The window switches its shortcuts back on after a cancel too.
    if (OnTextInputerVisibleChange)
        OnTextInputerVisibleChange(this, false, closeResult);
    TVellSelectFrame* frame = FWorker->SelectionFrame();
    if (frame && frame->Visible() && FWorker->Status() == TPageWorkerStatus::WsNormal)
        frame->SetFocus();
}

void TVellTextInputer::CommitText(const QString& typed)
{
    const QString propName = IMaster->GetTextPropName();
    const QString current = IMaster->GetText();
    if (current == typed)
        return;
    auto command = std::make_unique<TPropertyCmd>();
    // A table's text is that of its selected cell: the step keeps the whole
    // table under the property it names, since the cell is known only by
    // the selection of the moment.
    const bool wholeTable = dynamic_cast<ITable*>(FMaster) != nullptr;
    const QVariant before = wholeTable ? FMaster->GetComponentPropValue(propName) : QVariant(current);
    // Kinds whose text is a list of items keep a page link per item: rows
    // the text drops lose theirs, and the step must give them back.
    // Their interaction entries likewise.
    const QString linksBefore = FMaster->LinkContent();
    auto entries = std::make_unique<TItemEntriesCmd>(*FMaster);
    IMaster->SetText(typed);
    const QVariant after = wholeTable ? FMaster->GetComponentPropValue(propName) : QVariant(typed);
    command->AddPropValue(FMaster, propName, before, after, true, false);
    command->AddPropValue(FMaster, QStringLiteral("LinkContent"), linksBefore, FMaster->LinkContent(), true, true);
    FMaster->Repaint();
    FWorker->NotifyPropertiesChange(nullptr, QStringList{propName});
    if (!entries->TakeAfter(*FMaster)) {
        FWorker->RecordEdit(std::move(command), TPageContentChangedType::CcContentPropChanged);
        return;
    }
    auto step = std::make_unique<TCmdArray>();
    step->AddCommand(std::move(command));
    step->AddCommand(std::move(entries));
    FWorker->RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged);
}

void TVellTextInputer::SetSelfFocus()
{
    if (FIsOpen)
        FCurrentInputer->SetFocus();
}

bool TVellTextInputer::InputerKey(int key)
{
    if (key == Qt::Key_Escape) {
        Close(CancelResult);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !IsMemoCurrent()) {
        Close(CommitResult);
        return true;
    }
    return false;
}

// A press anywhere outside the editor ends it before the press does its own
// work: with the edited component still selected alone the text is kept.
// A command that reaches the window by its key (save, close, run, export,
// sync, publish, quit) or the window's own close works on what the user
// sees, so the typed text is kept before the command runs: the save then
// writes it, and the close question knows of it. This is the one place
// every such path passes while text is typed; the commands themselves
// need not know of the editor.
bool TVellTextInputer::eventFilter(QObject* watched, QEvent* event)
{
    if (FIsOpen && IsCommandOfTheWindow(watched, *event)) {
        Close(CommitResult);
        return QWidget::eventFilter(watched, event);
    }
    if (FIsOpen && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != this && !isAncestorOf(widget)) {
            TVellGroup* active = FWorker->ActiveGroup();
            const bool single = active && active->SelItems().size() == 1;
            Close(single ? CommitResult : CancelResult);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A shortcut of the editor's own (the edit's context actions) stays in it.
bool TVellTextInputer::IsCommandOfTheWindow(QObject* watched, const QEvent& event) const
{
    if (event.type() == QEvent::Close)
        return FForm && watched == FForm->window();
    if (event.type() != QEvent::Shortcut)
        return false;
    for (QObject* owner = watched; owner; owner = owner->parent())
        if (owner == this)
            return false;
    return true;
}
