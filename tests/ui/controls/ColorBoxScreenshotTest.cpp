// The open colour picker as a person sees it, in its basic form and with the
// advanced chooser and both favourite sections open. The kept images under
// tests/fixtures/colorbox were rendered by this test offscreen with the DejaVu
// fonts, looked at and approved by eye; the test guards against unnoticed
// changes of the layout and painting.
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TRectPopup.h"
#include "base/options/UVellColorsManager.h"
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
        EXPECT_LT(TestSupport::DifferingShare(shot, kept, 24), 0.01) << "compare " << review.toStdString();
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
