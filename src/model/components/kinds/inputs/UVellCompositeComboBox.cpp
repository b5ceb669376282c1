/*
 * Builds a combo box from three children, a text input, a button and a list, and keeps them laid
 * out, coloured and in step with each other. The children take no presses in run mode: the combo
 * receives mouse and keys itself and sorts them by position and by FIsOpen and FIsInput. Opening
 * the list enlarges the combo's own bounds, so FBaseHeight remembers the closed height and
 * FIsPlacing keeps the layout from answering its own changes. The chosen list item is the source
 * of the text shown, and typed text is written back into that item. What a run changes is put back
 * when the run ends.
 */
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"


#include "base/core/TextCoding.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/shapes/UBaseShape.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellRootGroup.h"

#include <QPointF>
#include <QSizeF>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The constructor's child map and FindChildren share these names; if they differed, a child would
// not be found.
const QString InputAlias = QStringLiteral("input");
const QString ButtonAlias = QStringLiteral("button");
const QString ListAlias = QStringLiteral("dropDown");

} // namespace

TCompositeComboBox::TCompositeComboBox(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCompositeComBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetChildComMap({QStringLiteral("TextInput"), InputAlias, QStringLiteral("Button"), ButtonAlias,
                    QStringLiteral("List"), ListAlias});
    SetBackgroundVisible(false);
    SetSizeModes(TComSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert});
    // Set before the size, which uses it as the height of the closed combo.
    FBaseHeight = DefaultInputHeight();
    SetSize(QSizeF(200, FBaseHeight));
    SetClipChildren(true);
    SetChildrenCoordinateMode(TGroupChildCoordinateMode::cmRelative);
    FTextSize = DefaultTextSize();
}

TCompositeComboBox::~TCompositeComboBox()
{
    // The hook holds callbacks that point to this combo, so it must not outlive it.
    if (FIsWatching)
        if (IVellPageWorker* worker = PageWorker())
            worker->UnhookWindowPointer(this);
}

void TCompositeComboBox::RefreshInspectorPropStates()
{
    TVellCompositeComBase::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("Text"), false, true);
}

// A target offers what the combo shows: its place, size, fill and text
// colour; it does not turn.
void TCompositeComboBox::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    commands->InitResizeCmd();
    commands->InitSetColorCmd(Color());
    commands->InitSetTextColorCmd(FTextColor);
}

// ---------------------------------------------------------------- children

TVellComponent* TCompositeComboBox::CreateNewCom(const QString& typeID, const QPointF& pos, bool isAddUndo,
                                                 const QString& alias)
{
    // ConfigureChildren clears the flag once all three children are found, and from then on a
    // further child is refused with null.
    if (!FCanCreate)
        return nullptr;
    return TVellCompositeComBase::CreateNewCom(typeID, pos, isAddUndo, alias);
}

// A child that is missing or of another type leaves its pointer null, which is why the other
// methods test each pointer before use.
void TCompositeComboBox::FindChildren()
{
    FInput = dynamic_cast<TVellTextInput*>(GetComByAlias(InputAlias));
    FBtn = dynamic_cast<TVellButton*>(GetComByAlias(ButtonAlias));
    FDropDown = dynamic_cast<TVellList*>(GetComByAlias(ListAlias));
}

void TCompositeComboBox::doAfterNewComCreated()
{
    TVellCompositeComBase::doAfterNewComCreated();
    // The pointers must be found before the children are configured and given their text settings.
    // Creating and deleting is denied last, when the set is complete.
    FindChildren();
    ConfigureChildren();
    ApplyTextSettings();
    SetEditMode(TModeGroupEditMode::emCreateDeleteChildDeny);
}

