#include "model/components/core/UVellComXmlReader.h"

#include "base/core/Error.h"
#include "base/core/NumberText.h"
#include "base/utils/UUtf8Text.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UXmlUtf8Int.h"
#include "model/components/core/UVellComDefaultData.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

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

// How far ahead of the expected step a lookup looks for its name, for an
// element that leaves out a few lookups its kind's plan has.
constexpr std::ptrdiff_t PlanLookAhead = 8;
// A plan is a kind's reading or writing code: a few hundred lookups at most.
constexpr size_t MaxPlanSteps = 1024;

// The bytes of a child holding one text node and nothing else, the form the
// bag writes every value in; nullptr for any other child.
const char* SingleText(pugi::xml_node child)
{
    const pugi::xml_node first = child.first_child();
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    return nullptr;
}

// The end of an ASCII text, or nullptr when it holds any other byte.
const char* AsciiEnd(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return nullptr;
    return text;
}

// The ASCII characters a text's trimming takes as spaces.
bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A number in an ASCII text, read as the invariant float reading reads its
// text: spaces around it ignored, a plus sign but no plus before a minus,
// the whole text one number.
std::optional<double> AsciiNumber(const char* begin, const char* end)
{
    while (begin != end && IsAsciiSpace(*begin))
        ++begin;
    while (end != begin && IsAsciiSpace(end[-1]))
        --end;
    return ParseInvariantBytes(begin, end);
}

bool EqualsIgnoringAsciiCase(const char* begin, const char* end, const char* lower)
{
    for (; begin != end && *lower; ++begin, ++lower)
        if ((*begin >= 'A' && *begin <= 'Z' ? char(*begin + ('a' - 'A')) : *begin) != *lower)
            return false;
    return begin == end && !*lower;
}

// An ASCII text as a Boolean: "True"/"False" in any case, else a number
// other than 0, else false.
bool AsciiBoolean(const char* begin, const char* end)
{
    if (EqualsIgnoringAsciiCase(begin, end, "true"))
        return true;
    if (EqualsIgnoringAsciiCase(begin, end, "false"))
        return false;
    const std::optional<double> number = AsciiNumber(begin, end);
    return number && !std::isnan(*number) && *number != 0;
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

const TVellComDefaultData* TVellComXmlReader::Defaults()
{
    // Looked up once: the table never changes after start-up.
    if (!FComDefaultData && !FTypeID.isEmpty())
        FComDefaultData = &CurrentMaps().GetComDefaultData(FTypeID);
    return FComDefaultData;
}

TVellComXmlReader::~TVellComXmlReader()
{
    EndLookups();
}

void TVellComXmlReader::SetComXmlNode(pugi::xml_node node)
{
    // A kind may bind its element again while reading it: the lookups go on.
    if (node != FXmlNode)
        EndLookups();
    FXmlNode = node;
    FChildNames.Reset();
    FReadHeld = false;
}

void TVellComXmlReader::SetHeldComXmlNode(pugi::xml_node node)
{
    SetComXmlNode(node);
    FChildNames.Hold(node);
    FReadHeld = FReadNames.empty();
}

void TVellComXmlReader::ThrowUnbound()
{
    throw EAssertionFailed(QStringLiteral("The property bag has no component element bound."));
}

QString TVellComXmlReader::LookUpString(const TXmlKey& propName)
{
    const pugi::xml_node element = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Read);
    const pugi::xml_node child = FChildNames.Find(element, propName);
    return IsNode(child) ? ReadPresent(propName, child) : defaultValue.Text;
}

void TVellComXmlReader::WriteXmlString(const TXmlKey& propName, const QString& value)
{
    const pugi::xml_node node = BoundNode();
    if (value == DefaultValueOf(propName, TVellComLookupKind::Write).Text)
        return;
    FChildNames.Release();
    FReadHeld = false;
    if (propName.Literal() && propName.IsPlain())
        SetChildText(node, propName, value);
    else
        SetXmlChildText(node, propName.Text(), value);
}

