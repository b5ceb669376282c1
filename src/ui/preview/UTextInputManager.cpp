/*
 * Lets the user type into a text component of the running page by laying a real Qt editor over it.
 * ExecMouseDown finds the component, StartCheck decides whether typing starts now, later or not at
 * all, and BeginInput fills, styles and focuses the editor. EndInput takes the editor off the host
 * and writes the text back, while StopInput also drops the component and the editors. A host must
 * be set before typing can start. FIsAllowChange is off while the manager itself moves the focus,
 * so that these changes don't count as the user leaving the editor.
 */
#include "ui/preview/UTextInputManager.h"

#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "platform/rtl/TPublished.h"

#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

std::unique_ptr<TTextInputManager>& SingleManager()
{
    static std::unique_ptr<TTextInputManager> manager;
    return manager;
}

// fromRgba keeps the alpha byte, which QColor's constructor from a plain number ignores.
QColor ToQColor(Fmx::TAlphaColor color)
{
    return QColor::fromRgba(color);
}

Qt::Alignment AlignmentOf(const TVellTextComponent& com)
{
    Qt::Alignment align;
    switch (com.TextHAlign()) {
    case THoriAlign::HaCenter: align |= Qt::AlignHCenter; break;
    case THoriAlign::HaRight: align |= Qt::AlignRight; break;
    default: align |= Qt::AlignLeft; break;
    }
    switch (com.TextVAlign()) {
    case TVertAlign::VaMiddle: align |= Qt::AlignVCenter; break;
    case TVertAlign::VaBottom: align |= Qt::AlignBottom; break;
    default: align |= Qt::AlignTop; break;
    }
    return align;
}

Fmx::TMouseButton ButtonOf(const QMouseEvent& mouse)
{
    switch (mouse.button()) {
    case Qt::RightButton: return Fmx::TMouseButton::Right;
    case Qt::MiddleButton: return Fmx::TMouseButton::Middle;
    default: return Fmx::TMouseButton::Left;
    }
}

// Whether the component is drawn at all: its own flag and its control's.
bool IsShown(const TVellComponent& com)
{
    return com.IsShow() && com.Visible();
}

// Goes from the last item back, so of two overlapping items the later one wins. The first shown
// item under the point settles the search: a group answers for its own area even with null, and a
// component that takes no typing hides an input box beneath it. Borders are passed over, or they
// would block what they frame.
TVellTextComponent* FindIn(TVellGroup& group, const QPointF& absolute)
{
    const QList<TVellComponent*>& items = group.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TVellComponent* com = *it;
        if (!IsShown(*com) || com->TypeID() == QLatin1String("Border"))
            continue;
        if (!com->AbsoluteRect().contains(absolute))
            continue;
        if (TVellGroup* inner = AsVellGroup(com))
            return FindIn(*inner, absolute);
        auto* text = dynamic_cast<TVellTextComponent*>(com);
        return text && text->CanInputTextWhenPreview() ? text : nullptr;
    }
    return nullptr;
}

} // namespace

TTextInputManager& TTextInputManager::Instance()
{
    std::unique_ptr<TTextInputManager>& manager = SingleManager();
    if (!manager)
        manager.reset(new TTextInputManager());
    return *manager;
}

// Deleting the manager runs StopInput, so text still being typed is written back. The next
// Instance() builds a new manager, and references to the old one must not be kept.
void TTextInputManager::FreeSelf()
{
    SingleManager().reset();
}

TTextInputManager::~TTextInputManager()
{
    StopInput();
}

void TTextInputManager::SetHost(QWidget* host)
{
    if (host == FHost)
        return;
    // Comes before the change of host, because ending the input gives the focus back to the old
    // one.
    StopInput();
    FHost = host;
}

TVellTextComponent* TTextInputManager::FindInputCom(TVellRootGroup& root, const QPointF& absolute)
{
    return FindIn(root, absolute);
}

