/*
 * Moves or fades one control over another, and shows small items that preview and select such
 * transitions. Play sets the start positions and leaves the movement to AnimateProperty, which
 * adds a TPropertyAni child to the moved control; the child writes the values and releases itself
 * at the end. A new animation drops a live one of the same control and property, so the two never
 * compete. In the picker a press goes through SetSelected to ItemSelected, which deselects the
 * other items before it calls OnItemSelectedChange.
 */
#include "model/interactions/UAnimate.h"

#include "platform/fmx/TAnimation.h"
#include "platform/fmx/TCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using A = TVellLinkAnimateType;

// An animation of one property of its parent control. It lives as an
// invisible child, so that it dies with the control and its frames stop.
class TPropertyAni : public Fmx::TControl {
public:
    TPropertyAni(const QString& propertyName, TAniUtil::TFinished onFinished)
        : FName(propertyName), FOnFinished(std::move(onFinished))
    {
        SetVisible(false);
        SetHitTest(false);
    }
    const QString& PropertyName() const { return FName; }

    // Needs the parent control, so it may be called only after the object has been added to it.
    // The start value is read through the getter, so an animation that replaces another goes on
    // from where that one stopped.
    void Start(int durationMs, double stop)
    {
        Fmx::TControl* control = Parent();
        FAni.Setter = [this, control](double value) { Write(*control, value); };
        FAni.Getter = [this, control] { return Read(*control); };
        FAni.SetStartFromCurrent(true);
        FAni.SetStopValue(stop);
        // The animation counts in seconds: 500 ms become 0.5.
        FAni.SetDuration(durationMs / 1000.0);
        FAni.OnFinish = [this](Fmx::TAnimation*) { Finished(); };
        FAni.Start();
    }
    // Replaced by a newer animation of the same property: stops where the
    // value is and tells no end, since this one never reached it.
    void Drop()
    {
        // Both callbacks are cleared before the stop, so that stopping cannot be reported as an
        // end.
        FOnFinished = nullptr;
        FAni.OnFinish = nullptr;
        FAni.StopAtCurrent();
        Release();
    }

private:
    void Finished()
    {
        // The callback is moved out first because the object is given up before it is called.
        // Releasing first also matters when the callback animates the same property again:
        // AnimateProperty then passes over this finished object.
        TAniUtil::TFinished done = std::move(FOnFinished);
        FOnFinished = nullptr;
        Release();
        if (done)
            done();
    }
    double Read(const Fmx::TControl& control) const
    {
        if (FName.compare(QLatin1String("Position.X"), Qt::CaseInsensitive) == 0)
            return control.Position().x();
        if (FName.compare(QLatin1String("Position.Y"), Qt::CaseInsensitive) == 0)
            return control.Position().y();
        // Any name other than the two positions means the opacity, here and in Write alike.
        return control.Opacity();
    }
    void Write(Fmx::TControl& control, double value) const
    {
        // Writes one coordinate and keeps the other as it is now, so that an X and a Y animation
        // can run on one control together.
        if (FName.compare(QLatin1String("Position.X"), Qt::CaseInsensitive) == 0)
            control.SetPosition(QPointF(value, control.Position().y()));
        else if (FName.compare(QLatin1String("Position.Y"), Qt::CaseInsensitive) == 0)
            control.SetPosition(QPointF(control.Position().x(), value));
        else
            control.SetOpacity(value);
    }

    QString FName;
    TAniUtil::TFinished FOnFinished;
    Fmx::TFloatAnimation FAni;
};

bool IsHorizontal(A type)
{
    return type == A::AmPushLeft || type == A::AmPushRight || type == A::AmSlideLeft || type == A::AmSlideRight;
}

bool IsVertical(A type)
{
    return type == A::AmPushUp || type == A::AmPushDown || type == A::AmSlideUp || type == A::AmSlideDown;
}

bool IsPush(A type)
{
    return type == A::AmPushLeft || type == A::AmPushRight || type == A::AmPushUp || type == A::AmPushDown;
}

// Calls done after count calls of the returned function.
TAniUtil::TFinished CountDown(int count, TAniUtil::TFinished done)
{
    // The counter is shared because the function is copied into several animations, and all the
    // copies must count down the same number. If one of them is dropped, the count never reaches
    // zero and done is not called.
    auto left = std::make_shared<int>(count);
    return [left, done = std::move(done)] {
        if (--*left == 0 && done)
            done();
    };
}

} // namespace

