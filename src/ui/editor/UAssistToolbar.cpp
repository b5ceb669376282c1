/*
 * Builds one control per configured action, tags it with the action's kind, and later shows and
 * fills just the controls the selected component offers. Refresh picks the component, passes its
 * kinds to ApplyActionKinds and then lets UpdatePos place the bar, so the two share FCurrentSelCom
 * and FCanShow. FCurrentSelCom is a plain pointer that may outlive its component, so UpdatePos
 * compares it with the live selection before using it. Clicks, picks and colour changes all end in
 * ExecuteAction, which reads the selection afresh and goes through the page worker.
 */
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UPageAssist.h"

#include "ui/controls/TQXSpeedButton.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/UVellHints.h"
#include "base/utils/UAppRes.h"
#include "base/utils/UGeometryUtils.h"
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UCustomEditComboBox.h"
#include "ui/editor/UVellComAssistConfig.h"
#include "ui/editor/UVellPageWorker.h"

#include <QMouseEvent>


namespace {

const char* const AssistKindTag = "tag";
constexpr int AssistComboWidth = 160;
// The gap between the bar and the component it serves.
constexpr qreal AssistBarGap = 4;

// An image button that reports a left click released over it.
class TAssistToolButton : public TQXSpeedButton {
public:
    using TQXSpeedButton::TQXSpeedButton;
    // May be left empty; a click then does nothing beyond the base button's own handling.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class finishes its own handling first, because the callback may destroy this
        // button and nothing here may touch it afterwards.
        TQXSpeedButton::mouseReleaseEvent(event);
        // Letting go outside the button cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
            OnClick();
    }
};

// A null component gives null here, so the result of SingleSelected can be passed in unchecked.
IAssistToolbarCom* AssistOf(TVellComponent* com)
{
    return dynamic_cast<IAssistToolbarCom*>(com);
}

// The names the list item shows: each child's alias, or its caption.
QStringList ChildNames(TVellComponent* com)
{
    // The names keep the order of the group's children, so a row number in the list is also the
    // child's index. A component that is no group gives an empty list.
    QStringList names;
    if (const TVellGroup* group = AsVellGroup(com))
        for (const TVellComponent* child : group->Items())
            names << (child->Alias().isEmpty() ? child->Caption() : child->Alias());
    return names;
}

} // namespace

// A widget without the tag reads as 0 and so gives the kind whose value is 0; pass only widgets
// that BuildItems tagged.
TVellComAssistActionKind AssistItemKind(const QWidget* item)
{
    return TVellComAssistActionKind(item->property(AssistKindTag).toInt());
}

// The bar is hidden before its items are built, since it has no component to serve until the first
// Refresh.
TAssistToolbar::TAssistToolbar(QWidget* parent, QWidget* canvas, TVellPageWorker* worker)
    : TCustomToolBar(parent), FPageWorker(worker), FCanvas(canvas)
{
    setObjectName(QStringLiteral("AssistToolbar"));
    hide();
    BuildItems();
    MeasureSize();
}

