/*
 * Builds icon packages on disk for tests: an index document that lists the icons, zipped together
 * with the icons' own bytes. WritePackage hands the same items to IndexXml for the listing and to
 * WriteRawPackage for the entries. A test that needs the two to differ can call WriteRawPackage
 * with an index of its own.
 */
#include "IconTestPackages.h"

#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QImage>

namespace IconTest {

QByteArray SquareSvg()
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 100 100">)"
           R"(<path id="glyph" d="M0 0h100v100h-100z"/></svg>)";
}

QByteArray SmallPng()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; filling it with opaque black keeps the bytes the
    // same from run to run.
    image.fill(0xFF000000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString IndexXml(const QString& libName, const QString& owner, const QString& sort, const QList<TItem>& items,
                 const QString& groupsXml)
{
    QString xml = QStringLiteral("<lib><params OwnerType=\"%1\" SortType=\"%2\" Name=\"%3\"/><groups>").arg(owner, sort, libName);
    xml += groupsXml.isEmpty()
               ? QStringLiteral("<g name=\"shapes\" priority=\"1\"><zhCN>ZH shapes</zhCN><enUS>Shapes</enUS></g>"
                                "<g name=\"arrows\"><zhCN>ZH arrows</zhCN><enUS>Arrows</enUS></g>")
               : groupsXml;
    xml += QStringLiteral("</groups><items>");
    // The ID is escaped here, but the other texts go in as given and must already be valid inside
    // XML.
    for (const TItem& item : items)
        xml += QStringLiteral("<i id=\"%1\"><group>%2</group><searchKey><zhCN>zk</zhCN><enUS>%3</enUS><zhSpell>sp</zhSpell>"
                              "</searchKey></i>")
                   .arg(item.ID.toHtmlEscaped(), item.Group, item.Keys);
    return xml + QStringLiteral("</items></lib>");
}

QString WriteRawPackage(const QString& path, const QByteArray& indexXml, const QList<TItem>& items)
{
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmWrite);
    zip.Add(indexXml, QStringLiteral("index.xml"));
    // Null bytes leave an icon listed in the index but absent from the zip; empty bytes that are
    // not null still add an entry. The entry name is trimmed, while the index keeps the ID's
    // spaces.
    for (const TItem& item : items)
        if (!item.Bytes.isNull())
            zip.Add(item.Bytes, item.ID.trimmed(), zcStored);
    zip.Close();
    return path;
}

QString WritePackage(const QString& folder, const QString& libName, const QList<TItem>& items, const QString& owner,
                     const QString& sort)
{
    return WriteRawPackage(folder + "/" + libName + ".vki2", IndexXml(libName, owner, sort, items).toUtf8(), items);
}

} // namespace IconTest
