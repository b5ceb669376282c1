#pragma once
// A vector outline filled and stroked in the control's bounds.
#include "platform/fmx/TPathData.h"
#include "platform/fmx/TShape.h"

namespace Fmx {

enum class TPathWrapMode {
    Original, // the outline's own coordinates
    Fit,      // scaled evenly to fit the shape rectangle, centred
    Stretch   // stretched over the shape rectangle
};

class TPath : public TShape {
public:
    TPath();

    // Changing the outline through this reference repaints the control.
    TPathData& Data() { return FData; }
    const TPathData& Data() const { return FData; }
    void SetData(const TPathData& value) { FData = value; }
    // Reads path-data text; false (and an empty outline) when it is invalid.
    bool SetDataText(const QString& value) { return FData.SetData(value); }
    TPathWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TPathWrapMode value);

    // The outline as painted, in local coordinates.
    QPainterPath DisplayedPath() const;

protected:
    void Paint(TCanvas& canvas) override;
    bool PointInObjectLocal(qreal x, qreal y) const override;

private:
    TPathData FData;
    TPathWrapMode FWrapMode = TPathWrapMode::Stretch;
};

} // namespace Fmx
