#pragma once
// A bitmap shown in the control's bounds in one of the wrap modes.
#include "platform/fmx/TControl.h"

#include <QImage>

namespace Fmx {

enum class TImageWrapMode {
    Original, // natural size at the top-left, cut at the bounds
    Fit,      // as large as fits, keeping the proportions, centred
    Stretch,  // filling the bounds
    Tile,     // repeated at natural size from the top-left
    Center,   // natural size, centred, cut at the bounds
    Place     // natural size centred when it fits, else as Fit
};

class TImage : public TControl {
public:
    TImage() = default;

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);
    TImageWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TImageWrapMode value);

    // Where the whole bitmap lands in local coordinates (Tile: the first tile).
    QRectF ImageRect() const;

protected:
    void Paint(TCanvas& canvas) override;

private:
    QImage FBitmap;
    TImageWrapMode FWrapMode = TImageWrapMode::Fit;
};

} // namespace Fmx
