#pragma once
// Page transitions: the player that moves two controls against each other,
// and the picker of the page-link panel whose items preview their transition
// when the mouse rests on them. Nothing here waits: the end of a transition is
// told through a callback, which never comes once the control it animates is
// gone.
#include "base/utils/UGlobalTypes.h"
#include "platform/fmx/TControl.h"
#include "platform/fmx/TRectangle.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class TAniUtil {
public:
    using TFinished = std::function<void()>;

    // Plays the transition from current to target. onFinished runs once,
    // when the last animation has ended; at once for the types that do not
    // move.
    static void Play(TVellLinkAnimateType aniType, Fmx::TControl& current, Fmx::TControl& target, int durationMs,
                     TFinished onFinished = {});
    // The duration Play gives the type for a pair of that size: vertical
    // moves take longer on a tall page, a fade longer on a large one.
    static int EffectiveDurationMs(TVellLinkAnimateType aniType, const QSizeF& currentSize, int durationMs);

    // Animates one property of the control ("Position.X", "Position.Y",
    // "Opacity") from where it is now to stop. A running animation of the
    // same property of the same control is stopped first. The animation is a
    // child of the control: it dies with it, and frees itself when done.
    static void AnimateProperty(Fmx::TControl& control, const QString& propertyName, int durationMs, double stop,
                                TFinished onFinished = {});
    // Stops every animation of the control where its value is; none of
    // them tells its end.
    static void StopAnimations(Fmx::TControl& control);
};

class TAniSelector;

// One transition of the picker. Hovering plays the transition between two
// small rectangles inside it; a press selects it.
class TAniSelectorItem : public Fmx::TRectangle {
public:
    static constexpr Fmx::TAlphaColor FillColor = 0xFF41C7D6;
    static constexpr Fmx::TAlphaColor TargetColor = 0xFFFACF4E;
    static constexpr Fmx::TAlphaColor SelectedColor = 0xFF1E828C;

    TAniSelectorItem(TAniSelector& selector, TVellLinkAnimateType aniType);

    TVellLinkAnimateType AniType() const { return FAniType; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    Fmx::TRectangle* CurrentRect() const { return FCurrent; }
    Fmx::TRectangle* TargetRect() const { return FTarget; }

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void AfterPaint(Fmx::TCanvas& canvas) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

private:
    void ApplyColors();

    Fmx::TRectangle* FCurrent = nullptr;
    Fmx::TRectangle* FTarget = nullptr;
    bool FSelected = false;
    TAniSelector& FSelector;
    TVellLinkAnimateType FAniType;
    QImage FImg;
};

// The picker: one item for each offered transition, flowing left to right
// with a gap of 10.
class TAniSelector : public Fmx::TControl {
public:
    using TAniSelectedChangeEvent = std::function<void(TAniSelector* sender, TAniSelectorItem* item)>;
    static constexpr int Gap = 10;
    static constexpr int ItemSide = 20;

    TAniSelector();

    TVellLinkAnimateType AniType() const { return FAniType; }
    // Selects the type's item when there is one; else the selection stays.
    void SetAniType(TVellLinkAnimateType value);
    TVellLinkAnimateTypes Data() const { return FData; }
    // Rebuilds the items; nothing is selected afterwards.
    void SetData(TVellLinkAnimateTypes value);
    const std::vector<TAniSelectorItem*>& Items() const { return FItems; }
    TAniSelectorItem* SelItem() const { return FSelItem; }
    // The height the items need at the current width.
    qreal NeededHeight() const;

    TAniSelectedChangeEvent OnItemSelectedChange;

    // The order of the items, and each one's picture (drawn here, 20 x 20).
    static const std::vector<TVellLinkAnimateType>& ItemOrder();
    static QImage Picture(TVellLinkAnimateType aniType, const QColor& color = Qt::white);

protected:
    void Resize() override;

private:
    friend class TAniSelectorItem;
    void ItemSelected(TAniSelectorItem* item);
    void PlaceItems();

    TVellLinkAnimateType FAniType = TVellLinkAnimateType::AmNone;
    std::vector<TAniSelectorItem*> FItems;
    TVellLinkAnimateTypes FData;
    TAniSelectorItem* FSelItem = nullptr;
};
