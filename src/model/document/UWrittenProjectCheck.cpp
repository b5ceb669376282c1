/*
 * Opens a finished archive the way a project open would and turns what it finds wrong into an
 * EPlainError. The byte overload wraps the image in a read-only buffer and passes it to the
 * archive overload, which checks names, index, configuration and page entries in that order. Names
 * come first because the later checks look entries up by name, and such a lookup sees just one of
 * two equal names. Returning without an exception is the pass.
 */
#include "model/document/UWrittenProjectCheck.h"

#include "base/core/Error.h"
#include "base/core/NestingLimits.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellConfigWrapper.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QSet>

#include <exception>
#include <memory>

#include <pugixml.hpp>

namespace WrittenProjectCheck {

namespace {

[[noreturn]] void Refuse(const QString& why)
{
    throw EPlainError(QStringLiteral("The written project would not open: ") + why);
}

void CheckNamesOnce(const TZipFileEx& zip)
{
    QSet<QString> seen;
    seen.reserve(zip.FileCount());
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString name = zip.GetFileName(i);
        // NameKey folds ASCII case as IndexOf does, so "Main.vdk" and "MAIN.VDK" count as the same
        // entry here.
        const QString key = TZipFileEx::NameKey(name);
        if (seen.contains(key))
            Refuse(QStringLiteral("it holds the entry %1 twice.").arg(name));
        seen.insert(key);
    }
}

void CheckIndex(TZipFileEx& zip)
{
    const int at = zip.IndexOf(TVellDocument::IndexEntryName);
    if (at < 0)
        Refuse(QStringLiteral("it has no index."));
    const QByteArray bytes = zip.Read(at);
    // Declared outside the try, so that the root element can be tested after it while the catch
    // covers the parsing alone.
    std::unique_ptr<pugi::xml_document> doc;
    try {
        doc = TVellAbstractPageDocument::ParseDocument(bytes, QStringLiteral("index Main.vdk"));
    } catch (const EPlainError& e) {
        Refuse(e.Message());
    }
    if (QString::fromUtf8(doc->document_element().name()) != QLatin1String("project"))
        Refuse(QStringLiteral("its index has no \"project\" element."));
}

QByteArray EntryOrEmpty(TZipFileEx& zip, const QString& name, bool& exists)
{
    const int at = zip.IndexOf(name);
    exists = at >= 0;
    return exists ? zip.Read(at) : QByteArray();
}

void CheckConfigEntries(TZipFileEx& zip)
{
    bool exists = false;
    try {
        TVellPreviewParam preview;
        TVellPreviewParamWrapper(&preview).ReadBytes(EntryOrEmpty(zip, QStringLiteral("Config/Preview.xml"), exists),
                                                     exists);
        TVellColorParams colors;
        TVellColorParamWrapper(&colors).ReadBytes(EntryOrEmpty(zip, QStringLiteral("Config/Colors.xml"), exists),
                                                  exists);
        const QByteArray links = EntryOrEmpty(zip, QStringLiteral("Config/ComLinkSource.xml"), exists);
        // A missing link entry is accepted; one that is present has to parse, and the parsed
        // result is dropped.
        if (exists)
            TVellAbstractPageDocument::ParseDocument(links, QStringLiteral("entry \"Config/ComLinkSource.xml\""));
    } catch (const EPlainError& e) {
        Refuse(e.Message());
    }
}

void CheckContentEntries(TZipFileEx& zip, const QStringList& names)
{
    for (const QString& name : names) {
        const int at = zip.IndexOf(name);
        if (at < 0)
            Refuse(QStringLiteral("it lacks the page entry %1.").arg(name));
        try {
            // Reads the local header but inflates nothing. Each page that passes adds its declared
            // size to the archive's running total, so pages that fit one by one can still fail
            // together.
            zip.CheckPacked(at);
        } catch (const std::exception& e) {
            Refuse(QStringLiteral("its page entry %1 cannot be read: %2").arg(name, QString::fromUtf8(e.what())));
        }
    }
}

} // namespace

void CheckOpensAsProject(TZipFileEx& zip, const QStringList& contentEntries)
{
    CheckNamesOnce(zip);
    CheckIndex(zip);
    CheckConfigEntries(zip);
    CheckContentEntries(zip, contentEntries);
}

void CheckOpensAsProject(const QByteArray& image, const QStringList& contentEntries)
{
    QBuffer buffer;
    buffer.setData(image);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    CheckOpensAsProject(zip, contentEntries);
    zip.Close();
}

} // namespace WrittenProjectCheck