void TCompositeComboBox::ConfigureChildren()
{
    for (TVellComponent* child : {static_cast<TVellComponent*>(FInput), static_cast<TVellComponent*>(FBtn),
                                  static_cast<TVellComponent*>(FDropDown)}) {
        if (!child)
            continue;
        child->SetSizeModes(TComSizeModes());
        child->SetCanMove(false);
        // Presses pass through the children to the combo, whose MouseDown works out which part was
        // hit.
        child->SetHitTest(false);
        child->SetCanEdited(false);
        child->SetIsIgnorenalHitTestCheckInPreview(true);
        child->SetIsSupportSetAsTarget(false);
        child->SetBorderColor(BorderColor());
        child->SetBorderVisible(BorderVisible());
    }
    if (FInput) {
        FInput->SetColor(Color());
        FInput->SetPlaceHolder(QString());
        FInput->SetCanInput(false);
    }
    if (FBtn) {
        FBtn->SetColor(Color());
        FBtn->SetText(QString());
        // This method may run again on the same children; the test keeps a second arrow from being
        // added.
        if (!Arrow()) {
            TBaseShape* arrow = CreateDropDownArrowShape(*FBtn);
            arrow->SetColor(0xFF666666);
            arrow->SetSize(QSizeF(ArrowWidth, ArrowHeight));
            arrow->SetHitTest(false);
            arrow->SetVisible(FBtn->IsShowInParent());
        }
    }
    if (FDropDown) {
        FDropDown->SetIsShow(false);
        // The input shows the chosen item and the list keeps the height of
        // its items, whoever changes them.
        FDropDown->OnChange = [this](auto*) {
            ShowChosenItem();
            // While the list is open DropList has set its bounds, so only a closed list is
            // measured again.
            if (!FIsOpen)
                PlaceChildren();
        };
        FDropDown->SetInterlaceColor(0xFFFFFFFF);
        FDropDown->SetIsInComboBoxChild(true);
        FDropDown->SetIsChangePropInspector(true);
    }
    ShowChosenItem();
    FCanCreate = !(FInput && FBtn && FDropDown);
    PlaceChildren();
}

void TCompositeComboBox::ApplyTextSettings()
{
    if (FInput) {
        // An empty family means none was chosen, and the children then keep the one they have.
        if (!FTextFontFamily.isEmpty())
            FInput->SetTextFontFamily(FTextFontFamily);
        FInput->SetTextColor(FTextColor);
        FInput->SetTextSize(FTextSize);
        FInput->SetTextFontStyles(FFontStyles);
    }
    if (FDropDown) {
        if (!FTextFontFamily.isEmpty())
            FDropDown->SetTextFontFamily(FTextFontFamily);
        FDropDown->SetTextSize(FTextSize);
        FDropDown->SetTextFontStyles(FFontStyles);
        // The text colour of the combo goes to the input only; the rows stay black.
        FDropDown->SetTextColor(0xFF000000);
    }
    RepaintCom();
}

void TCompositeComboBox::ShowChosenItem()
{
    if (!FInput || !FDropDown)
        return;
    const int index = FDropDown->SelectedIndex();
    // With no choice, or an index past the items, the input is emptied and does not keep the last
    // text.
    FInput->SetText(index >= 0 && index < FDropDown->Items().size() ? FDropDown->Items().at(index) : QString());
}

float TCompositeComboBox::ListHeight() const
{
    if (!FDropDown)
        return 0;
    // Five items of height 39 give 5 * 39 + 2 = 197; an empty list is 2 high.
    return float(FDropDown->Items().size()) * FDropDown->ItemHeight()->Value() + 2;
}

QRectF TCompositeComboBox::InputRect() const
{
    return FInput ? FInput->BoundsRect() : QRectF();
}

