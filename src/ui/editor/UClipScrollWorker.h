#pragma once
// The overlay of a tall phone or tablet page that shows and sets its
// scrolling band: laid exactly over the page content with a 24-unit strip
// at its right for the two handles. The band lies between the handles' values
// (page units from the page's top); above it the page stays fixed at the top
// of the screen, below it at the bottom. While a handle is pressed the
// overlay comes to the front and paints the band, the part of it the screen
// shows at once, and the fixed parts, with what each does.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

#include <QImage>
#include <QSize>

#include <functional>

class TClipScrollControlPoint;

class TClipScrollWorker : public Fmx::TControl {
public:
    using TNotifyEvent = std::function<void(TClipScrollWorker* sender)>;
    static constexpr qreal HandleStrip = 24;
    static constexpr Fmx::TAlphaColor ClipLineColor = 0xFFFF0000;
    static constexpr Fmx::TAlphaColor ClipAreaColor = 0x60FFD600;
    static constexpr Fmx::TAlphaColor ScrollViewColor = 0x90FFD600;
    static constexpr Fmx::TAlphaColor FixedAreaColor = 0xA0000000;

    TClipScrollWorker();

    TClipScrollControlPoint* TopCtrlPoint() const { return FTopCtrlPoint; }
    TClipScrollControlPoint* BottomCtrlPoint() const { return FBottomCtrlPoint; }
    // What the overlay covers (not owned; the page content). Setting it lays
    // the overlay out with the whole page as the band.
    Fmx::TControl* SourceControl() const { return FSourceControl; }
    void SetSourceControl(Fmx::TControl* control);
    // Only scales the value labels when set.
    void SetSourceBitmap(const QImage& bitmap) { FSourceBitmap = bitmap; }

    bool Actived() const { return FActived; }
    // Becoming active brings the overlay to the front; becoming inactive
    // sends it back and reports the band (OnChange) unless told not to.
    void SetActived(bool value, bool notify = true);
    bool IsAreaVisible() const { return FIsAreaVisible; }
    void SetIsAreaVisible(bool value) { FIsAreaVisible = value; }
    bool IsShowClipAreaOnly() const { return FIsShowClipAreaOnly; }
    void SetIsShowClipAreaOnly(bool value) { FIsShowClipAreaOnly = value; }
    // The device screen's size (the project's default page size).
    QSize ProjectDefaultSize() const { return FProjectDefaultSize; }
    void SetProjectDefaultSize(const QSize& value) { FProjectDefaultSize = value; }
    QSizeF PosOffset() const { return FPosOffset; }
    void SetPosOffset(const QSizeF& value) { FPosOffset = value; }
    QSizeF SizeOffset() const { return FSizeOffset; }
    void SetSizeOffset(const QSizeF& value) { FSizeOffset = value; }

    // ---- Derived values, in the overlay's coordinates.
    // The covered rectangle.
    QRectF AvailableRect() const;
    qreal TopValue() const;
    qreal BottomValue() const;
    // The screen's height for the page's width: a page turned sideways
    // shows the screen's width.
    qreal ViewportHeight() const;
    // The band: (0, top, width - strip, bottom), top and bottom rounded.
    QRectF ClipAreaRect() const;
    // An empty rectangle makes the whole page the band.
    void SetClipAreaRect(const QRectF& value);
    // The part of the band the screen shows at once; empty when the band
    // fits the screen.
    QRectF ScrollViewRect() const;
    // Value labels show page units: this many per overlay unit.
    qreal LabelScale() const;

    void ResetLayout(bool isInitCtrlPointValue);
    // Covers the source again; with changeValue the handles take the values
    // (both 0: the whole page).
    void ChangeLayout(bool changeValue, qreal topPointValue, qreal bottomPointValue);

    // Raises "ProjectDefaultSize missed." while the screen size is unknown.
    void CheckProjectDefaultSize() const;
    // Where a handle may be placed (its top), the wanted place kept so that
    // the band stays inside the page and at least a screen high.
    qreal ClampCtrlPointTop(const TClipScrollControlPoint* point, qreal wantedTop) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnCtrlPointPressDown;
    TNotifyEvent OnCtrlPointPressUp;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    void PaintFixedArea(Fmx::TCanvas& canvas, const QRectF& area);
    void PaintCentredText(Fmx::TCanvas& canvas, const QRectF& area, const QString& text, Fmx::TAlphaColor color);
    void UpdateCtrlPointsVisible();

    TClipScrollControlPoint* FTopCtrlPoint;
    TClipScrollControlPoint* FBottomCtrlPoint;
    QImage FSourceBitmap;
    Fmx::TControl* FSourceControl = nullptr;
    Rtl::TFreeNotifier::TNotifyId FSourceNotify = 0;
    bool FActived = false;
    bool FIsAreaVisible = true;
    QSize FProjectDefaultSize;
    bool FIsShowClipAreaOnly = false;
    QSizeF FPosOffset{0, 0};
    QSizeF FSizeOffset{0, 0};
    bool FIsCtrlPointVisible = true;
};
