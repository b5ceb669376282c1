#include "components/UVellComXmlReader.h"

#include "Karvex/Error.h"
#include "Karvex/NumberText.h"
#include "Libs/QxLib/UUtf8Text.h"
#include "Libs/QxLib/UXmlHelpers.h"
#include "components/UVellComDefaultData.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

const TVellComDefaultDataMaps* GScopedMaps = nullptr;

const TVellComDefaultDataMaps& CurrentMaps()
{
    return GScopedMaps ? *GScopedMaps : ComDefaultDataMaps();
}

// As SetXmlChildText does, under a name from the source whose bytes are
// the stored name as they stand.
void SetChildText(pugi::xml_node node, const TXmlKey& name, const QString& value)
{
    pugi::xml_node child = node.first_child();
    while (child && (child.type() != pugi::node_element || !name.NamesStored(child.name())))
        child = child.next_sibling();
    if (!child)
        child = node.append_child(name.Literal());
    child.remove_children();
    if (!value.isEmpty())
        child.append_child(pugi::node_pcdata).set_value(TUtf8Text(value).Data());
}

const TVellComDefaultValue& NoDefault()
{
    static const TVellComDefaultValue none;
    return none;
}

} // namespace

TComDefaultDataScope::TComDefaultDataScope(const TVellComDefaultDataMaps& maps) : FPrevious(GScopedMaps)
{
    GScopedMaps = &maps;
}

TComDefaultDataScope::~TComDefaultDataScope()
{
    GScopedMaps = FPrevious;
}

QString ComXmlBoolText(bool value)
{
    return XmlBoolText(value);
}

QString ComXmlFloatText(float value)
{
    return FloatToTextInvariant(double(value));
}

QString ComXmlIntText(qint64 value)
{
    return QString::number(value);
}

const TVellComDefaultData* TVellComXmlReader::Defaults()
{
    // Looked up once: the table never changes after start-up.
    if (!FComDefaultData && !FTypeID.isEmpty())
        FComDefaultData = &CurrentMaps().GetComDefaultData(FTypeID);
    return FComDefaultData;
}

pugi::xml_node TVellComXmlReader::BoundNode() const
{
    if (!FXmlNode)
        throw EAssertionFailed(QStringLiteral("The property bag has no component element bound."));
    return FXmlNode;
}

QString TVellComXmlReader::DefaultOf(const TXmlKey& propName)
{
    return DefaultValueOf(propName).Text;
}

QString TVellComXmlReader::ReadXmlString(const TXmlKey& propName)
{
    const pugi::xml_node child = FChildNames.Find(BoundNode(), propName);
    return child ? ReadPresent(propName, child) : DefaultOf(propName);
}

void TVellComXmlReader::WriteXmlString(const TXmlKey& propName, const QString& value)
{
    const pugi::xml_node node = BoundNode();
    if (value == DefaultValueOf(propName).Text)
        return;
    if (propName.Literal() && propName.IsPlain())
        SetChildText(node, propName, value);
    else
        SetXmlChildText(node, propName.Text(), value);
}

const TVellComDefaultValue& TVellComXmlReader::DefaultValueOf(const TXmlKey& propName)
{
    const TVellComDefaultData* defaults = Defaults();
    return defaults ? defaults->GetDefaultValue(propName) : NoDefault();
}

QString TVellComXmlReader::ReadPresent(const TXmlKey& propName, pugi::xml_node child)
{
    // Only names the element holds matter to what is kept unread; most
    // reads find nothing and take the default. An element holds a few such
    // values: room for them at once, not grown one by one.
    if (FReadNames.capacity() == 0)
        FReadNames.reserve(4);
    if (propName.Literal() && propName.IsPlain())
        FReadNames.push_back({propName.Literal(), QString(), child});
    else
        FReadNames.push_back({nullptr, propName.Text(), child});
    return XmlTextContent(child);
}

