/*
 * Builds a fixed set of picture, GIF, cover flow and drawing components on a test page, each set
 * up for a different case. The sample bytes are first written to the document's picture folder
 * under a name made from their hash, and the components then refer to them by that path. One
 * generated picture serves most of them, so differences in fit, clip, turn and mirror come from
 * the properties alone.
 */
#include "ImageKindSamples.h"

#include "common/TestSupport.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/document/UVellDocument.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace KindTest {

namespace {

// The bytes kept in the picture folder under their content key.
QString KeepSampleFile(const QByteArray& bytes, const QString& suffix)
{
    // The name is the MD5 of the bytes in upper-case hex plus the suffix, so equal bytes with the
    // same suffix always give the same path.
    const QString key =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()) + "." +
            suffix;
    const QString path = TVellDocument::ImageCachePath(key);
    // A file that does not exist reports size 0, so it is written; one of the right length is kept
    // as it is, without comparing its content.
    if (QFileInfo(path).size() != bytes.size()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    return path;
}

// 80 x 60 in red, green / blue, yellow quarters with a dark diagonal, so
// that every turn and mirror of it looks different.
QString KeepQuarters()
{
    // A new QImage holds uninitialised pixels. The four 40 x 30 fills cover all 80 x 60, so no
    // stray memory reaches the PNG or its key.
    QImage picture(80, 60, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 40, 30, QColor(229, 57, 53));
    painter.fillRect(40, 0, 40, 30, QColor(67, 160, 71));
    painter.fillRect(0, 30, 40, 30, QColor(30, 136, 229));
    painter.fillRect(40, 30, 40, 30, QColor(253, 216, 53));
    painter.setPen(QPen(QColor(33, 33, 33), 4));
    painter.drawLine(0, 0, 40, 30);
    // The painter must let go of the picture before it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return KeepSampleFile(bytes, QStringLiteral("png"));
}

TVellImage* NewImage(TKindPage& page, const QString& url, TImageFitMode mode, QSizeF size)
{
    auto* image = page.New<TVellImage>("Image");
    image->SetURL(url);
    image->SetFitMode(mode);
    image->SetSize(size);
    return image;
}

} // namespace

QList<TVellComponent*> BuildImageKinds(TKindPage& page)
{
    const QString quarters = KeepQuarters();
    auto* fit = NewImage(page, quarters, TImageFitMode::fmFit, {160, 80});
    fit->SetBorderVisible(true);
    auto* circle = NewImage(page, quarters, TImageFitMode::fmFill, {100, 100});
    circle->SetClipShape(TShapeType::SbEllipse);
    auto* turned = NewImage(page, quarters, TImageFitMode::fmStretch, {120, 80});
    TRange radius(14, 0, 100, 1);
    turned->SetRadius(&radius);
    turned->SetFlipHorizontal(true);
    turned->SetRotationAngle(TRotationAngle::TdNinety);
    auto* tiled = NewImage(page, quarters, TImageFitMode::fmTile, {150, 100});
    tiled->SetFlipVertical(true);
    auto* centred = NewImage(page, quarters, TImageFitMode::fmCenter, {60, 50});
    // Named under a key no picture has: the reference stays, the mark shows.
    auto* missing = NewImage(page, TVellDocument::ImageCachePath(QStringLiteral("0123456789ABCDEF0123456789ABCDEF.png")),
                             TImageFitMode::fmFit, {120, 70});
    auto* empty = NewImage(page, QString(), TImageFitMode::fmFit, {90, 60});
    empty->SetShowText(false);

    auto* gif = page.New<TVellGif>("Gif");
    // The fixture is copied into the picture folder, so the URL does not point into the test data.
    gif->SetURL(KeepSampleFile(TestSupport::ReadAll(TestSupport::FixturePath("components/gif/frames50.gif")),
                               QStringLiteral("gif")));
    gif->SetSize(QSizeF(100, 75));
    auto* cover = page.New<TVellCoverFlow>("CoverFlow");
    cover->SetURL(quarters);
    cover->SetSize(QSizeF(241, 99));

    auto* drawing = page.New<TVellGraffiti>("Graffiti");
    drawing->SetSize(QSizeF(160, 110));
    drawing->SetColor(0xFF1565C0);
    TRange thick(4, TVellGraffiti::MinThickness, TVellGraffiti::MaxThickness, 1);
    drawing->SetStrokeThickness(&thick);
    // Points are separated by bars; their first two numbers stay within the 160 x 110 set above.
    drawing->SetPointListContent("(12,90,1)|(40,20,2)|(70,80,2)|(100,25,2)|(148,60,2)|(130,95,1)");
    // Gets no points, to cover a drawing that is still empty.
    auto* blank = page.New<TVellGraffiti>("Graffiti");
    blank->SetSize(QSizeF(140, 80));
    return {fit, circle, turned, tiled, centred, missing, empty, gif, cover, drawing, blank};
}

} // namespace KindTest
