/*
 * Keeps a pugixml document and offers it to the base serializer as a tree of elements. Numbers
 * pass through text in both directions: the integer and float writers end in WriteText, and the
 * readers start from ReadText. A missing element or attribute reads as an invalid QVariant, while
 * an empty one is a valid empty string. Node handles point into the document, so they must not be
 * used after ResetDocument or a successful LoadFromStream.
 */
#include "base/serial/SerialXml.h"
#include "base/core/NestingLimits.h"

#include "base/core/NumberText.h"

#include <cmath>
#include <sstream>

namespace {

// Element children only: white space and comments are no list items.
pugi::xml_node ElementAt(pugi::xml_node node, int index)
{
    // Counts elements alone, comparing before the increment: among a comment, item a, a comment
    // and item b, index 1 gives b. A negative index or one past the end gives the empty node. Each
    // call walks from the first child.
    int i = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (i++ == index)
            return child;
    }
    return pugi::xml_node();
}

QString XmlTextOf(pugi::xml_node element)
{
    // pugixml takes the first text or CDATA child, so text after a nested element is not included;
    // an element without text gives an empty string.
    return QString::fromUtf8(element.text().get());
}

// XML Schema float: the invariant number, or NaN, INF, -INF.
QString SchemaFloatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return FloatToTextInvariant(value);
}

// The special names are matched by exact case after trimming; other text goes to the invariant
// conversion.
double SchemaTextToFloat(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("NaN"))
        return qQNaN();
    if (trimmed == QLatin1String("INF"))
        return qInf();
    if (trimmed == QLatin1String("-INF"))
        return -qInf();
    return TextToFloatInvariant(trimmed);
}

} // namespace

TXmlSerializer::TXmlSerializer(QMetaType rootType)
    : TAbstractSerializer(rootType)
{
}

void TXmlSerializer::ResetDocument(bool)
{
    // The list flag does not matter here, because the root element is created later by
    // GetRootNode.
    FXmlDocument.reset();
}

// Creates the root only when the document has none and a name is given, as in writing after a
// reset. An existing root is returned whatever its name is, and an empty name on an empty document
// gives the empty node.
pugi::xml_node TXmlSerializer::GetRootNode(const QString& name)
{
    pugi::xml_node root = FXmlDocument.document_element();
    if (!root && !name.isEmpty())
        root = FXmlDocument.append_child(name.toUtf8().constData());
    return root;
}

// Must count the same nodes as ElementAt, so that the indexes from 0 to count - 1 each find an
// element.
int TXmlSerializer::GetChildCount(pugi::xml_node node)
{
    int count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            ++count;
    }
    return count;
}

pugi::xml_node TXmlSerializer::GetChildByIndex(pugi::xml_node node, int index)
{
    return ElementAt(node, index);
}

pugi::xml_node TXmlSerializer::GetChildByName(pugi::xml_node node, const QString& name)
{
    return node.child(name.toUtf8().constData());
}

pugi::xml_node TXmlSerializer::AddObjectNode(pugi::xml_node parent, const QString& name)
{
    return parent.append_child(name.toUtf8().constData());
}

pugi::xml_node TXmlSerializer::AddArrayNode(pugi::xml_node parent, const QString& name)
{
    return parent.append_child(name.toUtf8().constData());
}

void TXmlSerializer::WriteInteger(pugi::xml_node parent, const QString& name, bool asAttribute, qint64 value)
{
    WriteText(parent, name, asAttribute, QString::number(value));
}

void TXmlSerializer::WriteUnsigned(pugi::xml_node parent, const QString& name, bool asAttribute, quint64 value)
{
    WriteText(parent, name, asAttribute, QString::number(value));
}

void TXmlSerializer::WriteFloat(pugi::xml_node parent, const QString& name, bool asAttribute, double value)
{
    WriteText(parent, name, asAttribute, SchemaFloatText(value));
}

void TXmlSerializer::WriteText(pugi::xml_node parent, const QString& name, bool asAttribute, const QString& value)
{
    const QByteArray key = name.toUtf8();
    const QByteArray text = value.toUtf8();
    if (asAttribute) {
        parent.append_attribute(key.constData()).set_value(text.constData());
        return;
    }
    // The element is added even for empty text, so that ReadText finds it and returns an empty
    // string instead of reporting the member as missing.
    pugi::xml_node element = parent.append_child(key.constData());
    if (!text.isEmpty())
        element.text().set(text.constData());
}

// An index of zero or more selects a list item, and then both the name and the attribute flag are
// ignored.
QVariant TXmlSerializer::ReadText(pugi::xml_node node, const QString& name, int index, bool asAttribute)
{
    if (index >= 0) {
        const pugi::xml_node item = ElementAt(node, index);
        return item ? QVariant(XmlTextOf(item)) : QVariant();
    }
    const QByteArray key = name.toUtf8();
    if (asAttribute) {
        const pugi::xml_attribute attr = node.attribute(key.constData());
        return attr ? QVariant(QString::fromUtf8(attr.value())) : QVariant();
    }
    const pugi::xml_node element = node.child(key.constData());
    return element ? QVariant(XmlTextOf(element)) : QVariant();
}

// Differs from the JSON form in that text which is no integer gives 0 and raises nothing, so "abc"
// and an empty element both read as 0. Values above the qint64 range, such as 9223372036854775808,
// come back as quint64.
QVariant TXmlSerializer::ReadInteger(pugi::xml_node node, const QString& name, int index, bool asAttribute)
{
    const QVariant text = ReadText(node, name, index, asAttribute);
    if (!text.isValid())
        return QVariant();
    bool ok = false;
    const qint64 value = text.toString().toLongLong(&ok, 10);
    if (ok)
        return QVariant(value);
    const quint64 big = text.toString().toULongLong(&ok, 10);
    return ok ? QVariant(big) : QVariant(qint64(0));
}

QVariant TXmlSerializer::ReadFloat(pugi::xml_node node, const QString& name, int index, bool asAttribute)
{
    const QVariant text = ReadText(node, name, index, asAttribute);
    return text.isValid() ? QVariant(SchemaTextToFloat(text.toString())) : QVariant();
}

void TXmlSerializer::LoadFromStream(const QByteArray& document)
{
    pugi::xml_document parsed;
    const pugi::xml_parse_result result = parsed.load_buffer(document.constData(), size_t(document.size()));
    if (!result)
        throw EXmlSerializationError(QStringLiteral("Invalid XML at offset %1: %2")
                                         .arg(result.offset)
                                         .arg(QString::fromUtf8(result.description())));
    // The depth is measured on the parsed tree, before it replaces the current one; a depth equal
    // to MaxXmlNesting is still accepted.
    if (XmlNestingDepth(parsed) > MaxXmlNesting)
        throw EXmlSerializationError(QStringLiteral("Invalid XML: nested deeper than %1 levels").arg(MaxXmlNesting));
    // This reset copies the parsed tree into the member, so nothing refers to the local document
    // once it is destroyed.
    FXmlDocument.reset(parsed);
}

QByteArray TXmlSerializer::SaveToStream()
{
    std::ostringstream out;
    FXmlDocument.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}
