/*
 * Provides the XML reading, writing and walking that page content documents share. ParseDocument
 * turns stored bytes into a new DOM or raises, and DocumentBytes turns a DOM back into bytes. The
 * scans for component IDs and links both go through ForEachXmlElement, which filters a pugixml
 * tree traversal by element name and hands each match to a callback.
 */
#include "model/document/UVellAbstractPageDocument.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"

#include <QByteArray>

#include <cstring>

namespace {

const unsigned StoreFlags = pugi::format_indent | pugi::format_no_declaration;

class TElementWalker : public pugi::xml_tree_walker {
public:
    TElementWalker(const char* name, const std::function<void(pugi::xml_node)>& fn) : FName(name), FFn(fn) {}
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), FName) == 0)
            FFn(node);
        // Returning true keeps the traversal going; false would end it at this node.
        return true;
    }

private:
    const char* FName;
    // Kept as a reference without a copy, which holds because ForEachXmlElement finishes the walk
    // before its argument goes away.
    const std::function<void(pugi::xml_node)>& FFn;
};

// Collects the written document straight into the bytes handed back: a page
// of thousands of components is megabytes, and a string stream would hold it
// twice more on the way.
class TByteArrayWriter : public pugi::xml_writer {
public:
    explicit TByteArrayWriter(QByteArray& bytes) : FBytes(bytes) {}
    void write(const void* data, size_t size) override
    {
        FBytes.append(static_cast<const char*>(data), qsizetype(size));
    }

private:
    QByteArray& FBytes;
};

} // namespace

void ForEachXmlElement(pugi::xml_node node, const char* name, const std::function<void(pugi::xml_node)>& fn)
{
    TElementWalker walker(name, fn);
    node.traverse(walker);
}

QSet<QString> TVellAbstractPageDocument::GetAllComIds()
{
    QSet<QString> ids;
    ForEachXmlElement(ControlsData(), "control", [&ids](pugi::xml_node control) {
        const QString id = GetXmlAttrText(control, QStringLiteral("controlID"), QString());
        if (!id.isEmpty())
            ids.insert(id);
    });
    return ids;
}

void TVellAbstractPageDocument::TraverseLinks(pugi::xml_node root, const TVellLinkTraversalProc& proc)
{
    if (!proc)
        return;
    ForEachXmlElement(root, "link", [&proc](pugi::xml_node link) {
        // A link sits two levels below its component, as in control, some wrapper element, link,
        // so the grandparent carries the controlID.
        const QString comID = GetXmlAttrText(link.parent().parent(), QStringLiteral("controlID"), QString());
        proc(comID, link);
    });
}

QByteArray TVellAbstractPageDocument::DocumentBytes(const pugi::xml_document& doc)
{
    QByteArray bytes;
    TByteArrayWriter writer(bytes);
    doc.save(writer, XmlIndentFor(doc), StoreFlags | pugi::format_write_bom, pugi::encoding_utf8);
    return bytes;
}

std::unique_ptr<pugi::xml_document> TVellAbstractPageDocument::ParseDocument(const QByteArray& bytes,
                                                                             const QString& what)
{
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses its own copy of the data, so the DOM does not depend on bytes after this
    // call. The automatic encoding detection copes with text with or without a byte-order mark.
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw EKarvexError(QStringLiteral("The %1 is not well-formed XML: %2 at byte %3.")
                               .arg(what, QString::fromUtf8(result.description()))
                               .arg(qint64(result.offset)));
    CheckXmlNesting(*doc, QStringLiteral("The ") + what);
    return doc;
}

QByteArray TVellAbstractPageDocument::ReadWholeStream(QIODevice& stream)
{
    // A sequential device cannot seek, so it is read from wherever it currently stands.
    if (!stream.isSequential())
        stream.seek(0);
    return stream.readAll();
}