QWidget* TTextInputManager::ActiveEditor() const
{
    // EndInput hides the editor and takes away its parent, so an editor kept for later use does
    // not count as active. Qt also reports a widget as not visible while its window is hidden.
    if (FInput && FInput->parentWidget() && FInput->isVisible())
        return FInput;
    if (FMemo && FMemo->parentWidget() && FMemo->isVisible())
        return FMemo;
    return nullptr;
}

bool TTextInputManager::IsEditor(const QObject* object) const
{
    // Goes up the parents so that an inner widget, such as the memo's viewport, counts as its
    // editor.
    for (const QObject* at = object; at; at = at->parent())
        if ((FInput && at == FInput.data()) || (FMemo && at == FMemo.data()))
            return true;
    return false;
}

// Returns true when the press started typing or fell inside the open editor. A start that is put
// off returns false. The editor's geometry is compared directly with the absolute point, so the
// host's coordinates must be the page's absolute ones.
bool TTextInputManager::ExecMouseDown(Fmx::TMouseButton, Fmx::TShiftState, const QPointF& absolute,
                                      TVellRootGroup* root)
{
    FIsAllowChange = false;
    FIsFocusedInInput = false;
    bool startedNow = false;
    TVellTextComponent* found = root ? FindInputCom(*root, absolute) : nullptr;
    if (QWidget* editor = ActiveEditor()) {
        const QRectF editorRect(editor->geometry());
        if (editorRect.contains(absolute)) {
            FIsFocusedInInput = true;
        } else {
            // A press on the same component but outside its editor, for instance on the border
            // left free around it, keeps the focus from going to the host just before typing
            // resumes.
            EndInput(found && found == FCom);
            if (found)
                StartCheck(*found, absolute, startedNow);
        }
    } else if (found) {
        StartCheck(*found, absolute, startedNow);
    } else {
        EndInput(false);
    }
    FIsAllowChange = true;
    return startedNow || FIsFocusedInInput;
}

void TTextInputManager::StartCheck(TVellTextComponent& com, const QPointF& absolute, bool& startedNow)
{
    const TTriggerRecord trigger = com.FillTrigger(com.AbsoluteToLocal(absolute));
    if (com.HitTest()) {
        // A page link takes the press: the run leaves the page.
        if (com.HasValidPageLink(trigger))
            return;
        if (com.HasValidEntry(trigger)) {
            // The click's own interaction begins first; the editor follows.
            Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
            // Cancelled first, so that two quick presses leave only the later start waiting.
            scheduler.Cancel(FDelayedStart);
            std::weak_ptr<const void> comLife = com.LifeToken();
            TVellTextComponent* target = &com;
            // The component may be gone by the time this runs, so the raw pointer is used only
            // while its life token holds.
            FDelayedStart = scheduler.CallLater(1, [this, comLife, target] {
                FDelayedStart = 0;
                if (!comLife.expired())
                    StartInput(target, target->InputRect());
            }, &FLife);
            return;
        }
    }
    StartInput(&com, com.InputRect());
    startedNow = true;
}

void TTextInputManager::StartInput(TVellTextComponent* com, const QRectF& rect)
{
    if (!com || !FHost)
        return;
    // Saved and put back rather than set to true: within ExecMouseDown the flag is already off and
    // must stay off until the whole press is handled.
    const bool allow = FIsAllowChange;
    FIsAllowChange = false;
    BeginInput(com, rect);
    FIsAllowChange = allow;
}

bool TTextInputManager::IsMultiLine(const TVellTextComponent& com)
{
    // Declared by the text base for the kinds that show it.
    return Rtl::HasPublishedProperty(com, QStringLiteral("MultilineText"));
}

// Both editors are made on first need and used again for later inputs. StopInput gives them up,
// after which this builds new ones.
void TTextInputManager::EnsureEditors()
{
    if (!FInput) {
        FInput = new QLineEdit();
        FInput->setObjectName(QStringLiteral("previeweditstyle"));
        FInput->setFrame(false);
        FInput->installEventFilter(this);
        FInput->hide();
    }
    if (!FMemo) {
        FMemo = new QPlainTextEdit();
        FMemo->setObjectName(QStringLiteral("priviewmemostyle"));
        FMemo->setFrameShape(QFrame::NoFrame);
        FMemo->installEventFilter(this);
        FMemo->hide();
    }
}

