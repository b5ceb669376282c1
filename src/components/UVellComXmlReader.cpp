#include "components/UVellComXmlReader.h"

#include "Karvex/Error.h"
#include "Karvex/NumberText.h"
#include "Libs/QxLib/UXmlHelpers.h"
#include "components/UVellComDefaultData.h"

namespace {

const TVellComDefaultDataMaps* GScopedMaps = nullptr;

const TVellComDefaultDataMaps& CurrentMaps()
{
    return GScopedMaps ? *GScopedMaps : ComDefaultDataMaps();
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

QString TVellComXmlReader::DefaultOf(const QString& propName)
{
    const TVellComDefaultData* defaults = Defaults();
    return defaults ? defaults->GetDefault(propName) : QString();
}

QString TVellComXmlReader::ReadXmlString(const QString& propName)
{
    const pugi::xml_node child = FChildNames.Find(BoundNode(), propName);
    if (!child)
        return DefaultOf(propName);
    // Only names the element holds matter to what is kept unread; most
    // reads find nothing and take the default.
    FReadNames.insert(propName);
    return XmlTextContent(child);
}

void TVellComXmlReader::WriteXmlString(const QString& propName, const QString& value)
{
    const pugi::xml_node node = BoundNode();
    if (value != DefaultOf(propName))
        SetXmlChildText(node, propName, value);
}

bool TVellComXmlReader::ReadXmlBoolean(const QString& propName)
{
    return XmlTextToBool(ReadXmlString(propName), false);
}

qint64 TVellComXmlReader::ReadXmlInteger(const QString& propName)
{
    return XmlTextToInt64(ReadXmlString(propName), 0);
}

float TVellComXmlReader::ReadXmlFloat(const QString& propName)
{
    return float(ClampGeometryValue(TextToFloatDefInvariant(ReadXmlString(propName), 0)));
}

void TVellComXmlReader::WriteXmlBoolean(const QString& propName, bool value)
{
    WriteXmlString(propName, ComXmlBoolText(value));
}

void TVellComXmlReader::WriteXmlInteger(const QString& propName, qint64 value)
{
    WriteXmlString(propName, ComXmlIntText(value));
}

void TVellComXmlReader::WriteXmlFloat(const QString& propName, float value)
{
    WriteXmlString(propName, ComXmlFloatText(value));
}
