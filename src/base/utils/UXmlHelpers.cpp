/*
 * Reads and writes typed values as attributes or child-element texts of pugixml nodes. A reader
 * finds the stored bytes by name and converts them, falling back to the caller's default when the
 * value is missing or malformed; a writer finds or adds the attribute or child and replaces its
 * value. Names come as QString or as UTF-8 pointers, and the QString searches compare against the
 * stored bytes without converting the name in the usual ASCII case. The functions keep no state:
 * whatever they change lies in the tree their node handles point into, so that document must
 * outlive the calls.
 */
#include "base/utils/UXmlHelpers.h"

#include "base/core/NumberText.h"
#include "base/utils/UUtf8Text.h"
#include "base/utils/UXmlUtf8Int.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// An optional sign and then ASCII digits only. This is stricter than toLongLong, which skips
// surrounding blanks, so " 5" counts as malformed here. An empty text or a lone sign is refused
// too.
bool IsDecimalIntegerText(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// Is inner the node outer or one of its descendants?
bool IsSelfOrDescendant(pugi::xml_node inner, pugi::xml_node outer)
{
    // Climbing from inner costs only its depth, where searching below outer could visit the whole
    // tree. A null inner gives false.
    for (pugi::xml_node n = inner; n; n = n.parent()) {
        if (n == outer)
            return true;
    }
    return false;
}

void AppendTextContent(pugi::xml_node node, QByteArray& out)
{
    // Text is gathered in document order and across nesting: an element holding "x", a child with
    // "y" and then "z" gives "xyz". Comments and processing instructions add nothing. The bytes
    // are decoded by the caller in one go.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            out += child.value();
        else if (type == pugi::node_element)
            AppendTextContent(child, out);
    }
}

pugi::xml_attribute FindOrAddAttr(pugi::xml_node node, const char* utf8Name)
{
    const pugi::xml_attribute attr = node.attribute(utf8Name);
    // On a null node append_attribute returns an empty attribute, and setting a value on that does
    // nothing, so the attribute writers ignore a null node.
    return attr ? attr : node.append_attribute(utf8Name);
}

pugi::xml_attribute FindOrAddAttr(pugi::xml_node node, const QString& name)
{
    // The temporary lives until the end of the full expression, which covers the call; pugixml
    // copies the name it is given.
    return FindOrAddAttr(node, TUtf8Text(name).Data());
}

// Whether a name stored as UTF-8 equals the text, without converting the
// text: property and attribute names are ASCII, and reading a component
// looks up dozens of them.
bool Utf8NameEquals(const char* utf8, QStringView name)
{
    qsizetype i = 0;
    for (; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A converted name would end at its first NUL, as the stored one does.
        if (c == 0)
            return utf8[i] == 0;
        // From the first character beyond ASCII the byte and character positions no longer match,
        // so the whole names are compared as text.
        if (c >= 0x80)
            return QString::fromUtf8(utf8) == name;
        // This also stops at the end of a shorter stored name: its closing NUL differs from the
        // nonzero c, so nothing behind it is read.
        if (utf8[i] != char(c))
            return false;
    }
    // The stored name must end here too; otherwise "Wid" would match a stored "Width".
    return utf8[i] == 0;
}

// Returns a pointer into the tree, good only until that attribute is changed or removed. Null
// means missing, which keeps it apart from an attribute stored empty. Of duplicate names the first
// wins.
const char* FindAttrValue(pugi::xml_node node, const QString& name)
{
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
        if (Utf8NameEquals(attr.name(), name))
            return attr.value();
    return nullptr;
}

} // namespace

bool XmlNameEquals(const char* utf8, QStringView name)
{
    return Utf8NameEquals(utf8, name);
}

QString XmlBoolText(bool value)
{
    // SetXmlAttrBool has an overload that writes these two words as literals of its own, so a
    // change here must be made there as well.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool XmlTextToBool(const QString& text, bool defaultValue)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // NaN serves as the default because any ordinary number could be a stored value. Numbers count
    // as flags: "0" is false, and "2" or "-1" is true.
    const double number = TextToFloatDefInvariant(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(number))
        return defaultValue;
    return number != 0;
}

int64_t XmlTextToInt64(const QString& text, int64_t defaultValue)
{
    if (!IsDecimalIntegerText(text))
        return defaultValue;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // A text of digits can still be too large for 64 bits; ok is false then and the default is
    // returned.
    return ok ? value : defaultValue;
}

int32_t XmlTextToInt(const QString& text, int32_t defaultValue)
{
    const int64_t value = XmlTextToInt64(text, int64_t(defaultValue));
    // A value out of range gives the default and is not cut down to 32 bits: "3000000000" exceeds
    // 2147483647. The default itself passes this test unchanged, being an int32_t already.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(value);
}

float XmlTextToFloat(const QString& text, float defaultValue)
{
    // Attribute numbers are geometry mostly; a float cannot hold every double.
    return static_cast<float>(ClampGeometryValue(TextToFloatDefInvariant(text, defaultValue), defaultValue));
}

