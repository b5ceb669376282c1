// The picture component: its element, the shared picture it holds and hands
// back once, a picture file that has gone missing, quarter turns, drawing at
// two zooms, its quick actions and loading a picture through the picker.
#include "KindTestSupport.h"

#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellImageFitter.h"
#include "model/components/core/UVellImagePickerIntf.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace KindTest;

namespace {

// 300 x 100: red, green and blue bands of 100 px from the left.
QString WriteBands(const QTemporaryDir& dir, const QString& name)
{
    QImage image(300, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    painter.fillRect(100, 0, 100, 100, Qt::green);
    painter.fillRect(200, 0, 100, 100, Qt::blue);
    painter.end();
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// A photo as users place them: smooth light and colour with the hard edges of
// a few shapes and fine stripes.
QString WritePhoto(const QTemporaryDir& dir, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(40 + 180 * x / size.width(), 60 + 150 * y / size.height(),
                                      120 + int(60 * std::sin((x + y) / 40.0))));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 240, 200));
    painter.drawEllipse(QRectF(size.width() * 0.1, size.height() * 0.15, size.width() * 0.3, size.height() * 0.4));
    painter.setBrush(QColor(30, 50, 40));
    painter.drawRect(QRectF(size.width() * 0.55, size.height() * 0.5, size.width() * 0.35, size.height() * 0.4));
    for (int i = 0; i < 6; ++i) // stripes 8 px wide, so a decode blown up shows
        painter.fillRect(QRectF(size.width() * 0.6 + i * 16, size.height() * 0.1, 8, size.height() * 0.3),
                         QColor(200, 30, 30));
    painter.end();
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    image.save(path, "PNG");
    return path;
}

// The mean and the largest difference of any channel over the two bitmaps.
struct TPictureDifference {
    double Mean = 0;
    int Max = 0;
    // The share of pixels off by more than 24 in a channel.
    double Off = 0;
};

TPictureDifference PictureDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    TPictureDifference d;
    qint64 sum = 0, off = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            int most = 0;
            for (const int c : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))}) {
                sum += c;
                most = std::max(most, c);
            }
            d.Max = std::max(d.Max, most);
            off += most > 24;
        }
    const double pixels = double(x.width()) * x.height();
    d.Mean = double(sum) / (4.0 * pixels);
    d.Off = double(off) / pixels;
    return d;
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

// The missing-picture mark sits in the top-left corner.
int ReddishPixelsInCorner(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 150 && c.blue() < 150;
        }
    return count;
}

class TScriptedPicker : public IVellImagePicker {
public:
    TScriptedPicker() { SetVellImagePicker(this); }
    ~TScriptedPicker() override { SetVellImagePicker(nullptr); }
    bool PickImage(const TImagePickRequest& request, TPickedImage& picked) override
    {
        Requests << request;
        if (Answer.FileName.isEmpty())
            return false;
        picked = Answer;
        return true;
    }
    void LoadImageAsEdit(TVellComponent& com) override { dynamic_cast<TVellImage&>(com).LoadImage(); }
    TPickedImage Answer;
    QList<TImagePickRequest> Requests;
};

} // namespace

TEST(ImageKind, WritesOnlyWhatDiffersAndReadsItBack)
{
    TKindPage page;
    QTemporaryDir dir;
    auto* image = page.New<TVellImage>("Image");
    ASSERT_TRUE(image);
    EXPECT_EQ(QSizeF(150, 150), QSizeF(image->Width(), image->Height()));
    // A new picture has no frame, as the kind's default says.
    EXPECT_FALSE(image->BorderVisible());
    const QStringList own{"rotationAngle", "clipShapeType", "radius",  "radiusIsPercent", "URL",
                          "flipHorizontal", "flipVertical", "fitMode", "showText",        "borderVisible"};
    for (const QString& name : ChildNames(image->XmlNode()))
        EXPECT_FALSE(own.contains(name)) << name.toStdString();

    image->SetURL(WriteBands(dir, "bands.png"));
    image->SetFitMode(TImageFitMode::fmFill);
    image->SetClipShape(TShapeType::SbEllipse);
    image->SetRadiusIsPercent(true);
    image->SetFlipHorizontal(true);
    image->SetFlipVertical(true);
    image->SetShowText(false);
    image->SetRotationAngle(TRotationAngle::TdOneHundredEighty);
    const pugi::xml_node node = image->XmlNode();
    EXPECT_EQ("fmFill", Child(node, "fitMode"));
    EXPECT_EQ("SbEllipse", Child(node, "clipShapeType"));
    EXPECT_EQ("TdOneHundredEighty", Child(node, "rotationAngle"));
    EXPECT_EQ(image->URL(), Child(node, "URL"));
    auto* copy = dynamic_cast<TVellImage*>(ExpectSameElementAfterReadBack(page, *image));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsLoadImage());
    EXPECT_EQ(image->SourceBitmap(), copy->SourceBitmap());
}

