#pragma once
// The larger picture of a trash page, shown beside the recycle bin while the
// pointer rests on the page.
#include "ui/panels/UThumbPopup.h"

#include <QImage>

class TTrashZoomer : public TThumbPopup {
public:
    static constexpr int Side = 160;

    explicit TTrashZoomer(QWidget* parent);

    const QImage& Bitmap() const { return FBitmap; }
    // Shows a copy of the picture, stretched over the pop-up.
    void SetBitmap(const QImage& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FBitmap;
};