QString XmlTextContent(pugi::xml_node node)
{
    const pugi::xml_node first = node.first_child();
    // The usual case: an element holding one text node.
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return QString::fromUtf8(first.value());
    // Several children, or a single child that is no text, need the recursive walk. A node without
    // children ends up here as well and gives an empty text.
    QByteArray text;
    AppendTextContent(node, text);
    return QString::fromUtf8(text);
}

pugi::xml_node FindXmlChild(pugi::xml_node node, const QString& name)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // The type test matters because a processing instruction has a name too and could
        // otherwise be taken for the element.
        if (child.type() == pugi::node_element && Utf8NameEquals(child.name(), name))
            return child;
    }
    return {};
}

pugi::xml_node FindXmlChild(pugi::xml_node node, const char* name)
{
    // pugixml's own search finds the first node of that name of any type;
    // the rare other node that comes first leaves the search to the walk.
    const pugi::xml_node first = node.child(name);
    // An empty result means that no node of any type has the name, so there is nothing left to
    // walk.
    if (!first || first.type() == pugi::node_element)
        return first;
    // The walk can start behind first, since no earlier sibling has the name.
    for (pugi::xml_node child = first.next_sibling(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
            return child;
    return {};
}

bool HasXmlChild(pugi::xml_node node, const QString& name)
{
    return bool(FindXmlChild(node, name));
}

// The default stands for a missing attribute only; one that is stored empty gives an empty text.
QString GetXmlAttrText(pugi::xml_node node, const QString& name, const QString& defaultValue)
{
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
        if (Utf8NameEquals(attr.name(), name))
            return QString::fromUtf8(attr.value());
    return defaultValue;
}

bool GetXmlAttrBool(pugi::xml_node node, const QString& name, bool defaultValue)
{
    // Reading with an empty default sends a missing attribute down the same path as an unreadable
    // one, and the conversion supplies defaultValue for both.
    return XmlTextToBool(GetXmlAttrText(node, name, QString()), defaultValue);
}

// Geometry and order attributes are read for every component: the value is
// parsed from its stored bytes without making a text of it.
int32_t GetXmlAttrInt(pugi::xml_node node, const QString& name, int32_t defaultValue)
{
    // The number is read in 64 bits and then tested, so a stored value too large for 32 bits gives
    // the default and does not wrap.
    const int64_t value = GetXmlAttrInt64(node, name, int64_t(defaultValue));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(value);
}

int64_t GetXmlAttrInt64(pugi::xml_node node, const QString& name, int64_t defaultValue)
{
    const char* value = FindAttrValue(node, name);
    return value ? XmlUtf8ToInt64(value, defaultValue) : defaultValue;
}

float GetXmlAttrFloat(pugi::xml_node node, const QString& name, float defaultValue)
{
    return XmlTextToFloat(GetXmlAttrText(node, name, QString()), defaultValue);
}

float GetXmlAttrFloat(pugi::xml_node node, const char* name, float defaultValue)
{
    const pugi::xml_attribute attr = node.attribute(name);
    // A missing attribute still goes through XmlTextToFloat, so the default gets the same clamping
    // as in the overload taking a QString.
    if (!attr)
        return XmlTextToFloat(QString(), defaultValue);
    // Geometry is stored as whole numbers: an optional minus sign and at
    // most 15 digits are exact in a double, as the general parse gives them.
    const char* value = attr.value();
    const bool negative = *value == '-';
    const char* digits = negative ? value + 1 : value;
    qint64 number = 0;
    int count = 0;
    // The limit lets the loop take a 16th digit, which makes count 16 and so shows that the number
    // is too long for the short way. Sixteen digits still fit in 64 bits, so number cannot
    // overflow.
    for (; digits[count] >= '0' && digits[count] <= '9' && count <= 15; ++count)
        number = number * 10 + (digits[count] - '0');
    // Whatever is not purely a whole number is left to the general parse: "12.5" stops at the
    // point with count 2 and a character remaining, "-" has no digits, and "+5" stops at once.
    // "-120" passes with count 3.
    if (count == 0 || count > 15 || digits[count] != 0)
        return XmlTextToFloat(QString::fromUtf8(value), defaultValue);
    // The sign is applied after the conversion to double, because an integer zero has no sign and
    // "-0" would lose it.
    const double whole = negative ? -double(number) : double(number);
    return static_cast<float>(ClampGeometryValue(whole, defaultValue));
}

QString GetXmlChildText(pugi::xml_node node, const QString& name, const QString& defaultValue)
{
    const pugi::xml_node child = FindXmlChild(node, name);
    // The default applies only when the child is missing; an empty child gives an empty text. The
    // number and flag readers below turn that empty text into their own default.
    return child ? XmlTextContent(child) : defaultValue;
}

bool GetXmlChildBool(pugi::xml_node node, const QString& name, bool defaultValue)
{
    return XmlTextToBool(GetXmlChildText(node, name, QString()), defaultValue);
}

int32_t GetXmlChildInt(pugi::xml_node node, const QString& name, int32_t defaultValue)
{
    return XmlTextToInt(GetXmlChildText(node, name, QString()), defaultValue);
}

int64_t GetXmlChildInt64(pugi::xml_node node, const QString& name, int64_t defaultValue)
{
    return XmlTextToInt64(GetXmlChildText(node, name, QString()), defaultValue);
}

void SetXmlAttrText(pugi::xml_node node, const QString& name, const QString& value)
{
    // The converted value is a temporary that lasts to the end of this statement, long enough
    // because set_value copies the bytes into the document.
    FindOrAddAttr(node, name).set_value(TUtf8Text(value).Data());
}

void SetXmlAttrText(pugi::xml_node node, const char* name, const QString& value)
{
    FindOrAddAttr(node, name).set_value(TUtf8Text(value).Data());
}

// Adds without looking for an existing attribute, which saves the search. The caller must know
// that the name is not there yet: a duplicate would be stored behind the first, and the readers
// here return the first.
void AppendXmlAttrText(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(TUtf8Text(value).Data());
}

void SetXmlAttrBool(pugi::xml_node node, const QString& name, bool value)
{
    SetXmlAttrText(node, name, XmlBoolText(value));
}

void SetXmlAttrBool(pugi::xml_node node, const char* name, bool value)
{
    FindOrAddAttr(node, name).set_value(value ? "True" : "False");
}

// pugixml writes integers in the same plain decimal form, without the
// detour through a text of our own (every component writes a handful).
void SetXmlAttrInt(pugi::xml_node node, const QString& name, int32_t value)
{
    // The cast settles which set_value overload is taken, so the value is written as a decimal
    // number.
    FindOrAddAttr(node, name).set_value(static_cast<int>(value));
}

void SetXmlAttrInt64(pugi::xml_node node, const QString& name, int64_t value)
{
    // int64_t is long on some platforms and long long on others; the cast picks the same overload
    // on all of them.
    FindOrAddAttr(node, name).set_value(static_cast<long long>(value));
}

void SetXmlAttrFloat(pugi::xml_node node, const QString& name, float value)
{
    SetXmlAttrText(node, name, FloatToTextInvariant(value));
}

void SetXmlChildText(pugi::xml_node node, const QString& name, const QString& value)
{
    pugi::xml_node child = FindXmlChild(node, name);
    if (!child)
        child = node.append_child(TUtf8Text(name).Data());
    // The child's whole content goes, nested elements included, while its attributes and its place
    // among its siblings stay.
    child.remove_children();
    // An empty value leaves the element in place without a text node. GetXmlChildText then still
    // finds the child and returns an empty text, not its default.
    if (!value.isEmpty())
        child.append_child(pugi::node_pcdata).set_value(TUtf8Text(value).Data());
}

void SetXmlChildUtf8(pugi::xml_node node, const char* name, const char* value)
{
    // Does the same as SetXmlChildText for text that is UTF-8 already. value must not be null, and
    // must not point into the child's present content, which is removed before value is read.
    pugi::xml_node child = node.first_child();
    while (child && (child.type() != pugi::node_element || std::strcmp(child.name(), name) != 0))
        child = child.next_sibling();
    if (!child)
        child = node.append_child(name);
    child.remove_children();
    if (*value)
        child.append_child(pugi::node_pcdata).set_value(value);
}

void SetXmlChildBool(pugi::xml_node node, const QString& name, bool value)
{
    SetXmlChildText(node, name, XmlBoolText(value));
}

void SetXmlChildInt(pugi::xml_node node, const QString& name, int32_t value)
{
    SetXmlChildText(node, name, QString::number(value));
}

void SetXmlChildInt64(pugi::xml_node node, const QString& name, int64_t value)
{
    SetXmlChildText(node, name, QString::number(qlonglong(value)));
}

void ClearXmlNode(pugi::xml_node node)
{
    // Only the content goes: the node keeps its name and its place in the parent, and handles to
    // it stay valid. Handles to its former children do not.
    node.remove_attributes();
    node.remove_children();
}

// Makes node's attributes and children a deep copy of source's, while node keeps its own name. A
// null source just leaves node empty.
void CopyXmlNodeContent(pugi::xml_node node, pugi::xml_node source)
{
    // Clearing the node would destroy a source that lies within it, and
    // copying into a node within the source would read what is being written,
    // so overlapping trees are copied from a snapshot.
    pugi::xml_document snapshot;
    // Both directions are tested, and the same node passed twice counts as overlapping. From here
    // source points into the snapshot, which is therefore declared outside this block and lives
    // until both loops are done.
    if (source && (IsSelfOrDescendant(source, node) || IsSelfOrDescendant(node, source)))
        source = snapshot.append_copy(source);

    ClearXmlNode(node);
    // The node was just cleared, so attributes can be appended without a search, and they keep
    // their order.
    for (pugi::xml_attribute attr = source.first_attribute(); attr; attr = attr.next_attribute())
        node.append_attribute(attr.name()).set_value(attr.value());
    for (pugi::xml_node child = source.first_child(); child; child = child.next_sibling())
        node.append_copy(child);
}