void TCompositeComboBox::PlaceChildren()
{
    // Setting bounds or the item height can lead back here, through Resize or the list's OnChange;
    // the inner call must leave the layout to the outer one.
    if (FIsPlacing)
        return;
    FIsPlacing = true;
    // A list opened upwards lies at 0, so input and button move below it: three rows of 39 put
    // them at 119. In the other cases they stay at the top.
    const float listTop = FIsOpen && FDropDown && FDropDown->Y() == 0 ? ListHeight() : 0;
    // The input reaches one unit past the button's left edge, so the two overlap there by one.
    if (FInput)
        FInput->SetBounds(0, listTop, Width() - ButtonWidth + 1, FBaseHeight);
    if (FBtn)
        FBtn->SetBounds(Width() - ButtonWidth, listTop, ButtonWidth, FBaseHeight);
    // Arrow gives a shape only when the button exists, so FBtn needs no test of its own here. The
    // offsets are cut to whole units.
    if (TBaseShape* arrow = Arrow())
        arrow->SetPosition(QPointF(std::trunc((FBtn->Width() - ArrowWidth) / 2),
                                   std::trunc((FBtn->Height() - ArrowHeight) / 2)));
    if (FDropDown && !FIsOpen) {
        // The rows take the base height first: a list measured with the item
        // height it had before would change height each time it is read.
        FDropDown->ItemHeight()->SetValue(std::clamp(FBaseHeight, FDropDown->ItemHeight()->Min(),
                                                     FDropDown->ItemHeight()->Max()));
        FDropDown->SetBounds(0, FBaseHeight, Width(), ListHeight());
    }
    FIsPlacing = false;
}

void TCompositeComboBox::Resize()
{
    TVellCompositeComBase::Resize();
    // While the list is down the height includes it, and in a run the size is not the user's
    // choice. Only a resize outside these states sets a new closed height.
    if (FIsPlacing || IsPreview() || IsEditing())
        return;
    FBaseHeight = Height();
    PlaceChildren();
}

// ---------------------------------------------------------------- values

void TCompositeComboBox::SetColor(Fmx::TAlphaColor value)
{
    TVellCompositeComBase::SetColor(value);
    // Only the input and the button follow the fill; the list is not given it, here or in
    // ConfigureChildren.
    if (FInput)
        FInput->SetColor(value);
    if (FBtn)
        FBtn->SetColor(value);
}

void TCompositeComboBox::SetBorderColor(Fmx::TAlphaColor value)
{
    TVellCompositeComBase::SetBorderColor(value);
    for (TVellComponent* child : {static_cast<TVellComponent*>(FInput), static_cast<TVellComponent*>(FBtn),
                                  static_cast<TVellComponent*>(FDropDown)})
        if (child)
            child->SetBorderColor(value);
}

void TCompositeComboBox::SetBorderVisible(bool value)
{
    TVellCompositeComBase::SetBorderVisible(value);
    for (TVellComponent* child : {static_cast<TVellComponent*>(FInput), static_cast<TVellComponent*>(FBtn),
                                  static_cast<TVellComponent*>(FDropDown)})
        if (child)
            child->SetBorderVisible(value);
}

void TCompositeComboBox::SetTextColor(Fmx::TAlphaColor value)
{
    FTextColor = value;
    ApplyTextSettings();
}

void TCompositeComboBox::SetTextSize(int value)
{
    FTextSize = value;
    ApplyTextSettings();
}

void TCompositeComboBox::SetTextFontFamily(const QString& value)
{
    FTextFontFamily = value;
    ApplyTextSettings();
}

void TCompositeComboBox::SetTextStyles(TFontStyles value)
{
    FFontStyles = value;
    ApplyTextSettings();
}

TFontStylesEnum* TCompositeComboBox::StylesEnum() const
{
    // Refilled at each read, so FFontStyles stays the one source. The object belongs to the combo.
    FFontStylesEnum.SetFontStyles(FFontStyles);
    return &FFontStylesEnum;
}

void TCompositeComboBox::SetStylesEnum(TFontStylesEnum* value)
{
    if (value)
        SetTextStyles(value->FontStyles());
}

QString TCompositeComboBox::Text() const
{
    return FInput ? FInput->Text() : QString();
}