const TVellComDefaultValue& TVellComXmlReader::HashedDefaultValueOf(const TXmlKey& propName)
{
    const TVellComDefaultData* defaults = Defaults();
    return defaults ? defaults->GetDefaultValue(propName) : NoDefault();
}

// The first lookup of an element takes the plan that starts with its name,
// or learns one. A name made at run time starts none.
void TVellComXmlReader::StartLookups(const TXmlKey& propName, TVellComLookupKind kind)
{
    FLookupsStarted = true;
    const TVellComDefaultData* defaults = Defaults();
    if (!defaults || !propName.Literal())
        return;
    if (const TVellComLookupPlan* plan = defaults->LookupPlans().Find(kind, propName.Literal(), propName.Size())) {
        FNextStep = plan->Steps.data();
        FPlanEnd = plan->Steps.data() + plan->Steps.size();
        return;
    }
    FRecording = std::make_unique<TVellComLookupPlan>();
    FRecording->Kind = kind;
    FRecording->Steps.reserve(64);
}

void TVellComXmlReader::EndLookups()
{
    if (FRecording && FComDefaultData)
        FComDefaultData->LookupPlans().Offer(std::move(FRecording));
    FRecording.reset();
    FNextStep = FPlanEnd = nullptr;
    FLookupsStarted = false;
}

const TVellComDefaultValue& TVellComXmlReader::DefaultValueOffPlan(const TXmlKey& propName, TVellComLookupKind kind)
{
    if (!FLookupsStarted) {
        StartLookups(propName, kind);
        if (FNextStep != FPlanEnd)
            return DefaultValueOf(propName, kind);
    }
    // A step or two the element did not take (a value read only under some
    // condition): the name is found a little further on. A name the plan
    // does not have next leaves the expected step where it is.
    if (propName.Literal()) {
        const TVellComLookupStep* const end = FPlanEnd - FNextStep > PlanLookAhead ? FNextStep + PlanLookAhead : FPlanEnd;
        for (const TVellComLookupStep* step = FNextStep; step != end; ++step)
            if (step->Key == propName.Literal() && step->Size == propName.Size()) {
                FNextStep = step + 1;
                return *step->Value;
            }
    }
    const TVellComDefaultValue& value = HashedDefaultValueOf(propName);
    // Names made at run time may differ from one element to the next: only
    // names from the source make steps.
    if (FRecording && propName.Literal() && FRecording->Steps.size() < MaxPlanSteps)
        FRecording->Steps.push_back({propName.Literal(), propName.Size(), &value});
    return value;
}

void TVellComXmlReader::NoteRead(const TXmlKey& propName, pugi::xml_node child)
{
    // Only names the element holds matter to what is kept unread; most
    // reads find nothing and take the default.
    if (propName.Literal() && propName.IsPlain()) {
        FReadNames.push_back({propName.Literal(), child, 0});
        return;
    }
    FReadNames.push_back({nullptr, child, qsizetype(FReadTexts.size())});
    FReadTexts.push_back(propName.Text());
}

bool TVellComXmlReader::LookUpBoolean(const TXmlKey& propName)
{
    const pugi::xml_node element = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Read);
    const pugi::xml_node child = FChildNames.Find(element, propName);
    return IsNode(child) ? ReadPresentBoolean(propName, child) : defaultValue.AsBool;
}

qint64 TVellComXmlReader::LookUpInteger(const TXmlKey& propName)
{
    const pugi::xml_node element = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Read);
    const pugi::xml_node child = FChildNames.Find(element, propName);
    return IsNode(child) ? ReadPresentInteger(propName, child) : defaultValue.AsInteger;
}