void TTextInputManager::BeginInput(TVellTextComponent* com, const QRectF& rect)
{
    // Moving to another component first writes the typed text into the previous one; starting
    // again on the same one keeps its registration.
    if (com != FCom) {
        EndInput(false);
        FCom = com;
        FComNotify = com->AddFreeNotify([this](Rtl::TFreeNotifier*) {
            // The page is going: nothing may be written into it.
            FComNotify = 0;
            // Cleared before StopInput, so that EndInput returns at once and ForgetCom does not
            // call into a component that is being freed.
            FCom = nullptr;
            StopInput();
        });
    }
    FInputRect = rect;
    EnsureEditors();
    QRectF local = FInputRect.isEmpty() ? com->LocalRect() : FInputRect;
    // The component's border stays in view around the editor.
    if (com->BorderVisible())
        local.adjust(1, 1, -1, -1);
    const QRectF absolute = com->LocalToAbsolute(local);
    // The page's zoom as seen by this component: 200 units shown 300 wide give 1.5, and
    // StyleEditor then turns a text size of 14 into 21. It is measured after the border inset, on
    // the same rectangle in both systems.
    const float scale = local.width() > 0 ? float(absolute.width() / local.width()) : 1.0f;
    // Rounds outwards to whole pixels: edges at 10.4 and 110.6 become 10 and 111.
    const QRect bounds = absolute.toAlignedRect();

    QWidget* editor = nullptr;
    if (IsMultiLine(*com)) {
        FMemo->setParent(FHost);
        FMemo->setPlainText(com->Text());
        FMemo->setWordWrapMode(com->TextWordwrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                   : QTextOption::NoWrap);
        FMemo->moveCursor(QTextCursor::End);
        editor = FMemo;
    } else {
        FInput->setParent(FHost);
        const auto* edit = dynamic_cast<const IComEdit*>(com);
        const TEditInputModel model = edit ? edit->InputModel() : TEditInputModel::emText;
        FInput->setPlaceholderText(edit ? edit->PlaceHolder() : QString());
        FInput->setEchoMode(model == TEditInputModel::emPassword ? QLineEdit::Password : QLineEdit::Normal);
        // The pattern limits the characters, not their order: "1.2.3", "--" and an empty text
        // pass, so the written text need not be a number.
        if (model == TEditInputModel::emNumber)
            FInput->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9.\\-]*")), FInput));
        else if (const QValidator* old = FInput->validator()) {
            // The line edit serves one component after another, and a number box's validator would
            // go on limiting the next. QLineEdit does not own its validator, hence the delete.
            FInput->setValidator(nullptr);
            delete old;
        }
        FInput->setAlignment(AlignmentOf(*com));
        FInput->setText(com->Text());
        editor = FInput;
    }
    // Kept for RestyleEditor, which styles the open editor again when a mouse state changes the
    // component's look.
    FEditorScale = scale;
    StyleEditor(*editor, *com, scale);
    editor->setGeometry(bounds);
    // Undoes the NoFocus that EndInput leaves on an editor.
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
    if (editor == FInput)
        FInput->end(false);
    com->SetIsInputingWhenPreview(true);
    com->Repaint();
}

void TTextInputManager::StyleEditor(QWidget& editor, TVellTextComponent& com, float scale)
{
    Fmx::TFont font = com.TextFont();
    font.Size = float(com.TextSize()) * scale;
    editor.setFont(font.ToQFont());
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, ToQColor(com.Color()));
    palette.setColor(QPalette::Window, ToQColor(com.Color()));
    palette.setColor(QPalette::Text, ToQColor(com.TextColor()));
    palette.setColor(QPalette::PlaceholderText, ToQColor(0xFFAAAAAA));
    editor.setPalette(palette);
    editor.setAutoFillBackground(true);
}