void TCompositeComboBox::SetRowCount(const TRange* value)
{
    if (!value)
        return;
    // Cut to a whole number and kept within 1 to 20: 7.9 gives 7, 0 gives 1 and 50 gives 20, while
    // NaN or infinity gives 5.
    FRowCount.SetValue(std::clamp(std::isfinite(value->Value()) ? std::trunc(value->Value()) : 5.0f, 1.0f, 20.0f));
    if (FDropDown && !FIsOpen)
        FDropDown->SetHeight(ListHeight());
}

// ---------------------------------------------------------------- run mode

void TCompositeComboBox::DoPreviewChanged(bool value)
{
    TVellCompositeComBase::DoPreviewChanged(value);
    for (TVellComponent* child : Items())
        child->SetIsPreview(value);
    SetHitTest(true);
    if (value) {
        // A run starts closed and without typing. What the run may change is noted here for the
        // way back.
        FIsOpen = false;
        FIsInput = false;
        if (FDropDown) {
            FOriginalText = FDropDown->Text();
            FOriginalSelIndex = FDropDown->SelectedIndex();
            FOriginalListBounds = FDropDown->BoundsRect();
        }
        FOriginalInputText = FInput ? FInput->Text() : QString();
        return;
    }
    // Leaving: everything a run changed goes back.
    EndInput();
    // Typing and the list are ended before the saved values return, because ending the typing
    // writes the typed text into the input and the chosen item.
    SetOpen(false);
    WatchWindowPointer();
    if (FDropDown) {
        // The items come back before the index that points into them. Both may rewrite the input
        // through OnChange, so the input's own text is restored last.
        FDropDown->SetText(FOriginalText);
        FDropDown->SetSelectedIndex(FOriginalSelIndex);
        FDropDown->SetBoundsRect(FOriginalListBounds);
    }
    if (FInput)
        FInput->SetText(FOriginalInputText);
}

void TCompositeComboBox::SetOpen(bool value)
{
    // Opening by this way is for run mode only; doSetIsEditing calls DropList itself. Closing is
    // allowed in both modes.
    if (!FDropDown || FIsOpen == value || (value && !IsPreview()))
        return;
    DropList(value);
}

// While the combo is edited its list stays down, so that its items are
// edited in place; a press on an item chooses it.
void TCompositeComboBox::doSetIsEditing(bool value)
{
    TVellCompositeComBase::doSetIsEditing(value);
    if (!FDropDown || IsPreview())
        return;
    if (FIsOpen != value)
        DropList(value);
    for (TVellComponent* part : {static_cast<TVellComponent*>(FInput), static_cast<TVellComponent*>(FBtn)})
        if (part)
            part->SetHitTest(false);
    // A locked list stays down while edited but takes no presses, so its choice cannot change.
    FDropDown->SetHitTest(value && !FDropDown->Locked());
    FDropDown->OnMouseDown = value ? Fmx::TControl::TMouseEvent([this](Fmx::TControl*, Fmx::TMouseButton button,
                                                                        Fmx::TShiftState, qreal, qreal y) {
        if (button != Fmx::TMouseButton::Left || !FDropDown->IsShow())
            return;
        // The point is local to the list, so the row is the height divided out: y = 80 with rows
        // of 39 gives row 2.
        const int index = int(y / FDropDown->ItemHeight()->Value());
        if (index >= 0 && index < FDropDown->Items().size())
            FDropDown->SetSelectedIndex(index);
    })
                                   : Fmx::TControl::TMouseEvent();
}

