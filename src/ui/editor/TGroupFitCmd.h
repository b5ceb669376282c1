#pragma once
// A group the user leaves after editing takes the rectangle around its
// children again: a child moved past the group's edge would otherwise lie
// outside the box that takes clicks and frames the selection. The children
// keep their places on the page. The step holds the group's and the
// children's places on both sides, so that taking it back puts the group's
// old box back around the children as the user left them. A repeater's
// cell keeps its box: its content goes back to the cell's corner and the
// repeater moves instead, in every attached cell.
#include "model/components/core/UVellComponent.h"
#include "model/history/TCommandBase.h"

#include <QList>
#include <QRectF>

#include <memory>

class TVellGroup;
class TVellRepeaterItem;

class TGroupFitCmd : public TCommandBase {
public:
    // Fits the group to its children; null when it fits already, lays its
    // children out by itself, has none or is turned.
    static std::unique_ptr<TGroupFitCmd> Fit(TVellGroup& group);
    // The cell's content to the cell's corner; null when it lies there.
    static std::unique_ptr<TGroupFitCmd> FitCell(TVellRepeaterItem& cell);

    int Count() const override { return int(FPlaces.size()); }
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }

private:
    struct TPlace {
        QString Key;
        QRectF Before;
        QRectF After;
        TRectRatios RatiosBefore;
        TRectRatios RatiosAfter;
    };
    static TPlace PlaceOf(const TVellComponent& com);
    static void TakeAfter(TPlace& place, const TVellComponent& com);
    void Apply(bool before);

    // The group first, then its children.
    QList<TPlace> FPlaces;
};
