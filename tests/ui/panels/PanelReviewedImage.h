#pragma once
// Comparing a rendered panel or dialog with its image in tests/data/panels/,
// which a person checked by eye: small differences of smoothing pass, a
// changed look fails until the image is looked at again and replaced. This
// run's picture is always written out, so a failing one can be reviewed.
#include "common/TestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace PropPanelTest {

inline void ExpectLooksAsReviewed(const QImage& shot, const QString& name)
{
    const QString written = TestSupport::SaveImageForReview(shot, name);
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/panels/%1.png").arg(name)));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing: " << name.toStdString()
                                    << "; this run's is " << written.toStdString();
    EXPECT_EQ(shot.size(), reviewed.size()) << name.toStdString();
    EXPECT_LT(TestSupport::DifferingShare(shot, reviewed, 24), 0.01)
        << name.toStdString() << "; this run's is " << written.toStdString();
}

} // namespace PropPanelTest