void TCompositeComboBox::DropList(bool value)
{
    // The bounds set below call Resize, which without this flag could take the open height for the
    // closed one.
    FIsPlacing = true;
    const float listHeight = ListHeight();
    if (value) {
        // Opening upwards moves the combo, so the place to return to is noted before that.
        FClosedY = Y();
        // Near the bottom of the page the list opens upwards.
        const TVellComponent* top = this;
        // Climbs to the component that lies directly on the page, whose parent gives the page
        // height.
        while (top->ParentGroup() && !top->ParentGroup()->IsRootGroup())
            top = &top->ParentGroup()->GroupCom();
        const qreal pageHeight = top->ParentGroup() ? top->ParentGroup()->GroupCom().Height() : 0;
        const QPointF absolute = LocalToAbsolute(QPointF(0, 0));
        // Both must hold: the list would pass the bottom, and the combo's middle is in the lower
        // half. On a page of 600, a combo of 39 at 400 with a list of 197 ends at 636 and opens
        // upwards. On a page of 200, one at 50 also runs over but opens downwards, as its middle
        // is at 69.5.
        const bool upwards = pageHeight > 0 && absolute.y() + FBaseHeight + listHeight > pageHeight &&
                             absolute.y() + FBaseHeight / 2 > pageHeight / 2;
        FIsOpen = true;
        RaiseForList(true);
        SetClipChildren(false);
        // The containers around the combo are unclipped in run mode only; while editing they go on
        // clipping.
        UnclipForList(IsPreview());
        if (upwards) {
            // The top moves up by the list's height and the total grows by the same, so the input
            // stays where it was on the page.
            SetBounds(X(), FClosedY - listHeight, Width(), FBaseHeight + listHeight);
            FDropDown->SetBounds(0, 0, Width(), listHeight);
        } else {
            SetBounds(X(), FClosedY, Width(), FBaseHeight + listHeight);
            FDropDown->SetBounds(0, FBaseHeight, Width(), listHeight);
        }
        FDropDown->SetIsShow(true);
    } else {
        FIsOpen = false;
        FDropDown->SetIsShow(false);
        SetBounds(X(), FClosedY, Width(), FBaseHeight);
        FDropDown->SetBounds(0, FBaseHeight, Width(), listHeight);
        SetClipChildren(true);
        UnclipForList(false);
        RaiseForList(false);
    }
    FIsPlacing = false;
    // Called once the flag is down, as it would return at once before. It moves input and button
    // below a list opened upwards, and measures a closed list again.
    PlaceChildren();
    WatchWindowPointer();
    RepaintCom();
}

void TCompositeComboBox::RaiseForList(bool value)
{
    if (!value) {
        // Each goes back where it was among its siblings.
        for (const auto& [control, index] : FRaised)
            if (control->Parent())
                control->SetIndex(std::min(index, control->Parent()->ChildrenCount() - 1));
        FRaised.clear();
        return;
    }
    // Raising twice would note the front positions and lose the real ones.
    if (!FRaised.empty())
        return;
    // Each container up to the page's direct child is raised too, since coming to the front among
    // its own siblings would not lift the list above what covers its container.
    for (TVellComponent* at = this; at && at->ParentGroup() && at->Parent(); at = &at->ParentGroup()->GroupCom()) {
        FRaised.emplace_back(at, at->Index());
        at->BringToFront();
        if (at->ParentGroup()->IsRootGroup())
            break;
    }
}

namespace {

// Whether a child other than the one given reaches past the control's edge.
bool OthersReachOut(const Fmx::TControl& control, const Fmx::TControl* given)
{
    // Half a unit of play keeps rounding from counting as reaching out: in a control 100 wide, a
    // child ending at 100.4 is inside and one ending at 100.6 is not.
    const QRectF edge = control.LocalRect().adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const Fmx::TControl* child : control.Children())
        if (child != given && child->Visible() && !edge.contains(child->ParentedRect()))
            return true;
    return false;
}

} // namespace

