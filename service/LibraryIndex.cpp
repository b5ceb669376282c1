/*
 * Reads a library index from XML into a map keyed by component id and writes it back. Parse checks
 * each component before it enters the map and throws at the first bad one, so a caller gets a
 * whole index or none. Write puts the same fields out again with a version from its caller, since
 * Parse keeps none.
 */
#include "LibraryIndex.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <sstream>

namespace PlvService {

namespace {

QString LibAttr(const pugi::xml_node& node, const char* name)
{
    // A missing attribute reads as empty text, the same as an empty one.
    return QString::fromUtf8(node.attribute(name).value());
}

bool LibTrue(const QString& text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

// Appends without looking for an attribute of that name, so each name may be set once per node.
void LibSet(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

} // namespace

bool TLibraryIndex::IsSafeId(const QString& id)
{
    // The \z holds the match to the very end, where $ would let a trailing line break through.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]{1,64}\\z"));
    return pattern.match(id).hasMatch();
}

TLibraryIndex TLibraryIndex::Parse(const QByteArray& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())) || QLatin1String(doc.document_element().name()) != QLatin1String("lib"))
        throw ELibraryIndexError("The library index cannot be read");
    const pugi::xml_node root = doc.document_element();
    TLibraryIndex index;
    index.LibGuid = LibAttr(root, "id");
    index.Name = LibAttr(root, "name");
    index.Description = LibAttr(root, "description");
    for (const pugi::xml_node node : root.children("component")) {
        const QString id = LibAttr(node, "id");
        if (!IsSafeId(id))
            throw ELibraryIndexError("The library index names a component whose id is no safe name");
        // Inserting into the map would silently replace the earlier entry.
        if (index.Components.contains(id))
            throw ELibraryIndexError("The library index names a component twice");
        // Tested before the insert, so exactly MaxComponents are accepted and the next one is
        // refused.
        if (index.Components.size() >= MaxComponents)
            throw ELibraryIndexError("The library index names too many components");
        TLibComponent component;
        component.Name = LibAttr(node, "name");
        component.Deleted = LibTrue(LibAttr(node, "isdeleted"));
        component.CreateTime = LibAttr(node, "createtime");
        component.Md5 = LibAttr(node, "md5");
        index.Components.insert(id, component);
    }
    return index;
}

QByteArray TLibraryIndex::Write(qint64 version) const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("lib");
    LibSet(root, "id", LibGuid);
    LibSet(root, "name", Name);
    LibSet(root, "description", Description);
    LibSet(root, "version", QString::number(version));
    // The map runs in id order, so equal indexes with equal versions give equal text.
    for (auto it = Components.cbegin(); it != Components.cend(); ++it) {
        pugi::xml_node node = root.append_child("component");
        LibSet(node, "id", it.key());
        LibSet(node, "name", it->Name);
        LibSet(node, "isdeleted", it->Deleted ? QStringLiteral("True") : QStringLiteral("False"));
        LibSet(node, "createtime", it->CreateTime);
        if (!it->Md5.isEmpty())
            LibSet(node, "md5", it->Md5);
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

} // namespace PlvService