void TAssistToolbar::BuildItems()
{
    // The height left inside the bar once the padding above and below is taken off; buttons and
    // the colour box use it as their width too, which makes them square.
    const int h = BarExtent - 2 * Padding;
    for (const TVellComAssistItem& config : TVellComAssistConfig::Items()) {
        QWidget* item = nullptr;
        const TVellComAssistActionKind kind = config.Kind;
        switch (config.ControlType) {
        case TVellAssistControlType::actButton: {
            auto* button = new TAssistToolButton(this);
            button->SetBitmapSize(16);
            button->SetHoverAlpha(0.1f);
            // An entry without an icon name, or one whose picture is not found, keeps a button
            // without a bitmap.
            if (const QImage* picture = config.IconAssets.isEmpty()
                                            ? nullptr
                                            : GetResourceManager().GetPicRes(config.IconAssets))
                button->SetBitmap(*picture);
            button->resize(h, h);
            GetHintManager().SetHint(button, config.Tooltip());
            // The button and the kind are captured by value because both are locals of one loop
            // pass, while the callback lives as long as the button.
            button->OnClick = [this, button, kind] { ButtonClicked(button, kind); };
            item = button;
            break;
        }
        case TVellAssistControlType::actComboEdit: {
            auto* combo = new TCustomEditComboBox(this);
            combo->resize(AssistComboWidth, h);
            combo->SetItemHeight(24);
            // Picking a row and editing the text run the same action kind; the value differs, an
            // int row number here and a string for the text event.
            combo->OnChange = [this, kind](TCustomEditComboBox* sender) {
                ExecuteAction(kind, sender->ItemIndex());
            };
            combo->OnTextChange = [this, kind](TCustomEditComboBox* sender) { ExecuteAction(kind, sender->Text()); };
            item = combo;
            break;
        }
        case TVellAssistControlType::actColorBox: {
            auto* colors = new TQxComboColorBox(this);
            colors->SetFillKind(TColorFillKind::ftSolid);
            colors->SetIsUseAlpha(false);
            colors->SetIsUseGradient(false);
            colors->SetShowRecentColors(false);
            colors->SetShowFavoriteColors(false);
            colors->SetShowArrow(false);
            colors->resize(h, h);
            GetHintManager().SetHint(colors, config.Tooltip());
            // The colour travels as an unsigned number, the same form ApplyActionKinds reads back
            // with toUInt.
            colors->OnChanged = [this, colors, kind](QObject*) { ExecuteAction(kind, uint(colors->Color())); };
            item = colors;
            break;
        }
        }
        // This tag is what ties a widget to its action when ApplyActionKinds decides which ones to
        // show.
        item->setProperty(AssistKindTag, int(kind));
    }
}

// The button stays disabled while its action runs, so that a second click
// cannot start the action again inside the first one.
void TAssistToolbar::ButtonClicked(QWidget* button, TVellComAssistActionKind kind)
{
    // The action may delete the button, for instance by rebuilding the interface, so it is reached
    // through a guarded pointer afterwards.
    const QPointer<QWidget> guard(button);
    button->setEnabled(false);
    try {
        ExecuteAction(kind, QVariant());
    } catch (...) {
        // A failed action must not leave the button disabled, so it is enabled again before the
        // error travels on.
        if (guard)
            guard->setEnabled(true);
        throw;
    }
    if (guard)
        guard->setEnabled(true);
}

TVellComponent* TAssistToolbar::SingleSelected() const
{
    // No worker, no active group, an empty selection and a multiple selection all give null.
    TVellGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    return active && active->SelItems().size() == 1 ? active->SelItems().first() : nullptr;
}

void TAssistToolbar::ExecuteAction(TVellComAssistActionKind kind, const QVariant& value)
{
    // The live selection is used instead of FCurrentSelCom, which may be out of date by the time
    // the user acts. A null worker also ends at the next check, because SingleSelected then
    // returns null.
    TVellComponent* com = SingleSelected();
    if (!AssistOf(com))
        return;
    FPageWorker->Assist().ExecuteAssistAction(com, kind, value);
    if (OnActionExecute)
        OnActionExecute(this, com, kind);
}

bool TAssistToolbar::InRunMode() const
{
    return FPageWorker && FPageWorker->GetIsPreview();
}

void TAssistToolbar::Refresh()
{
    // A run shows the page as it will be used: no editing aids.
    if (InRunMode()) {
        FCanShow = false;
        hide();
        return;
    }
    // Keeps the bar above sibling widgets that were added or raised since the last call.
    raise();
    TVellComponent* com = SingleSelected();
    // Must be set before ApplyActionKinds and UpdatePos, which both work on this field.
    FCurrentSelCom = com;
    IAssistToolbarCom* assist = AssistOf(com);
    const TVellComAssistActionKinds kinds = assist ? assist->GetAssistActionKinds() : TVellComAssistActionKinds();
    if (kinds.IsEmpty()) {
        hide();
    } else {
        ApplyActionKinds(kinds);
        // Set ahead of UpdatePos, which hides the bar and skips placing it while this flag is
        // false.
        FCanShow = true;
        UpdatePos();
        // Shown even when the component is out of view: scrolling it back
        // brings the bar along.
        show();
    }
    // Records the outcome for later calls of UpdatePos: false after the hide above, and also false
    // while a parent widget is hidden, since isVisible takes the parents into account.
    FCanShow = isVisible();
}

