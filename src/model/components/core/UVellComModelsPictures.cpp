/*
 * Turns a picture path into the name of a compiled-in SVG and draws that SVG into a fresh image.
 * ComPictureSource does the path work on the text alone, and the existence check and both loaders
 * go through it, so they agree on what a path means. LoadComPicture only turns TryLoadComPicture's
 * null image into an exception. Neither loader keeps its result: each call parses and renders the
 * SVG again.
 */
#include "model/components/core/UVellComModelsPictures.h"

#include "base/core/Error.h"

#include <QFile>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

namespace {

const QString DoubleSizeSuffix = QStringLiteral("_2x");

bool IsSkinFolder(const QString& segment)
{
    return segment == QLatin1String("sketch") || segment == QLatin1String("wireframe");
}

// Blanks and brackets do not travel well in file names.
QString SafeFileName(QString name)
{
    for (const QChar c : {QChar(' '), QChar('('), QChar(')')})
        name.replace(c, QLatin1Char('_'));
    return name;
}

} // namespace

TComPictureSource ComPictureSource(const QString& path)
{
    // "thumbs/Wireframe/Button_2x" becomes "thumbs", "wireframe", "button_2x"; the skin and the
    // suffix then drop out, leaving ":/pictures/thumbs/button.svg" at scale 2.
    QStringList segments = path.toLower().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() > 1 && IsSkinFolder(segments[1]))
        segments.removeAt(1);
    TComPictureSource source;
    if (segments.isEmpty())
        return source;
    QString name = segments.takeLast();
    if (name.endsWith(DoubleSizeSuffix)) {
        name.chop(DoubleSizeSuffix.size());
        source.Scale = 2;
    }
    // "components/commons/x" keeps the shared pictures in a folder of their own.
    const QString folder = segments.isEmpty() ? QString() : segments.last();
    source.FileName = QStringLiteral(":/pictures/%1/%2.svg").arg(folder, SafeFileName(name));
    return source;
}

bool ComPictureExists(const QString& path)
{
    const TComPictureSource source = ComPictureSource(path);
    return !source.FileName.isEmpty() && QFile::exists(source.FileName);
}

QImage TryLoadComPicture(const QString& path)
{
    const TComPictureSource source = ComPictureSource(path);
    if (source.FileName.isEmpty() || !QFile::exists(source.FileName))
        return {};
    QSvgRenderer renderer(source.FileName);
    if (!renderer.isValid())
        return {};
    // Scaling the size before rendering redraws the vectors at full sharpness: a 24 by 24 drawing
    // at scale 2 is rendered straight into 48 by 48 pixels.
    const QSize size = renderer.defaultSize() * source.Scale;
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever the drawing leaves uncovered would show
    // garbage without this.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QImage LoadComPicture(const QString& path)
{
    QImage image = TryLoadComPicture(path);
    if (image.isNull())
        throw EPlainError(QStringLiteral("Picture resource %1 not found.").arg(path));
    return image;
}

QString RemoveFileExt(const QString& fileName)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    // A dot before the last slash belongs to a folder, so "a.b/c" stays whole; with neither
    // character both are -1 and the name is returned unchanged.
    return dot > slash ? fileName.left(dot) : fileName;
}

TComBitmapStore& TComBitmapStore::Instance()
{
    static TComBitmapStore store;
    return store;
}
