/*
 * Rewrites the picture keys in a page's URL elements into paths of files unpacked on demand.
 * WithPicturePaths walks the page and asks PathOf about each URL text; PathOf remembers every
 * answer, so a picture shared by many pages is read from the archive once. The archive must stay
 * open, and the folder must exist, for as long as pages are being converted.
 */
#include "model/htmlexport/UHtmlArchivePictures.h"

#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"

#include <QFile>

#include <pugixml.hpp>
#include <sstream>
#include <utility>

THtmlArchivePictures::THtmlArchivePictures(TZipFileEx& source, QString folder) : FSource(source), FFolder(std::move(folder)) {}

QString THtmlArchivePictures::PathOf(const QString& key)
{
    // Failures are remembered too, as an empty path, so an unknown key is not searched for in the
    // archive again.
    const auto known = FPaths.constFind(key);
    if (known != FPaths.constEnd())
        return *known;
    QString path;
    // The key becomes a file name: only a well-formed key (digest and
    // extension) is taken.
    const int entry = TVellDocument::IsValidImageKey(key) ? FSource.IndexOf(TVellDocument::ImageFolder + QLatin1Char('/') + key) : -1;
    if (entry >= 0) {
        QFile file(FFolder + QLatin1Char('/') + key);
        // The flush brings a failed write to light before the path is handed out.
        if (file.open(QIODevice::WriteOnly) && file.write(FSource.Read(entry)) >= 0 && file.flush())
            path = file.fileName();
    }
    FPaths.insert(key, path);
    return path;
}

QByteArray THtmlArchivePictures::WithPicturePaths(const QByteArray& pageXml)
{
    // A cheap byte search spares pages without URL elements the parsing and saving.
    if (!pageXml.contains("<URL"))
        return pageXml;
    pugi::xml_document document;
    // The declaration is kept as a node, so that saving writes the page's own one back.
    if (!document.load_buffer(pageXml.constData(), size_t(pageXml.size()), pugi::parse_default | pugi::parse_declaration))
        return pageXml;
    bool changed = false;
    ForEachXmlElement(document.document_element(), "URL", [&](pugi::xml_node element) {
        const QString path = PathOf(QString::fromUtf8(element.text().get()).trimmed());
        if (path.isEmpty())
            return;
        element.text().set(path.toUtf8().constData());
        changed = true;
    });
    if (!changed)
        return pageXml;
    std::ostringstream text;
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(text.str());
}
