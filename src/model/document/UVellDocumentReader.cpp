/*
 * Holds what the readers of the index and of the configuration entries have in common: version
 * comparison, the skeleton of a new index, index dates, the notification scope and the base
 * classes' shared steps. For a configuration entry, ReadBytes and WriteBytes wrap bytes in a
 * buffer and hand it to the derived class's ReadParams or WriteParams. ParseEntry and SaveEntry
 * give those classes the way between stream and XML document.
 */
#include "model/document/UVellDocumentReader.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellParamWrapper.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/UXmlHelpers.h"

#include <QBuffer>
#include <QFileDevice>
#include <QStringList>

#include <cassert>

namespace {

// Since a part that is no number gives 0, "2.9b" compares as "2.0" and stands below "2.9".
qint64 VersionPart(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const qint64 value = parts[index].trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

int CompareVersionText(const QString& left, const QString& right)
{
    const QStringList leftParts = left.split(QLatin1Char('.'));
    const QStringList rightParts = right.split(QLatin1Char('.'));
    // Running to the longer length pads the shorter version with zeros, so "2.9" equals "2.9.0".
    // For "2.10" against "2.9" the first parts tie and 10 against 9 decides.
    const int count = int(std::max(leftParts.size(), rightParts.size()));
    for (int i = 0; i < count; ++i) {
        const qint64 a = VersionPart(leftParts, i);
        const qint64 b = VersionPart(rightParts, i);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

bool IsVersionAbove(const QString& version, const QString& limit)
{
    return CompareVersionText(version, limit) > 0;
}

pugi::xml_node CreateIndexDocument(pugi::xml_document& doc, const QString& projectID, const QString& title,
                                   const QString& previewVersion, const QString& colorVersion)
{
    // Resetting destroys the old tree, so node handles taken from doc earlier become invalid. The
    // returned root lives only as long as doc.
    doc.reset();
    pugi::xml_node root = doc.append_child("project");
    SetXmlAttrText(root, QStringLiteral("version"), CurrentIndexVersion);
    SetXmlAttrText(root, QStringLiteral("name"), title);
    SetXmlAttrText(root, QStringLiteral("ID"), projectID);
    pugi::xml_node params = root.append_child("params");
    params.append_child("pageParam");
    params.append_child("projectParam");
    SetXmlAttrText(params.append_child("previewParam"), QStringLiteral("version"), previewVersion);
    SetXmlAttrText(params.append_child("colorParam"), QStringLiteral("version"), colorVersion);
    for (const char* name : {"pages", "trash", "deletes", "masters", "images"})
        root.append_child(name);
    return root;
}

// With several children of that name the first is taken. A null parent gives a null node back, as
// pugixml's calls on null nodes do nothing.
pugi::xml_node FindOrCreateXmlChild(pugi::xml_node parent, const QString& name)
{
    pugi::xml_node child = parent.child(name.toUtf8().constData());
    return child ? child : parent.append_child(name.toUtf8().constData());
}

QDateTime GetIndexDate(pugi::xml_node node, const QString& name)
{
    const QDateTime date = ProgramDateTimeFormat().Parse(GetXmlAttrText(node, name, QString()).trimmed());
    return date.isValid() ? date : QDateTime::currentDateTime();
}

void SetIndexDate(pugi::xml_node node, const QString& name, const QDateTime& value)
{
    SetXmlAttrText(node, name, ProgramDateTimeFormat().Format(value).trimmed());
}

TSuspendNotificationScope::TSuspendNotificationScope(TVellAbstractDocument* document) : FDocument(document)
{
    FDocument->SuspendNotification();
}

// Restarting in the destructor also covers a reader that leaves by an exception. The document must
// outlive the scope.
TSuspendNotificationScope::~TSuspendNotificationScope()
{
    FDocument->RestartNotification();
}

TAbstractDocumentIndexReader::TAbstractDocumentIndexReader(pugi::xml_node xmlNode) : FXmlNode(xmlNode)
{
    assert(xmlNode && "an index reader needs the index root");
}

TVellDataWrapperBase::TVellDataWrapperBase(TVellAbstractDocument* document, pugi::xml_node xmlNode)
    : TAbstractDocumentIndexReader(xmlNode), FDocument(document)
{
    assert(document && "a node-tree reader needs its document");
}

void TVellDataWrapperBase::ReadParams()
{
    // The callback passed is empty, and calling an empty std::function throws, so overrides must
    // test it before use.
    ReadParams(TImageReadCallback());
}

bool TVellDataWrapperBase::IsTeamProject() const
{
    return FDocument->IsTeamProject();
}

void TAbstractDocumentReader::ReadBytes(const QByteArray& data, bool exists)
{
    if (!exists) {
        ReadParams(nullptr);
        return;
    }
    // QBuffer takes a pointer to a non-const array. The copy is declared first so that it outlives
    // the buffer. Empty data with exists true still arrives as an open stream, not as null.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ReadParams(&buffer);
}

QByteArray TAbstractDocumentReader::WriteBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteParams(buffer);
    return buffer.data();
}

std::unique_ptr<pugi::xml_document> TAbstractDocumentReader::ParseEntry(QIODevice& stream, const QString& entryName,
                                                                       bool allowEmpty)
{
    const QByteArray bytes = TVellAbstractPageDocument::ReadWholeStream(stream);
    if (allowEmpty) {
        const QByteArray bom("\xEF\xBB\xBF");
        // The byte-order mark is no whitespace, so it is cut off before trimming; otherwise an
        // entry holding only the mark would go on to the parser. The empty document returned has
        // no root element, which the caller must expect.
        if ((bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes).trimmed().isEmpty())
            return std::make_unique<pugi::xml_document>();
    }
    return TVellAbstractPageDocument::ParseDocument(bytes, entryName);
}

void TAbstractDocumentReader::SaveEntry(const pugi::xml_document& doc, QIODevice& stream)
{
    // The bytes are made before the stream is cleared, so a failure while producing them leaves
    // the old content in place.
    const QByteArray bytes = TVellAbstractPageDocument::DocumentBytes(doc);
    // A longer old content must not survive behind the new one.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream))
        buffer->buffer().clear();
    else if (auto* file = qobject_cast<QFileDevice*>(&stream))
        file->resize(0);
    // Cutting the content need not move the stream's position, so it is set back to the start
    // before writing.
    stream.seek(0);
    stream.write(bytes);
}