// Safe to repeat: once no editor is visible, nothing is written. FCom stays set afterwards, which
// EditorLeft relies on; only ForgetCom or the component's own end clears it.
void TTextInputManager::EndInput(bool keepFocus)
{
    if (!FCom)
        return;
    const bool allow = FIsAllowChange;
    FIsAllowChange = false;
    FCom->SetIsInputingWhenPreview(false);
    // Unset means no editor was open, which differs from an emptied one, whose empty text must be
    // written.
    std::optional<QString> written;
    if (FInput && FInput->isVisible()) {
        written = FInput->text();
        // The focus moves before the editor is hidden, or Qt would choose the next widget itself.
        if (!keepFocus && FHost)
            FHost->setFocus(Qt::OtherFocusReason);
        FInput->hide();
        FInput->setParent(nullptr);
        FInput->setFocusPolicy(Qt::NoFocus);
    }
    if (FMemo && FMemo->isVisible()) {
        // An emptied memo is empty: the user cleared it on purpose.
        written = FMemo->toPlainText();
        if (!keepFocus && FHost)
            FHost->setFocus(Qt::OtherFocusReason);
        FMemo->hide();
        FMemo->setParent(nullptr);
        FMemo->setFocusPolicy(Qt::NoFocus);
    }
    if (written)
        WriteBack(*written);
    FCom->Repaint();
    FIsAllowChange = allow;
}

void TTextInputManager::WriteBack(const QString& text)
{
    // Needs FCom set. The values for the states below are read back from the component rather than
    // taken from the argument, so they match what it made of the text.
    FCom->SetMultiLineText(text);
    // A hover or pressed state that changes the text must not bring the old
    // text back when it ends: its value to return to is the typed one.
    for (const auto& state : FCom->States()) {
        if (state->PropName() == QLatin1String("Text"))
            state->SetOldValue(FCom->Text());
        else if (state->PropName() == QLatin1String("MultilineText"))
            state->SetOldValue(FCom->MultiLineText());
    }
}

void TTextInputManager::ForgetCom()
{
    // Unregistered before the pointer goes, or the component would still call this manager when
    // freed.
    if (FCom && FComNotify)
        FCom->RemoveFreeNotify(FComNotify);
    FCom = nullptr;
    FComNotify = 0;
}

void TTextInputManager::StopInput()
{
    // First of all, so that a start still waiting cannot open an editor after the stop.
    Rtl::TScheduler::Instance().Cancel(FDelayedStart);
    FDelayedStart = 0;
    try {
        EndInput(false);
    } catch (...) {
        // Ending must always leave the manager idle: a component that
        // refuses its text loses only that text.
    }
    ForgetCom();
    FIsFocusedInInput = false;
    // Set outright, because an EndInput that threw did not get to restore it.
    FIsAllowChange = true;
    // A click passed on from the editor may change the page and so end
    // typing while the editor is still handling that click.
    for (QWidget* editor : {static_cast<QWidget*>(FInput.data()), static_cast<QWidget*>(FMemo.data())})
        if (editor) {
            // Removed before hiding, so that the events hiding causes no longer reach the manager.
            editor->removeEventFilter(this);
            editor->hide();
            editor->deleteLater();
        }
    FInput = nullptr;
    FMemo = nullptr;
}