TEST(ImageKind, AMissingPictureKeepsItsReferenceAndShowsTheMark)
{
    TKindPage page;
    auto* image = page.New<TVellImage>("Image");
    const QString gone = QStringLiteral("/nonexistent/folder/picture.png");
    image->SetURL(gone);
    EXPECT_EQ(gone, image->URL());
    EXPECT_FALSE(image->IsLoadImage());
    EXPECT_TRUE(image->IsPictureMissing());
    EXPECT_EQ(gone, Child(image->XmlNode(), "URL"));
    EXPECT_GT(ReddishPixelsInCorner(Draw(*image, 1)), 20);
    image->SetURL(QString());
    EXPECT_FALSE(image->IsPictureMissing());
    EXPECT_EQ(0, ReddishPixelsInCorner(Draw(*image, 1)));
}

TEST(ImageKind, BorderVisibleIsReadAsStored)
{
    TKindPage page;
    auto* image = page.New<TVellImage>("Image");
    image->SetBorderVisible(true);
    TVellComponent* copy = page.ReadBack(*image);
    EXPECT_TRUE(copy->BorderVisible());
}

TEST(ImageKind, IdenticalPicturesAreSharedAndEachComponentReleasesItsOnce)
{
    QTemporaryDir dir;
    const QString a = WriteBands(dir, "a.png"), b = WriteBands(dir, "b.png");
    TKindPage page;
    auto* first = page.New<TVellImage>("Image");
    // The second stays outside the page so that the test decides when it is freed.
    std::unique_ptr<TVellComponent> owned = ComFactory().CreateComponent("Image", page.Root.get(), &page.Layer, -1);
    auto* second = dynamic_cast<TVellImage*>(owned.get());
    ASSERT_TRUE(second);
    first->SetURL(a);
    second->SetURL(b);
    ASSERT_TRUE(first->SourceBitmap());
    EXPECT_EQ(first->SourceBitmap(), second->SourceBitmap());
    TVellImageCache& cache = TVellImageCache::Instance();
    const int shared = cache.Count();
    // Removed from the page first, freed later: one release in all, so the
    // first image's reference keeps the picture until it lets go too.
    second->DelayReleaseNotify();
    owned.reset();
    EXPECT_EQ(shared, cache.Count());
    first->SetURL(QString());
    EXPECT_EQ(shared - 1, cache.Count());
}

TEST(ImageKind, AQuarterTurnKeepsTheCentreOnceSetUp)
{
    TKindPage page;
    auto* image = page.New<TVellImage>("Image");
    image->SetBounds(100, 100, 200, 100);
    image->SetPropInitiaToInspector();
    image->SetRotationAngle(TRotationAngle::TdNinety);
    EXPECT_EQ(QRectF(150, 50, 100, 200), QRectF(image->X(), image->Y(), image->Width(), image->Height()));
    image->SetRotationAngle(TRotationAngle::TdTwoHundredSeventy);
    EXPECT_EQ(QRectF(150, 50, 100, 200), QRectF(image->X(), image->Y(), image->Width(), image->Height()));

    // Reading an element never turns the stored size.
    auto* read = page.New<TVellImage>("Image");
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_copy(image->XmlNode());
    read->ComXMLToProperty(node);
    EXPECT_EQ(QSizeF(100, 200), QSizeF(read->Width(), read->Height()));
    EXPECT_EQ(TRotationAngle::TdTwoHundredSeventy, read->RotationAngle());
}

