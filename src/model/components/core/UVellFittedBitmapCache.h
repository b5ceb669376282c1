#pragma once
// Fitted bitmaps shared between picture components that show the same
// picture the same way: a page of many equal pictures builds and keeps one
// fitted copy rather than one per component. An entry lives while a
// component holds its bitmap; entries nobody holds are dropped at the next
// build. Main thread only.
#include "model/components/core/UVellImageFitter.h"

#include <QByteArray>
#include <QHash>

class TVellFittedBitmapCache {
public:
    static TVellFittedBitmapCache& Instance();

    // The bitmap of source fitted by input: the one already built, or a new
    // one (BuildDrawingBitmap).
    TImageFitResult Get(const QImage& source, const TImageFitInput& input);
    int Count() const { return int(FEntries.size()); }
    // Drops the bitmaps no component holds (every build does it first).
    void DropUnused();

private:
    static QByteArray KeyOf(const QImage& source, const TImageFitInput& input);

    QHash<QByteArray, TImageFitResult> FEntries;
};