void TAssistToolbar::ApplyActionKinds(TVellComAssistActionKinds kinds)
{
    FActionKinds = kinds;
    IAssistToolbarCom* assist = AssistOf(FCurrentSelCom);
    for (const QPointer<QWidget>& control : ControlList()) {
        if (!control)
            continue;
        const TVellComAssistActionKind kind = AssistItemKind(control);
        const bool shown = kinds.Contains(kind);
        control->setVisible(shown);
        // Values are fetched for visible items only, and only from a component that offers
        // actions.
        if (!shown || !assist)
            continue;
        // The control's class, not its tag, decides which value is asked for: the list index for a
        // combo box, the colour for a colour box.
        if (auto* combo = dynamic_cast<TCustomEditComboBox*>(control.data())) {
            combo->SetTargetCom(FCurrentSelCom);
            combo->SetItems(ChildNames(FCurrentSelCom));
            QVariant index;
            assist->GetAssistActionValue(TVellComAssistActionKind::asList, index);
            // A component may report an index its children no longer have
            // (one was just removed): that shows no line rather than failing.
            bool isIndex = false;
            const int line = index.toInt(&isIndex);
            combo->SetItemIndex(isIndex && line >= 0 && line < combo->Items().size() ? line : -1);
        } else if (auto* colors = dynamic_cast<TQxComboColorBox*>(control.data())) {
            QVariant color;
            assist->GetAssistActionValue(TVellComAssistActionKind::asColor, color);
            colors->SetColor(Fmx::TAlphaColor(color.toUInt()));
        }
    }
    // The set of visible items has changed, so the size is taken again before UpdatePos relies on
    // the bar's width and height.
    MeasureSize();
}

void TAssistToolbar::UpdatePos()
{
    QWidget* area = parentWidget();
    if (!area || !FCanvas || !FCurrentSelCom)
        return;
    if (InRunMode()) {
        hide();
        return;
    }
    // A component no longer selected alone may be gone already.
    if (FCurrentSelCom != SingleSelected()) {
        FCurrentSelCom = nullptr;
        FCanShow = false;
        hide();
        return;
    }
    // Converts the component's rectangle to canvas coordinates and then adds the canvas offset
    // within the viewport, because the bar is moved in viewport coordinates.
    const QRectF r = RoundRectF(FCurrentSelCom->LocalToAbsolute(FCurrentSelCom->LocalRect())
                                    .translated(QPointF(FCanvas->mapTo(area, QPoint(0, 0)))));
    QPointF p = RoundPointF(r.topLeft());
    const QRectF v(area->rect());
    // One corner inside the viewport is enough to count as in view. The margin of 2 pixels lets a
    // corner at -1 still count.
    const QRectF grown = v.adjusted(-2, -2, 2, 2);
    const bool inView = grown.contains(r.topLeft()) || grown.contains(r.topRight()) ||
                        grown.contains(r.bottomLeft()) || grown.contains(r.bottomRight());
    // FCanShow is left alone here, so the next call brings the bar back once the component returns
    // to view.
    if (!inView) {
        hide();
        return;
    }
    setVisible(FCanShow);
    if (!FCanShow)
        return;
    // With a bar height of 32, a component at top 50 gets the bar at 50 - 36 = 14. At top 20 there
    // is no room above: a height of 40 is under 64, so the bar goes below at 20 + 40 + 4 = 64,
    // while a height of 200 puts it inside at 24.
    const qreal hb = height();
    // Above the component when there is room, below a short one, else
    // inside its top edge.
    if (r.top() - (hb + AssistBarGap) >= v.top())
        p += QPointF(0, -AssistBarGap - hb);
    else if (r.height() < 2 * hb)
        p += QPointF(0, r.height() + AssistBarGap);
    else
        p += QPointF(0, AssistBarGap);
    // Catches a component whose top is scrolled far out. With top -50, height 200 and a bar of 32,
    // the inside position is -46, so the bar goes below the bottom edge at 154, or to 0 when 32 +
    // 150 + 4 reaches the end of the view.
    if (p.y() < 0)
        p.setY(hb + r.bottom() + AssistBarGap >= v.bottom() ? 0 : r.bottom() + AssistBarGap - v.top());
    // A component that starts left of the view gets the bar at its right end.
    if (v.left() > r.left())
        p.rx() += r.width() - width();
    move(RoundPointF(p).toPoint());
}
