// A picture on a page travels with the project: saved, it becomes an entry
// of the archive under its content key; opened elsewhere, it comes back as a
// file the image component shows.
#include "GroupTestWorker.h"
#include "KindProjectRoundTrip.h"

#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellImageCache.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/DocumentTestSupport.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class ImageProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    }
    void TearDown() override { TProjectManagerFactory::FreeCurrentFactory(); }
};

// A picture kept as the editor keeps one: named by its content in the
// document's picture folder.
QString KeepPicture(QColor colour)
{
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString key =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()) + ".png";
    const QString path = TVellDocument::ImageCachePath(key);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString UrlOf(TVellPage* page)
{
    return QString::fromUtf8(page->AbstractPageDocument()->ControlsData().select_node("//URL").node().text().get());
}

} // namespace

TEST_F(ImageProjectTest, APictureIsSavedIntoTheProjectAndShownAgainAfterOpening)
{
    const QString path = KeepPicture(QColor(20, 160, 90));
    TVellDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Gallery"));
    SetContent(page, QStringLiteral("<control controlID=\"IM1\" controlTypeID=\"Image\" x=\"10\" y=\"10\" w=\"60\" "
                                    "h=\"40\" zOrder=\"0\"><URL>%1</URL><fitMode>fmFit</fitMode></control>")
                             .arg(path));
    const QByteArray archive = KindRoundTrip::SaveProject(doc);

    // Opened where the picture folder does not hold the file yet.
    ASSERT_TRUE(QFile::remove(path));
    std::unique_ptr<TVellDocument> reopened = KindRoundTrip::OpenProject(archive, QStringLiteral("Gallery"));
    TVellPage* again = reopened->FindPageByID(page->ID());
    ASSERT_TRUE(again);
    EXPECT_EQ(path, UrlOf(again));
    ASSERT_TRUE(QFile::exists(path));

    KindTest::TKindPage kinds;
    auto* image = kinds.New<TVellImage>("Image");
    image->SetURL(UrlOf(again));
    ASSERT_TRUE(image->IsLoadImage());
    EXPECT_EQ(QColor(20, 160, 90), image->SourceBitmap()->pixelColor(5, 5));
}

TEST_F(ImageProjectTest, TheSeedProjectWithAPictureOpens)
{
    QFile seed(TestSupport::FixturePath("../fuzz/regressions/project/seed-current.vd"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    std::unique_ptr<TVellDocument> doc = KindRoundTrip::OpenProject(seed.readAll(), QStringLiteral("Fixture"));
    TVellPage* page = doc->FindPageByID(QStringLiteral("11111111-1111-1111-1111-111111111111"));
    ASSERT_TRUE(page);
    const QString url = UrlOf(page);
    EXPECT_TRUE(QFile::exists(url)) << url.toStdString();
    // Its picture decodes, and a page of it draws and writes back as stored.
    TVellCachedPicture* picture = TVellImageCache::Instance().GetPicture(url);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->Full());
    TVellImageCache::Instance().Release(picture);
    const QString controls = GroupTest::TFakeGroupWorker::Text(page->AbstractPageDocument()->ControlsData());
    EXPECT_EQ(controls, KindRoundTrip::DrawAndWriteBack(controls));
}