bool TTextInputManager::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse event goes on to the editor as well. Handling it may end typing, which is why the
    // component is tested again below.
    if (FInput && watched == FInput.data() && FCom)
        EditorMouseEvent(*event);
    if (event->type() == QEvent::FocusOut && FIsAllowChange && IsEditor(watched) && FCom) {
        // Typing ends when the editor loses the keys; later, since the
        // editor is still inside its own focus handling.
        QMetaObject::invokeMethod(this, [this] {
            // Asked again at the time of the call: typing may have ended meanwhile, or the focus
            // come back.
            if (FIsAllowChange && FCom && ActiveEditor() && !ActiveEditor()->hasFocus())
                EndInput(false);
        }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// ---- The one-line editor's mouse states.

void TTextInputManager::EditorMouseEvent(QEvent& event)
{
    switch (event.type()) {
    case QEvent::Enter: EditorEntered(); break;
    case QEvent::Leave: EditorLeft(); break;
    case QEvent::MouseButtonPress: EditorPressed(static_cast<QMouseEvent&>(event)); break;
    case QEvent::MouseButtonRelease: EditorReleased(static_cast<QMouseEvent&>(event)); break;
    default: break;
    }
}

bool TTextInputManager::ComHasState(const QString& stateType) const
{
    for (const auto& state : FCom->States())
        if (state->IsChecked() && state->StateType() == stateType)
            return true;
    return false;
}

void TTextInputManager::RestyleEditor()
{
    if (FInput && FCom && FInput->isVisible()) {
        StyleEditor(*FInput, *FCom, FEditorScale);
        FInput->setAlignment(AlignmentOf(*FCom));
    }
    if (FCom)
        FCom->Repaint();
}

void TTextInputManager::EditorEntered()
{
    if (!ComHasState(StateMouseOver))
        return;
    // What was typed so far stays the value the state returns to.
    WriteBack(FInput->text());
    FCom->ApplyState(StateMouseOver);
    // The state may have replaced the text itself, so the editor takes what the component now
    // shows.
    FInput->setText(FCom->Text());
    RestyleEditor();
}

void TTextInputManager::EditorLeft()
{
    // The flag is off while the manager itself hides the editor, so a leave event from that does
    // not end typing a second time.
    if (!ComHasState(StateMouseOver) || !FIsAllowChange)
        return;
    // Ending comes before the restore: it makes the typed text the state's old value, which
    // RestoreState then brings back.
    EndInput(false);
    FCom->RestoreState(StateMouseOver);
    FCom->Repaint();
}

void TTextInputManager::EditorPressed(const QMouseEvent& mouse)
{
    // Done first, so that an interaction started by this press finds the typed text in the
    // component.
    WriteBack(FInput->text());
    if (ComHasState(StateMouseDown)) {
        FCom->ApplyState(StateMouseDown);
        RestyleEditor();
    }
    // From the editor to the host and on to the component: with the editor at (40, 30), a press at
    // (5, 6) in it is (45, 36) on the page.
    const QPointF local = FCom->AbsoluteToLocal(FInput->mapToParent(mouse.position()));
    if (!FCom->HasPageLinkOrComInteraction(FCom->FillTrigger(local)))
        return;
    const Fmx::TShiftState shift = Fmx::TControlHost::ToShiftState(mouse.modifiers(), mouse.buttons());
    // Must stay last, since the press may change the page and clear FCom.
    FCom->MouseDown(ButtonOf(mouse), shift, local.x(), local.y());
}

void TTextInputManager::EditorReleased(const QMouseEvent& mouse)
{
    // Taken before the release is passed on, as the component may not survive it. The token is
    // tested before the pointer is used again.
    std::weak_ptr<const void> life = FCom->LifeToken();
    TVellTextComponent* com = FCom;
    if (ComHasState(StateMouseDown)) {
        com->RestoreState(StateMouseDown);
        RestyleEditor();
    }
    const QPointF local = com->AbsoluteToLocal(FInput->mapToParent(mouse.position()));
    const Fmx::TShiftState shift = Fmx::TControlHost::ToShiftState(mouse.modifiers(), mouse.buttons());
    com->MouseUp(ButtonOf(mouse), shift, local.x(), local.y());
    // The click may have hidden the component, or moved the run elsewhere.
    if (life.expired() || com != FCom)
        return;
    RestyleEditor();
    // A click that hides its own component must not leave the editor standing over the empty
    // place.
    if (!com->IsShow())
        EndInput(false);
}