int TAniUtil::EffectiveDurationMs(TVellLinkAnimateType aniType, const QSizeF& currentSize, int durationMs)
{
    // A square counts as tall: a vertical move of 300 ms takes 450 ms on 400 x 400 but 300 ms on
    // 401 x 400.
    const bool landscape = currentSize.height() < currentSize.width();
    if (IsVertical(aniType))
        return landscape ? durationMs : durationMs * 3 / 2;
    if (aniType == A::AmFade) {
        const double area = currentSize.width() * currentSize.height();
        // A fade of 200 ms takes 400 ms on 600 x 500 (area 300000) and 300 ms on 200 x 100 (area
        // 20000). At exactly 100 x 100 it stays at 200 ms, since the limits themselves are not
        // included.
        if (area > 250000)
            return durationMs * 2;
        if (area > 10000)
            return durationMs * 3 / 2;
    }
    return durationMs;
}

void TAniUtil::AnimateProperty(Fmx::TControl& control, const QString& propertyName, int durationMs, double stop,
                               TFinished onFinished)
{
    // A released animation can still be among the children, so it is passed over rather than
    // dropped a second time.
    for (Fmx::TControl* child : control.Children())
        if (auto* running = dynamic_cast<TPropertyAni*>(child);
            running && !running->Released() && running->PropertyName().compare(propertyName, Qt::CaseInsensitive) == 0)
            running->Drop();
    auto& ani = control.Add<TPropertyAni>(propertyName, std::move(onFinished));
    ani.Start(durationMs, stop);
}

void TAniUtil::StopAnimations(Fmx::TControl& control)
{
    for (Fmx::TControl* child : control.Children())
        if (auto* running = dynamic_cast<TPropertyAni*>(child); running && !running->Released())
            running->Drop();
}

void TAniUtil::Play(TVellLinkAnimateType aniType, Fmx::TControl& current, Fmx::TControl& target, int durationMs,
                    TFinished onFinished)
{
    const qreal W = current.Width(), H = current.Height();
    const qreal w = target.Width(), h = target.Height();
    const int ms = EffectiveDurationMs(aniType, current.Size(), durationMs);
    current.SetPosition(QPointF(0, 0));
    const QString x = QStringLiteral("Position.X"), y = QStringLiteral("Position.Y");
    // The target starts just outside the current control. Coming from the right or from below it
    // is offset by the current control's size, coming from the left or from above by its own: a
    // target 300 wide starts at -300, with its right edge at 0.
    QPointF from(0, 0);
    switch (aniType) {
    case A::AmPushLeft: case A::AmSlideLeft: from = QPointF(W, 0); break;
    case A::AmPushRight: case A::AmSlideRight: from = QPointF(-w, 0); break;
    case A::AmPushUp: case A::AmSlideUp: from = QPointF(0, H); break;
    case A::AmPushDown: case A::AmSlideDown: from = QPointF(0, -h); break;
    default: break;
    }
    target.SetPosition(from);
    target.BringToFront();
    // These types leave the target at (0, 0) in front of the current control, and the callback
    // runs before Play returns.
    if (aniType == A::AmNone || aniType == A::AmIris) {
        if (onFinished)
            onFinished();
        return;
    }
    // The target already lies over the current control, so only its opacity changes; the current
    // control stays as it is beneath it.
    if (aniType == A::AmFade) {
        target.SetOpacity(0);
        AnimateProperty(target, QStringLiteral("Opacity"), ms, 1, std::move(onFinished));
        return;
    }
    // Only pushes and slides get this far, so whatever is not horizontal is vertical.
    const QString& property = IsHorizontal(aniType) ? x : y;
    if (!IsPush(aniType)) {
        AnimateProperty(target, property, ms, 0, std::move(onFinished));
        return;
    }
    // A push moves both controls, and its end is told only when both have arrived. With a current
    // control 400 wide, a push to the left takes the target from 400 to 0 and the current one from
    // 0 to -400 in the same time.
    TFinished both = CountDown(2, std::move(onFinished));
    AnimateProperty(target, property, ms, 0, both);
    double away = 0;
    switch (aniType) {
    case A::AmPushLeft: away = -W; break;
    case A::AmPushRight: away = W; break;
    case A::AmPushUp: away = -H; break;
    default: away = H; break;
    }
    AnimateProperty(current, property, ms, away, both);
}

