// The open colour picker as a person sees it, in its basic form and with the
// advanced chooser and both favourite sections open. The kept images under
// tests/fixtures/colorbox were rendered by this test offscreen with the DejaVu
// fonts, looked at and approved by eye; the test guards against unnoticed
// changes of the layout and painting.
#include "Libs/QxComs/TQxComboColorBox.h"
#include "Libs/QxComs/TRectPopup.h"
#include "PCommon/Consts/UVellColorsManager.h"
#include "QxComsTestSupport.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>

namespace {

std::unique_ptr<TColorValue> Value(Fmx::TAlphaColor color)
{
    auto value = std::make_unique<TColorValue>();
    value->Color = color;
    return value;
}

// The share of pixels whose channels differ by more than a little.
double DifferingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24)
                ++differing;
        }
    return double(differing) / double(x.width() * x.height());
}

struct ColorBoxScreenshot : testing::Test {
    QWidget host;
    TColorValueList recent, projectFavorites, globalFavorites;
    TQxComboColorBox* box = nullptr;

    void SetUp() override
    {
        QxComsTest::LoadEnglishTexts();
        host.resize(400, 700);
        host.setAutoFillBackground(true);
        box = new TQxComboColorBox(&host);
        box->move(10, 10);
        box->SetShowPicker(true);
        box->SetShowRecentColors(true);
        box->SetShowFavoriteColors(true);
        for (Fmx::TAlphaColor color : {0xFFFF0000, 0xFF00A0E0, 0x80336699, 0xFFFFCC00})
            recent.push_back(Value(color));
        for (Fmx::TAlphaColor color : {0xFF41C7D6, 0xFFFF461F})
            projectFavorites.push_back(Value(color));
        for (int i = 0; i < 13; ++i)
            globalFavorites.push_back(Value(0xFF000000 | Fmx::TAlphaColor(i * 0x131517)));
        box->SetRecentColorList(&recent);
        box->SetProjectFavorites(&projectFavorites);
        box->SetGlobalFavorites(&globalFavorites);
        box->SetColor(0xFF00A0E0);
        host.show();
    }

    void TearDown() override { FreeColorsManager(); }

    void Check(const char* name)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        const QImage shot = box->DropDown()->grab().toImage();
        const QString review = TestSupport::SaveImageForReview(shot, QString::fromLatin1(name));
        const QImage kept(TestSupport::FixturePath(QStringLiteral("colorbox/%1.png").arg(QString::fromLatin1(name))));
        ASSERT_FALSE(kept.isNull()) << "no kept image; look at " << review.toStdString();
        EXPECT_LT(DifferingShare(shot, kept), 0.01) << "compare " << review.toStdString();
    }
};

TEST_F(ColorBoxScreenshot, Basic)
{
    Check("colorbox_basic");
}

TEST_F(ColorBoxScreenshot, AdvancedWithFavourites)
{
    box->SetExpandModes({TQxColorBoxExpandMode::emAdvance, TQxColorBoxExpandMode::emFavorite,
                         TQxColorBoxExpandMode::emGlobalFavorite});
    Check("colorbox_advanced");
}

} // namespace
