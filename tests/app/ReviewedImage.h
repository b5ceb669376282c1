#pragma once
// Comparing a rendered window with its image in tests/data/shell/, which a
// person checked by eye: small differences of smoothing pass, a changed
// look fails until the image is looked at again and replaced.
#include "common/TestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

inline void ExpectLooksAsReviewed(const QImage& shot, const QString& name)
{
    TestSupport::SaveImageForReview(shot, name);
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/shell/%1.png").arg(name)));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing: " << name.toStdString();
    EXPECT_LT(TestSupport::DifferingShare(shot, reviewed, 24), 0.01) << name.toStdString();
}