// ---------------------------------------------------------------- picker

TAniSelectorItem::TAniSelectorItem(TAniSelector& selector, TVellLinkAnimateType aniType)
    : FSelector(selector), FAniType(aniType), FImg(TAniSelector::Picture(aniType))
{
    SetSize(QSizeF(TAniSelector::ItemSide, TAniSelector::ItemSide));
    SetClipChildren(true);
    Stroke().SetKind(Fmx::TBrushKind::None);
    auto makeRect = [this] {
        auto& rect = Add<Fmx::TRectangle>();
        rect.SetSize(Size());
        rect.Stroke().SetKind(Fmx::TBrushKind::None);
        rect.SetHitTest(false);
        rect.SetVisible(false);
        return &rect;
    };
    FCurrent = makeRect();
    FTarget = makeRect();
    // The target rectangle waits just past the right edge, where the clipping of the item hides
    // it.
    FTarget->SetPosition(QPointF(Width(), 0));
    ApplyColors();
}

// The early return ends the chain that a selection starts: ItemSelected calls this method with
// false on the other items. Only a selection is reported to the picker; a deselection just changes
// the colours.
void TAniSelectorItem::SetSelected(bool value)
{
    if (FSelected == value)
        return;
    FSelected = value;
    ApplyColors();
    if (value)
        FSelector.ItemSelected(this);
}

void TAniSelectorItem::ApplyColors()
{
    // When selected, the item and both rectangles share one colour, so the preview of a selected
    // item does not show.
    Fill().SetColor(FSelected ? SelectedColor : FillColor);
    FCurrent->Fill().SetColor(FSelected ? SelectedColor : FillColor);
    FTarget->Fill().SetColor(FSelected ? SelectedColor : TargetColor);
    Repaint();
}

void TAniSelectorItem::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TRectangle::MouseDown(button, shift, x, y);
    // A press only selects; pressing the selected item again changes nothing and raises no event.
    SetSelected(true);
}

// The picture stays on top while the two rectangles play under it.
void TAniSelectorItem::AfterPaint(Fmx::TCanvas& canvas)
{
    // Centres the picture: 14 pixels in an item of 20 leave 3 on each side.
    const QRectF place((Width() - FImg.width()) / 2, (Height() - FImg.height()) / 2, FImg.width(), FImg.height());
    canvas.DrawBitmap(FImg, FImg.rect(), place, float(AbsoluteOpacity()), false);
}

void TAniSelectorItem::DoMouseEnter()
{
    Fmx::TRectangle::DoMouseEnter();
    FCurrent->SetVisible(true);
    FTarget->SetVisible(true);
    // The rectangles are 20 x 20, which counts as tall, so vertical previews take 750 ms and the
    // others 500.
    TAniUtil::Play(FAniType, *FCurrent, *FTarget, 500);
}

void TAniSelectorItem::DoMouseLeave()
{
    Fmx::TRectangle::DoMouseLeave();
    FCurrent->SetVisible(false);
    FTarget->SetVisible(false);
    FCurrent->SetPosition(QPointF(0, 0));
    FTarget->SetPosition(QPointF(Width(), 0));
    FTarget->SetOpacity(1);
}

TAniSelector::TAniSelector()
{
    SetHitTest(false);
}

const std::vector<TVellLinkAnimateType>& TAniSelector::ItemOrder()
{
    // This list also decides what can be offered: a type in the data that is missing here, such as
    // AmIris, gets no item.
    static const std::vector<A> order = {A::AmPushLeft,  A::AmPushRight, A::AmPushUp,  A::AmPushDown, A::AmSlideLeft,
                                         A::AmSlideRight, A::AmSlideUp,  A::AmSlideDown, A::AmFade,   A::AmNone};
    return order;
}