void TCompositeComboBox::UnclipForList(bool value)
{
    if (!value) {
        for (Fmx::TControl* control : FUnclipped)
            control->SetClipChildren(true);
        FUnclipped.clear();
        return;
    }
    if (!FUnclipped.empty())
        return;
    const TVellComponent* top = this;
    while (top->ParentGroup() && !top->ParentGroup()->IsRootGroup())
        top = &top->ParentGroup()->GroupCom();
    const Fmx::TControl* page = top->ParentGroup() ? &top->ParentGroup()->GroupCom() : nullptr;
    const Fmx::TControl* inner = this;
    for (Fmx::TControl* outer = Parent(); outer && outer != page; inner = outer, outer = outer->Parent()) {
        if (!outer->ClipChildren())
            continue;
        // Unclipping this container would also reveal the other child, so the walk ends here. The
        // containers already unclipped further in stay so until the list closes.
        if (OthersReachOut(*outer, inner))
            return;
        outer->SetClipChildren(false);
        // Only containers that were clipping are noted, so closing does not switch clipping on
        // where it was off.
        FUnclipped.push_back(outer);
    }
}

void TCompositeComboBox::WatchWindowPointer()
{
    // The hook is wanted only while something has to be ended by a press elsewhere. Call this
    // after each change of FIsOpen or FIsInput; a call that changes nothing returns below.
    const bool watch = IsPreview() && (FIsOpen || FIsInput);
    IVellPageWorker* worker = PageWorker();
    if (watch == FIsWatching || !worker)
        return;
    FIsWatching = watch;
    if (watch)
        worker->HookWindowPointer(this, [this](const QPointF& screen) { WindowPressed(screen); },
                                  [this] { WindowWheel(); });
    else
        worker->UnhookWindowPointer(this);
}

// Presses on the combo (its list included while open) are its own to
// handle; anywhere else the list closes and the typed text is taken.
void TCompositeComboBox::WindowPressed(const QPointF& screen)
{
    if (!IsShowInParent() || LocalRect().contains(ScreenToLocal(screen)))
        return;
    EndInput();
    SetOpen(false);
}

void TCompositeComboBox::WindowWheel()
{
    // The wheel ends typing and closes the list wherever the pointer is, over the open list too.
    EndInput();
    SetOpen(false);
}

void TCompositeComboBox::BeginInput()
{
    if (!FCanInput || !IsPreview() || FIsInput || !FInput)
        return;
    FIsInput = true;
    // Typing goes on from the text shown, and KeyDown changes this copy before showing it.
    FEditText = FInput->Text();
    // The keys come to the combo while it takes text.
    SetCanFocus(true);
    SetFocus();
    WatchWindowPointer();
    RepaintCom();
}

void TCompositeComboBox::EndInput()
{
    if (!FIsInput)
        return;
    // Cleared before the focus is given up, so that a call coming back here during that change
    // returns at once.
    FIsInput = false;
    if (IsFocused())
        if (Fmx::IControlHost* host = Host())
            host->SetFocusControl(nullptr);
    SetCanFocus(false);
    WatchWindowPointer();
    RepaintCom();
    if (FInput)
        FInput->SetText(FEditText);
    if (!FDropDown)
        return;
    const int index = FDropDown->SelectedIndex();
    QStringList items = FDropDown->Items();
    // With no item chosen the typed text stays in the input only; it is not added to the list.
    if (index < 0 || index >= items.size())
        return;
    // The typed text replaces the chosen item: with a, b, c and index 1, typing x leaves a, x, c.
    // The index is set again afterwards because the whole text of the list was replaced.
    items[index] = FEditText;
    FDropDown->SetText(items.join(QStringLiteral("\r\n")));
    FDropDown->SetSelectedIndex(index);
}

int TCompositeComboBox::ItemAt(const QPointF& localPoint) const
{
    if (!FIsOpen || !FDropDown)
        return -1;
    const QRectF list = FDropDown->BoundsRect();
    if (!list.contains(localPoint))
        return -1;
    const int index = int((localPoint.y() - list.top()) / FDropDown->ItemHeight()->Value());
    // The list is 2 higher than its rows, so a point in that strip can give an index equal to the
    // item count, which is no item. With the list's top at 39 and rows of 39, y = 120 gives row 2.
    return index < FDropDown->Items().size() ? index : -1;
}