TEST(ImageKind, DrawsTheFittedPictureSharplyAtZoomOneAndTwo)
{
    QTemporaryDir dir;
    TKindPage page;
    auto* image = page.New<TVellImage>("Image");
    image->SetURL(WriteBands(dir, "bands.png"));
    image->SetFitMode(TImageFitMode::fmFit);
    for (const qreal zoom : {1.0, 2.0}) {
        const QImage drawn = Draw(*image, zoom);
        const auto at = [&](int x, int y) { return drawn.pixelColor(int(x * zoom), int(y * zoom)); };
        EXPECT_TRUE(Near(Qt::white, at(75, 10))) << zoom;
        EXPECT_TRUE(Near(Qt::red, at(25, 75))) << zoom;
        EXPECT_TRUE(Near(Qt::green, at(75, 75))) << zoom;
        EXPECT_TRUE(Near(Qt::blue, at(125, 75))) << zoom;
        EXPECT_EQ(QSize(150, 150) * zoom, image->DrawingBitmap().size()) << zoom;
    }
    image->SetRotationAngle(TRotationAngle::TdNinety);
    image->SetFitMode(TImageFitMode::fmStretch);
    const QImage turned = Draw(*image, 1);
    EXPECT_TRUE(Near(Qt::red, turned.pixelColor(75, 10)));
    EXPECT_TRUE(Near(Qt::blue, turned.pixelColor(75, 140)));
}

TEST(ImageKind, QuickActionsFollowThePictureAndTurnAndMirrorIt)
{
    using K = TVellComAssistActionKind;
    QTemporaryDir dir;
    TKindPage page;
    auto* image = page.New<TVellImage>("Image");
    EXPECT_EQ(TVellComAssistActionKinds({K::asImg}), image->GetAssistActionKinds());
    image->SetURL(WriteBands(dir, "bands.png"));
    EXPECT_EQ(TVellComAssistActionKinds({K::asCrop, K::asBreak, K::asImg, K::asRotation, K::asHFlip, K::asVFlip}),
              image->GetAssistActionKinds());
    image->SetRepeatID(QStringLiteral("R1"));
    EXPECT_EQ(TVellComAssistActionKinds({K::asImg, K::asRotation, K::asHFlip, K::asVFlip}),
              image->GetAssistActionKinds());
    image->SetRepeatID(QString());

    for (const TRotationAngle next : {TRotationAngle::TdNinety, TRotationAngle::TdOneHundredEighty,
                                      TRotationAngle::TdTwoHundredSeventy, TRotationAngle::TdZero}) {
        image->ExecuteAssistAction(K::asRotation, {});
        EXPECT_EQ(next, image->RotationAngle());
    }
    image->ExecuteAssistAction(K::asHFlip, {});
    image->ExecuteAssistAction(K::asVFlip, {});
    EXPECT_TRUE(image->FlipHorizontal() && image->FlipVertical());
    image->ExecuteAssistAction(K::asHFlip, {});
    EXPECT_FALSE(image->FlipHorizontal());
}

TEST(ImageKind, LoadingAPictureTakesItsSizeOnlyWhenAskedAndACancelChangesNothing)
{
    QTemporaryDir dir;
    TScriptedPicker picker;
    TKindPage page(TVellPlatform::MtMobile);
    auto* image = page.New<TVellImage>("Image");
    image->LoadImage();
    EXPECT_TRUE(image->URL().isEmpty());
    ASSERT_EQ(1, picker.Requests.size());
    EXPECT_TRUE(picker.Requests[0].IsCompress && picker.Requests[0].IsMobile);

    picker.Answer = {WriteBands(dir, "kept.png"), false};
    image->LoadImage();
    EXPECT_EQ(picker.Answer.FileName, image->URL());
    EXPECT_EQ(QSizeF(150, 150), QSizeF(image->Width(), image->Height()));

    picker.Answer = {WriteBands(dir, "sized.png"), true};
    image->DoDoubleClickAfterSelected(5, 5);
    EXPECT_EQ(picker.Answer.FileName, image->URL());
    EXPECT_EQ(QSizeF(300, 100), QSizeF(image->Width(), image->Height()));
}