void TAniSelector::SetData(TVellLinkAnimateTypes value)
{
    FData = value;
    // The selected item is about to be removed, so the pointer is cleared first. FAniType keeps
    // its value, and AniType still gives the former type until another is set.
    FSelItem = nullptr;
    for (TAniSelectorItem* item : FItems)
        RemoveObject(item);
    FItems.clear();
    for (A type : ItemOrder())
        if (value.Contains(type))
            FItems.push_back(&Add<TAniSelectorItem>(*this, type));
    PlaceItems();
}

void TAniSelector::SetAniType(TVellLinkAnimateType value)
{
    // The type is kept even when no item matches it. A matching item that was not yet selected
    // goes through ItemSelected, so setting the type from code raises the change event as a press
    // does.
    FAniType = value;
    for (TAniSelectorItem* item : FItems)
        if (item->AniType() == value)
            item->SetSelected(true);
}

void TAniSelector::ItemSelected(TAniSelectorItem* item)
{
    FSelItem = item;
    FAniType = item->AniType();
    // The new item and type are stored before the others are deselected, and the event comes last,
    // so its handler finds exactly one selected item.
    for (TAniSelectorItem* other : FItems)
        if (other != item)
            other->SetSelected(false);
    if (OnItemSelectedChange)
        OnItemSelectedChange(this, item);
}

void TAniSelector::Resize()
{
    Fmx::TControl::Resize();
    PlaceItems();
}

void TAniSelector::PlaceItems()
{
    qreal x = 0, y = 0;
    for (TAniSelectorItem* item : FItems) {
        // The test of x keeps at least one item in each row, however narrow the picker is. At a
        // width of 80 the items stand at 0, 30 and 60; the fourth would end at 110 and goes to the
        // next row at y = 30.
        if (x > 0 && x + ItemSide > Width()) {
            x = 0;
            y += ItemSide + Gap;
        }
        item->SetPosition(QPointF(x, y));
        x += ItemSide + Gap;
    }
}

qreal TAniSelector::NeededHeight() const
{
    if (FItems.empty())
        return 0;
    // The last item is always in the lowest row. Ten items at a width of 80 fill four rows, the
    // last at y = 90, and need 110.
    return FItems.back()->Position().y() + ItemSide;
}

// Our own small drawings: two page outlines and the direction of the move.
QImage TAniSelector::Picture(TVellLinkAnimateType aniType, const QColor& color)
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    auto arrow = [&p](QPointF from, QPointF to) {
        p.drawLine(from, to);
        // The unit vector of the arrow; the lower bound of 1 avoids a division by zero for an
        // arrow without length. For an arrow to the right ending at (12, 7) the two strokes of the
        // head go back to (8.5, 10) and (8.5, 4).
        const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
        const QPointF n(-d.y(), d.x());
        p.drawLine(to, to - d * 3.5 + n * 3);
        p.drawLine(to, to - d * 3.5 - n * 3);
    };
    const QPointF c(7, 7);
    QPointF dir;
    switch (aniType) {
    case A::AmPushLeft: case A::AmSlideLeft: dir = QPointF(-1, 0); break;
    case A::AmPushRight: case A::AmSlideRight: dir = QPointF(1, 0); break;
    case A::AmPushUp: case A::AmSlideUp: dir = QPointF(0, -1); break;
    case A::AmPushDown: case A::AmSlideDown: dir = QPointF(0, 1); break;
    default: break;
    }
    if (IsPush(aniType)) {
        arrow(c - dir * 5, c + dir * 5);
        // A bar across the tail sets a push apart from a slide. Swapping x and y turns the
        // direction sideways: for a push to the right the bar runs from (1, 12) to (1, 2).
        p.drawLine(c - dir * 6 + QPointF(dir.y(), dir.x()) * 5, c - dir * 6 - QPointF(dir.y(), dir.x()) * 5);
    } else if (IsHorizontal(aniType) || IsVertical(aniType)) {
        arrow(c - dir * 5, c + dir * 5);
    } else if (aniType == A::AmFade) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            QColor step = color;
            // Four adjoining bars rise from a quarter of full opacity to full opacity, whatever
            // alpha the given colour has.
            step.setAlphaF(0.25 * (i + 1));
            p.setBrush(step);
            p.drawRect(QRectF(1 + i * 3, 2, 3, 10));
        }
    } else {
        p.drawEllipse(QRectF(2, 2, 10, 10));
        p.drawLine(QPointF(4, 10), QPointF(10, 4));
    }
    return image;
}