void TCompositeComboBox::ChooseItem(int index)
{
    if (!FDropDown || index < 0 || index >= FDropDown->Items().size())
        return;
    FDropDown->SetSelectedIndex(index);
    ShowChosenItem();
    SetOpen(false);
    // The item's own interaction runs as a click on it in the list would,
    // with its page link when it has one.
    if (IsPreview()) {
        // The first number is the index of the page link, or -1 when the item has no valid one.
        // The combo is already closed when the action starts, and nothing is done after it.
        const TTriggerRecord trigger{FDropDown->HasValidPageLink({index, index}) ? index : -1, index};
        FDropDown->TriggerInteraction(QStringLiteral("atClick"), trigger);
    }
}

void TCompositeComboBox::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    if (!IsPreview() || button != Fmx::TMouseButton::Left) {
        TVellCompositeComBase::MouseDown(button, shift, x, y);
        return;
    }
    const QPointF point(x, y);
    if (const int index = ItemAt(point); index >= 0) {
        // The typed text belongs to the item chosen so far, so it is stored before the choice
        // moves on; later it would overwrite the new item.
        EndInput();
        ChooseItem(index);
        return;
    }
    // A combo that takes typing opens its list from the button only; otherwise a press on the
    // input opens it as well.
    if (FCanInput && InputRect().contains(point)) {
        SetOpen(false);
        BeginInput();
        return;
    }
    EndInput();
    SetOpen(!FIsOpen);
}

void TCompositeComboBox::KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    if (!FIsInput) {
        TVellCompositeComBase::KeyDown(key, keyChar, shift);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EndInput();
    } else if (key == Qt::Key_Backspace) {
        // Chopping an empty text leaves it empty, so Backspace needs no test.
        FEditText.chop(1);
    } else if (!keyChar.isNull() && keyChar.isPrint()) {
        FEditText += keyChar;
    } else {
        // Other keys are left as they came, so that they can still be handled elsewhere; the keys
        // used here are cleared at the end.
        return;
    }
    // After Enter the typing is over and EndInput has already written the text.
    if (FInput && FIsInput)
        FInput->SetText(FEditText);
    key = 0;
    keyChar = QChar();
}

// ---------------------------------------------------------------- drawing

void TCompositeComboBox::AfterPaint(Fmx::TCanvas& canvas)
{
    TVellCompositeComBase::AfterPaint(canvas);
    if (FIsInput && FInput)
        PaintCaret(canvas);
}

// A hidden combo box shows only the mark of a hidden component: the arrow
// on its button goes with it.
void TCompositeComboBox::DoSetIsShowInParent(bool value)
{
    TVellCompositeComBase::DoSetIsShowInParent(value);
    if (TBaseShape* arrow = Arrow())
        arrow->SetVisible(FBtn->IsShowInParent());
}

// The down-arrow is a shape on the button, so that it moves and draws with
// it.
TBaseShape* TCompositeComboBox::Arrow() const
{
    if (!FBtn)
        return nullptr;
    // ConfigureChildren puts the arrow on the button, so the first shape among its children is
    // taken.
    for (Fmx::TControl* child : FBtn->Children())
        if (auto* arrow = dynamic_cast<TBaseShape*>(child))
            return arrow;
    return nullptr;
}

// Where the next typed letter goes: after the text, as a text box shows it.
void TCompositeComboBox::PaintCaret(Fmx::TCanvas& canvas) const
{
    Fmx::TFont font;
    if (!FInput->TextFontFamily().isEmpty())
        font.Family = FInput->TextFontFamily();
    font.Size = float(FInput->TextSize());
    font.Style = ToFmxFontStyles(FFontStyles);
    const QRectF input = FInput->BoundsRect();
    // The field's text starts 3 inside the area it offers for typing.
    const qreal left = input.left() + FInput->InputRect().left() + 3;
    // Long text would carry the caret out of the field, so it stops 2 before the right edge.
    const qreal x = std::min(left + Fmx::TCanvas::TextWidth(font, FEditText), input.right() - 2);
    // Half the caret's height: a text size of 12 gives 8.4, so the line is 16.8 high. In a low
    // field the second term keeps it 3 inside the edges.
    const qreal half = std::min<qreal>(FTextSize * 0.7, input.height() / 2 - 3);
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FTextColor);
    canvas.DrawLine(QPointF(x, input.center().y() - half), QPointF(x, input.center().y() + half),
                    float(AbsoluteOpacity()), stroke);
}