// A picture is read as far as its size when the page is built and decoded
// when drawn, at the size drawn: at each zoom the fitted bitmap is what the
// picture decoded whole gives, within a tight tolerance, and a zoom that
// shows the picture larger than before is decoded anew, never blown up.
TEST(ImageKind, APictureIsDecodedWhenDrawnAtTheDrawnSizeAndLooksAsIfDecodedWhole)
{
    QTemporaryDir dir;
    const QSize own(640, 480);
    const QString path = WritePhoto(dir, own);
    const QImage whole(path);
    TVellImageCache& cache = TVellImageCache::Instance();
    const struct {
        TImageFitMode mode;
        QSizeF size;
    } cases[] = {
        {TImageFitMode::fmStretch, {160, 120}},
        {TImageFitMode::fmFit, {150, 150}},
        {TImageFitMode::fmFill, {120, 160}},
        {TImageFitMode::fmCenter, {150, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TKindPage page;
        auto* image = page.New<TVellImage>("Image");
        image->SetURL(path);
        image->SetFitMode(c.mode);
        image->SetBounds(0, 0, c.size.width(), c.size.height());
        TVellCachedPicture* picture = cache.GetPicture(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(own, image->PictureSize());
        EXPECT_EQ(nullptr, picture->DecodedFull()) << "nothing is decoded before the picture is drawn";
        for (const qreal zoom : {1.0, 2.0, 3.0, 5.0}) {
            SCOPED_TRACE(zoom);
            Draw(*image, zoom);
            TImageFitInput input;
            input.FitMode = c.mode;
            input.Size = c.size;
            input.Scale = float(zoom);
            const QImage expected = BuildDrawingBitmap(whole, input).Bitmap;
            const QImage& drawn = image->DrawingBitmap();
            ASSERT_EQ(expected.size(), drawn.size());
            const TPictureDifference d = PictureDifference(expected, drawn);
            // Shown at a quarter of its size the whole picture's path itself
            // aliases at edges, which the reduced decode smooths.
            EXPECT_LT(d.Mean, 1.5);
            EXPECT_LT(d.Off, zoom == 1.0 ? 0.03 : 0.01);
            // Only a size the picture exceeds is drawn from its own pixels.
            const bool larger = ShownPictureSize(own, input).width() >= own.width();
            EXPECT_EQ(larger, picture->DecodedFull() != nullptr);
            if (zoom == 3.0 && c.mode == TImageFitMode::fmStretch) {
                // The measure tells a blown-up decode apart: the picture
                // decoded at zoom 1 and scaled up misses by far.
                const QImage small = whole.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                TImageFitInput blown = input;
                blown.PictureSize = own;
                EXPECT_GT(PictureDifference(expected, BuildDrawingBitmap(small, blown).Bitmap).Off, 0.02);
            }
        }
        cache.Release(picture);
    }
}

// A file whose header is whole but whose pixels are cut off shows as missing
// once drawing finds that out, and keeps its reference.
TEST(ImageKind, APictureFoundBrokenWhenDrawnShowsTheMissingMark)
{
    QTemporaryDir dir;
    QFile whole(WritePhoto(dir, QSize(320, 240)));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.left(bytes.size() / 3));
    file.close();

    TKindPage page;
    auto* image = page.New<TVellImage>("Image");
    image->SetURL(cut);
    EXPECT_TRUE(image->IsLoadImage()) << "the header alone was read";
    EXPECT_GT(ReddishPixelsInCorner(Draw(*image, 1)), 20);
    EXPECT_TRUE(image->IsPictureMissing());
    EXPECT_FALSE(image->IsLoadImage());
    EXPECT_EQ(cut, Child(image->XmlNode(), "URL"));
}
