#pragma once
// The base of the content documents of pages and masters: one owned XML DOM
// per page or master, with typed access to its identity and version, its
// "controls" element and the scans over the components below it.
//
// Documents are stored as UTF-8 with a byte-order mark, without an XML
// declaration, indented; they are read with or without either. A document
// that is not well-formed XML is refused as a whole: the document keeps
// what it held before.
#include <QIODevice>
#include <QSet>
#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>

// Told (ID of the link's component, the "link" element) for each page link.
using TVellLinkTraversalProc = std::function<void(const QString& comID, pugi::xml_node link)>;

class TVellAbstractPageDocument {
public:
    virtual ~TVellAbstractPageDocument() = default;

    virtual QString PageVersion() const = 0;
    virtual void SetPageVersion(const QString& value) = 0;
    virtual QString MinAllowVersion() const = 0;
    virtual void SetMinAllowVersion(const QString& value) = 0;
    virtual QString ID() const = 0;
    virtual void SetID(const QString& value) = 0;
    // The "controls" element; null when the document has none.
    virtual pugi::xml_node ControlsData() = 0;
    virtual void CreateNew() = 0;
    // Raises EKarvexError for text that is not well-formed XML, leaving the
    // document as it was.
    virtual void LoadFromStream(QIODevice& stream) = 0;
    virtual void SaveToStream(QIODevice& stream) = 0;
    // For every "link" element in document order; nothing without proc.
    virtual void TraversalAllLink(const TVellLinkTraversalProc& proc) = 0;
    // The distinct non-empty "controlID"s of all "control" elements at any
    // depth below "controls".
    virtual QSet<QString> GetAllComIds();

    // The bytes of a stored document: the byte-order mark followed by the
    // indented text, no declaration.
    static QByteArray DocumentBytes(const pugi::xml_document& doc);
    // Parses stored bytes into a new document; raises EKarvexError naming
    // what is wrong and where when they are not well-formed XML.
    static std::unique_ptr<pugi::xml_document> ParseDocument(const QByteArray& bytes, const QString& what);
    // Reads a stream from its start.
    static QByteArray ReadWholeStream(QIODevice& stream);
    // The links below root, as TraversalAllLink walks them; also for stored
    // content parsed without loading its page.
    static void TraverseLinks(pugi::xml_node root, const TVellLinkTraversalProc& proc);
};

// Calls fn for every element named name at any depth below node, in
// document order (node itself not included).
void ForEachXmlElement(pugi::xml_node node, const char* name, const std::function<void(pugi::xml_node)>& fn);
