#pragma once
// Comparing a rendered window with its image in tests/data/shell/, which a
// person checked by eye: small differences of smoothing pass, a changed
// look fails until the image is looked at again and replaced.
#include "common/TestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

// The share of pixels whose colour differs by more than tolerance in a channel.
inline double ShareOfChangedPixels(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 changed = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++changed;
        }
    }
    return double(changed) / (qint64(x.width()) * x.height());
}

inline void ExpectLooksAsReviewed(const QImage& shot, const QString& name)
{
    TestSupport::SaveImageForReview(shot, name);
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/shell/%1.png").arg(name)));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing: " << name.toStdString();
    EXPECT_LT(ShareOfChangedPixels(shot, reviewed, 24), 0.01) << name.toStdString();
}