bool TVellComXmlReader::HasRead(const char* name) const
{
    // A plain name names a stored one exactly when their bytes are equal.
    return std::any_of(FReadNames.begin(), FReadNames.end(), [name](const TReadName& read) {
        return read.Literal ? std::strcmp(name, read.Literal) == 0 : XmlNameEquals(name, read.Text);
    });
}

bool TVellComXmlReader::HasReadChild(pugi::xml_node child) const
{
    // A kind that changes the element it reads may remove a child it read
    // and append another in its place: the name is checked as well.
    for (const TReadName& read : FReadNames)
        if (read.Node == child)
            return read.Literal ? std::strcmp(child.name(), read.Literal) == 0 : XmlNameEquals(child.name(), read.Text);
    return false;
}

// Most values are left out: their default is taken in the form read before.
bool TVellComXmlReader::ReadXmlBoolean(const TXmlKey& propName)
{
    const pugi::xml_node child = FChildNames.Find(BoundNode(), propName);
    return child ? XmlTextToBool(ReadPresent(propName, child), false) : DefaultValueOf(propName).AsBool;
}

qint64 TVellComXmlReader::ReadXmlInteger(const TXmlKey& propName)
{
    const pugi::xml_node child = FChildNames.Find(BoundNode(), propName);
    return child ? XmlTextToInt64(ReadPresent(propName, child), 0) : DefaultValueOf(propName).AsInteger;
}

float TVellComXmlReader::ReadXmlFloat(const TXmlKey& propName)
{
    const pugi::xml_node child = FChildNames.Find(BoundNode(), propName);
    if (!child)
        return DefaultValueOf(propName).AsFloat;
    return float(ClampGeometryValue(TextToFloatDefInvariant(ReadPresent(propName, child), 0)));
}

// Most values written are their kind's default: that is found from the value
// itself wherever the default's text is what the value would be written as,
// and a text is made only for a value that is kept, in a buffer of its own.
void TVellComXmlReader::WriteXmlBoolean(const TXmlKey& propName, bool value)
{
    const pugi::xml_node node = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName);
    const char* text = value ? "True" : "False";
    if (defaultValue.BoolWritesText ? value == defaultValue.AsBool : defaultValue.Text == QLatin1String(text))
        return;
    WriteText(node, propName, defaultValue, text);
}

void TVellComXmlReader::WriteXmlInteger(const TXmlKey& propName, qint64 value)
{
    const pugi::xml_node node = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName);
    if (defaultValue.IntegerWritesText && value == defaultValue.AsInteger)
        return;
    char text[24];
    *std::to_chars(text, text + sizeof(text) - 1, value).ptr = 0;
    if (!defaultValue.IntegerWritesText && defaultValue.Text == QLatin1String(text))
        return;
    WriteText(node, propName, defaultValue, text);
}

void TVellComXmlReader::WriteXmlFloat(const TXmlKey& propName, float value)
{
    const pugi::xml_node node = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName);
    // Two floats that differ never share a text, and 0 and -0 both give "0".
    if (defaultValue.FloatWritesText && value == defaultValue.AsFloat)
        return;
    const TFloatText text = FloatTextInvariant(double(value));
    if (!defaultValue.FloatWritesText && defaultValue.Text == QLatin1String(text.Data, text.Size))
        return;
    WriteText(node, propName, defaultValue, text.Data);
}

void TVellComXmlReader::WriteText(pugi::xml_node node, const TXmlKey& propName,
                                  const TVellComDefaultValue& defaultValue, const char* utf8Text)
{
    // A stored name ends at its first NUL, whichever bytes stand for it.
    if (!defaultValue.Utf8Name.isEmpty())
        SetXmlChildUtf8(node, defaultValue.Utf8Name.constData(), utf8Text);
    else if (propName.Literal())
        SetXmlChildUtf8(node, propName.Literal(), utf8Text);
    else
        SetXmlChildUtf8(node, propName.Text().toUtf8().constData(), utf8Text);
}