float TVellComXmlReader::LookUpFloat(const TXmlKey& propName)
{
    const pugi::xml_node element = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Read);
    const pugi::xml_node child = FChildNames.Find(element, propName);
    return IsNode(child) ? ReadPresentFloat(propName, child) : defaultValue.AsFloat;
}

QString TVellComXmlReader::ReadPresent(const TXmlKey& propName, pugi::xml_node child)
{
    NoteRead(propName, child);
    return XmlTextContent(child);
}

// A value the element holds is read from its stored bytes where it is one
// ASCII text, with the answers of the text readers; any other through its
// text.
bool TVellComXmlReader::ReadPresentBoolean(const TXmlKey& propName, pugi::xml_node child)
{
    NoteRead(propName, child);
    if (const char* text = SingleText(child))
        if (const char* end = AsciiEnd(text))
            return AsciiBoolean(text, end);
    return XmlTextToBool(XmlTextContent(child), false);
}

qint64 TVellComXmlReader::ReadPresentInteger(const TXmlKey& propName, pugi::xml_node child)
{
    NoteRead(propName, child);
    if (const char* text = SingleText(child))
        return XmlUtf8ToInt64(text, 0);
    return XmlTextToInt64(XmlTextContent(child), 0);
}

float TVellComXmlReader::ReadPresentFloat(const TXmlKey& propName, pugi::xml_node child)
{
    NoteRead(propName, child);
    if (const char* text = SingleText(child))
        if (const char* end = AsciiEnd(text))
            return float(ClampGeometryValue(AsciiNumber(text, end).value_or(0)));
    return float(ClampGeometryValue(TextToFloatDefInvariant(XmlTextContent(child), 0)));
}

bool TVellComXmlReader::HasRead(const char* name) const
{
    // A plain name names a stored one exactly when their bytes are equal.
    return std::any_of(FReadNames.begin(), FReadNames.end(), [this, name](const TReadName& read) {
        return read.Literal ? std::strcmp(name, read.Literal) == 0 : XmlNameEquals(name, FReadTexts[read.TextIndex]);
    });
}

bool TVellComXmlReader::HasReadChild(pugi::xml_node child) const
{
    // A kind that changes the element it reads may remove a child it read
    // and append another in its place: the name is checked as well, unless
    // the element was held as it was.
    for (const TReadName& read : FReadNames)
        if (std::bit_cast<const void*>(read.Node) == std::bit_cast<const void*>(child))
            return FReadHeld || (read.Literal ? std::strcmp(child.name(), read.Literal) == 0
                                              : XmlNameEquals(child.name(), FReadTexts[read.TextIndex]));
    return false;
}

// Most values written are their kind's default: that is found from the value
// itself wherever the default's text is what the value would be written as,
// and a text is made only for a value that is kept, in a buffer of its own.
void TVellComXmlReader::WriteXmlBoolean(const TXmlKey& propName, bool value)
{
    const pugi::xml_node node = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Write);
    const char* text = value ? "True" : "False";
    if (defaultValue.BoolWritesText ? value == defaultValue.AsBool : defaultValue.Text == QLatin1String(text))
        return;
    WriteText(node, propName, defaultValue, text);
}

void TVellComXmlReader::WriteXmlInteger(const TXmlKey& propName, qint64 value)
{
    const pugi::xml_node node = BoundNode();
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Write);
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
    const TVellComDefaultValue& defaultValue = DefaultValueOf(propName, TVellComLookupKind::Write);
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
    // Whoever held the element unchanged, it changes now.
    FChildNames.Release();
    FReadHeld = false;
    // A stored name ends at its first NUL, whichever bytes stand for it.
    if (!defaultValue.Utf8Name.isEmpty())
        SetXmlChildUtf8(node, defaultValue.Utf8Name.constData(), utf8Text);
    else if (propName.Literal())
        SetXmlChildUtf8(node, propName.Literal(), utf8Text);
    else
        SetXmlChildUtf8(node, propName.Text().toUtf8().constData(), utf8Text);
}