// ---------------------------------------------------------------- XML

void TCompositeComboBox::PropertyToXML(pugi::xml_node comNode)
{
    TVellCompositeComBase::PropertyToXML(comNode);
    WriteXmlPropInt("rowCount", qint64(FRowCount.Value()));
    WriteXmlPropBool("canInput", FCanInput);
    // Stored apart from the component's own height, which includes the list while that is down.
    WriteXmlPropFloat("baseHeight", FBaseHeight);
    // Always there, as reading adds it when missing: the family, even an
    // empty one, has its one place.
    pugi::xml_node font = comNode.child("font");
    if (!font)
        font = comNode.append_child("font");
    if (!font.attribute("family"))
        font.append_attribute("family");
    font.attribute("family").set_value(URLEncodeSafe(FTextFontFamily).toUtf8().constData());
    // Attributes of the font element that the combo does not use are kept from reading and written
    // back, except where one of that name is already there.
    for (const auto& [name, value] : FOtherFontAttributes)
        if (!font.attribute(name.c_str()))
            font.append_attribute(name.c_str()).set_value(value.c_str());
    WriteXmlPropInt("textColor", qint64(quint32(FTextColor)));
    WriteXmlPropInt("textSize", FTextSize);
    WriteXmlPropString("textStyles", FontStylesToText(FFontStyles));
}

void TCompositeComboBox::XMLToProperty(pugi::xml_node comNode)
{
    TVellCompositeComBase::XMLToProperty(comNode);
    // Clamped as a whole number before it becomes a float, so a huge count ends at 20 and a
    // negative one at 1.
    const TRange rows(float(std::clamp<qint64>(ReadXmlPropInt64("rowCount"), 1, 20)), 1, 20, 1);
    SetRowCount(&rows);
    FCanInput = ReadXmlPropBool("canInput");
    const float base = ReadXmlPropFloat("baseHeight");
    // A height that is not finite or is below 4 is ignored, and the one already set stays.
    if (std::isfinite(base) && base >= 4)
        FBaseHeight = base;
    MarkXmlNameUsed(QStringLiteral("font"));
    FTextFontFamily = URLDecodeSafe(QString::fromUtf8(comNode.child("font").attribute("family").value()));
    FOtherFontAttributes.clear();
    for (pugi::xml_attribute attribute : comNode.child("font").attributes())
        if (std::strcmp(attribute.name(), "family") != 0)
            FOtherFontAttributes.emplace_back(attribute.name(), attribute.value());
    FTextSize = int(std::clamp<qint64>(ReadXmlPropInt64("textSize"), 1, 1000));
    FTextColor = Fmx::TAlphaColor(quint64(ReadXmlPropInt64("textColor")) & 0xFFFFFFFFu);
    try {
        FFontStyles = FontStylesFromText(ReadXmlPropString("textStyles"));
    } catch (const std::exception&) {
        // Unreadable styles give plain text, and the rest of the component is still read.
        FFontStyles = {};
    }
    // Hands the values to the children that exist; for children made later, doAfterNewComCreated
    // does it.
    ApplyTextSettings();
}

void RegisterCompositeComboBoxKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "CompositeComboBox", TCompositeComboBox, PLV_SHOWS_BORDER, "Color");
    // The row count of 5 is also what SetRowCount falls back to for a value that is not finite.
    PLV_COM_DEFAULTS(registry, "CompositeComboBox", {"rowCount", "5"}, {"canInput", "False"}, {"baseHeight", "39"},
                     {"textColor", "0xFF000000"}, {"textSize", "12"}, {"textStyles", "[]"});
}
