// The "interactiveData" subtree of a component's element: entries with their
// area and events, down to the parameters, whose values carry a type code so
// that they read back as the kind of number they were.
#include "model/interactions/UVellInteractiveEntries.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"

#include <QMetaEnum>

#include <charconv>
#include <string>

namespace {

// The type codes of parameter values in the files.
constexpr int VarInteger = 3;
constexpr int VarFloat = 4;
constexpr int VarBoolean = 11;
constexpr int VarInt64 = 20;
constexpr int VarText = 256;

// Chooses the code by the type the variant holds, not by its content: the text "12" stays text
// (256), the int 12 gives 3. ValueText and ReadValue both branch on this code, so a type moved to
// another group here must still fit what those two do with it.
int VarTypeOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return VarBoolean;
    case QMetaType::Float:
    case QMetaType::Double:
        return VarFloat;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return VarInteger;
    // Unsigned 32-bit values take the 64-bit code, because their upper half does not fit the
    // qint32 that ReadValue makes for code 3: 4294967295 would be refused there, but reads back
    // under code 20.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return VarInt64;
    // An invalid variant lands here as well, so a parameter without a value is stored as text.
    default:
        return VarText;
    }
}

// Expects the code VarTypeOf gave for this same value; with another one the variant would be
// converted before it is written.
QString ValueText(const QVariant& value, int varType)
{
    switch (varType) {
    case VarBoolean:
        return XmlBoolText(value.toBool());
    case VarFloat:
        // A float is written from its own precision. Widened to double first, 0.1f would come out
        // as 0.10000000149011612.
        return value.metaType().id() == QMetaType::Float ? ShortestFloatText(value.toFloat())
                                                         : ShortestDoubleText(value.toDouble());
    case VarInteger:
    case VarInt64:
        return value.metaType().id() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                             : QString::number(value.toLongLong());
    default:
        // A null value becomes an empty text, and under the text code it comes back as a text
        // value.
        return value.isNull() ? QString() : value.toString();
    }
}

// The exception passes through all the readers up to ImportXml, so one bad value drops the whole
// entry that holds it.
[[noreturn]] void RaiseValueError(const QString& text, int varType)
{
    throw EConvertError(QStringLiteral("\"%1\" is no value of type %2").arg(text).arg(varType));
}

// Takes the words in any letter case and, failing that, a whole number, where anything but 0 is
// true: "-1" gives true, "0" false. Empty text is neither and raises.
bool ReadBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    if (!ok)
        RaiseValueError(text, VarBoolean);
    return number != 0;
}

// Parses with a point as the decimal separator in every locale, and the number must fill the whole
// trimmed text: "1.5" gives 1.5, while "1,5" stops at the comma and raises.
double ReadDouble(const QString& text)
{
    const std::string bytes = text.trimmed().toStdString();
    double value = 0;
    const char* first = bytes.data();
    const char* last = bytes.data() + bytes.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over first.
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    // The error code covers text that is no number and one out of range, such as 1e999; the end
    // pointer covers characters left over after a valid number.
    if (bytes.empty() || result.ec != std::errc() || result.ptr != last)
        RaiseValueError(text, VarFloat);
    return value;
}

// The inverse of ValueText. The variant gets the type that belongs to the code, so a value saved
// as a float returns as a double and a short as a qint32.
QVariant ReadValue(const QString& text, int varType)
{
    bool ok = true;
    switch (varType) {
    case VarBoolean:
        return ReadBoolean(text);
    case VarFloat:
        return ReadDouble(text);
    // A number beyond 32 bits raises here instead of wrapping: 2147483648 is refused under code 3.
    case VarInteger: {
        const qint32 value = text.trimmed().toInt(&ok);
        if (!ok)
            RaiseValueError(text, varType);
        return value;
    }
    case VarInt64: {
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            RaiseValueError(text, varType);
        return value;
    }
    default:
        // Text is kept as it stands, spaces included. Unknown codes end here too, among them the 0
        // that ReadCommand passes when the attribute is absent.
        return text;
    }
}

// The mode's name as written; an unknown value writes an empty name, which
// reads back as the default.
const char* ExecModeKey(TInteractiveExecuteMode mode)
{
    const char* key = QMetaEnum::fromType<TInteractiveExecuteMode>().valueToKey(int(mode));
    return key ? key : "";
}

// A stored mode without the attribute or with an unknown name runs in
// sequence.
TInteractiveExecuteMode ReadExecMode(pugi::xml_node node)
{
    const QByteArray name = GetXmlAttrText(node, QStringLiteral("execMode"), QString()).toUtf8();
    bool ok = false;
    // keyToValue returns -1 for an unknown name, which could also be a real enum value, so the
    // flag decides and not the number.
    const int value = QMetaEnum::fromType<TInteractiveExecuteMode>().keyToValue(name.constData(), &ok);
    return ok ? TInteractiveExecuteMode(value) : TInteractiveExecuteMode::emSequence;
}

// The writers below fill elements they have just appended: each attribute is
// appended, with no search for one of the same name, under a name already in
// UTF-8 (a page of menus writes thousands of them).
void SetEncoded(pugi::xml_node node, const char* name, const QString& text)
{
    AppendXmlAttrText(node, name, URLEncodeSafe(text));
}

void SetBool(pugi::xml_node node, const char* name, bool value)
{
    node.append_attribute(name).set_value(value ? "True" : "False");
}

void SetLatin1(pugi::xml_node node, const char* name, const char* value)
{
    node.append_attribute(name).set_value(value);
}

// The counterpart of SetEncoded. An attribute has to use the encoded pair or the plain pair on
// both sides, or its text comes back changed; titles and descriptions are encoded, while names,
// IDs and values are plain.
QString GetDecoded(pugi::xml_node node, const char* name)
{
    return URLDecodeSafe(GetXmlAttrText(node, QLatin1String(name), QString()));
}

bool GetBool(pugi::xml_node node, const char* name)
{
    return GetXmlAttrBool(node, QLatin1String(name), false);
}

QString GetText(pugi::xml_node node, const char* name)
{
    return GetXmlAttrText(node, QLatin1String(name), QString());
}

// ---------------------------------------------------------------- writing

void WriteParam(pugi::xml_node parent, const TInteractiveCommandParam& param)
{
    pugi::xml_node node = parent.append_child("param");
    // The code is worked out once and used for both the text and the "varType" attribute, so the
    // two agree on reading: the double 2.5 is stored as value "2.5" with varType 4.
    const int varType = VarTypeOf(param.Value);
    AppendXmlAttrText(node, "name", param.ParamName);
    AppendXmlAttrText(node, "value", ValueText(param.Value, varType));
    node.append_attribute("varType").set_value(varType);
    SetEncoded(node, "description", param.Description);
}

// Run-time state is left out: BindTargets works out UsedDelay and sets the component references
// again before a run.
void WriteCommand(pugi::xml_node parent, const TInteractiveCommand& command)
{
    pugi::xml_node node = parent.append_child("command");
    AppendXmlAttrText(node, "name", command.CmdName);
    SetBool(node, "isChecked", command.IsChecked);
    // The attribute is spelled "descrition" in the files, and ReadCommand looks for the same
    // spelling. Changing it would lose the descriptions of files already saved.
    SetEncoded(node, "descrition", command.Descrition);
    for (const auto& param : command.Params.Items)
        WriteParam(node, *param);
}

// comID is the ID of the component being exported. It is handed down from ExportXml through each
// level only for the comparison below.
void WriteTarget(pugi::xml_node parent, const TInteractiveTarget& target, const QString& comID)
{
    pugi::xml_node node = parent.append_child("target");
    AppendXmlAttrText(node, "targetID", target.TargetID);
    // Tells a copy of the component that the interaction drives the copy
    // itself, not the original.
    if (target.TargetID == comID)
        SetBool(node, "IsNeedReplaceAsSelfID", true);
    SetBool(node, "isChecked", target.IsChecked);
    SetBool(node, "isAutoRecovery", target.IsAutoRecovery);
    SetBool(node, "isLoop", target.IsLoop);
    SetLatin1(node, "execMode", ExecModeKey(target.ExecMode));
    for (const auto& command : target.CommandItems.Items)
        WriteCommand(node, *command);
}

// Targets are written in list order, and ReadBehaviour appends them in the same order, so a
// sequence keeps its steps.
void WriteBehaviour(pugi::xml_node parent, const TInteractiveBehaviour& behaviour, const QString& comID)
{
    pugi::xml_node node = parent.append_child("behaviour");
    SetEncoded(node, "title", behaviour.Title);
    SetBool(node, "isChecked", behaviour.IsChecked);
    SetBool(node, "isWait", behaviour.IsWait);
    SetBool(node, "isLoop", behaviour.IsLoop);
    SetLatin1(node, "execMode", ExecModeKey(behaviour.ExecMode));
    for (const auto& target : behaviour.TargetItems.Items)
        WriteTarget(node, *target, comID);
}

void WriteEntry(pugi::xml_node parent, const TInteractiveEntry& entry, const QString& comID)
{
    pugi::xml_node node = parent.append_child("entry");
    SetEncoded(node, "title", entry.Title);
    // The area adds itself to the entry's element; ReadEntry looks for it there as the child
    // "area".
    entry.Area.WriteElement(node);
    pugi::xml_node events = node.append_child("events");
    // This is the title of the data object, kept on the "events" element apart from the entry's
    // own title above.
    SetEncoded(events, "title", entry.Data->Title);
    for (const auto& event : entry.Data->EventItems.Items) {
        // An event without behaviours is not stored, so the file can hold fewer events than memory
        // does. ReadEntry applies the same rule on the way back.
        if (event->BehaviourItems.IsEmpty())
            continue;
        pugi::xml_node eventNode = events.append_child("event");
        AppendXmlAttrText(eventNode, "eventType", event->EventType);
        SetBool(eventNode, "isChecked", event->IsChecked);
        for (const auto& behaviour : event->BehaviourItems.Items)
            WriteBehaviour(eventNode, *behaviour, comID);
    }
}

// ---------------------------------------------------------------- reading

std::unique_ptr<TInteractiveCommand> ReadCommand(pugi::xml_node node)
{
    auto command = std::make_unique<TInteractiveCommand>();
    command->CmdName = GetText(node, "name");
    command->IsChecked = GetBool(node, "isChecked");
    command->Descrition = GetDecoded(node, "descrition");
    // Text and comment nodes are children too in pugixml, hence the type test. Element names are
    // not compared: whatever element stands here is read as a parameter.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        auto param = std::make_unique<TInteractiveCommandParam>();
        param->ParamName = GetText(child, "name");
        param->Description = GetDecoded(child, "description");
        // This can raise. The half-built command and the nodes above it are still held by
        // unique_ptrs in the callers, so they are freed as the exception passes.
        param->Value = ReadValue(GetText(child, "value"), GetXmlAttrInt(child, QStringLiteral("varType"), 0));
        command->Params.Add(std::move(param));
    }
    return command;
}

// The target comes back with its stored fields only. Master stays null, and the component
// references stay empty until BindTargets or BindTargetCom sets them.
std::unique_ptr<TInteractiveTarget> ReadTarget(pugi::xml_node node)
{
    auto target = std::make_unique<TInteractiveTarget>();
    target->TargetID = GetText(node, "targetID");
    target->IsChecked = GetBool(node, "isChecked");
    target->IsAutoRecovery = GetBool(node, "isAutoRecovery");
    target->IsLoop = GetBool(node, "isLoop");
    target->ExecMode = ReadExecMode(node);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            target->CommandItems.Add(ReadCommand(child));
    return target;
}

std::unique_ptr<TInteractiveBehaviour> ReadBehaviour(pugi::xml_node node)
{
    auto behaviour = std::make_unique<TInteractiveBehaviour>();
    behaviour->Title = GetDecoded(node, "title");
    behaviour->IsChecked = GetBool(node, "isChecked");
    behaviour->IsWait = GetBool(node, "isWait");
    behaviour->IsLoop = GetBool(node, "isLoop");
    // Without a readable mode the behaviour becomes emSequence, although a newly made one starts
    // as emParallel.
    behaviour->ExecMode = ReadExecMode(node);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            behaviour->TargetItems.Add(ReadTarget(child));
    return behaviour;
}

std::unique_ptr<TInteractiveEvent> ReadEvent(pugi::xml_node node)
{
    auto event = std::make_unique<TInteractiveEvent>();
    event->EventType = GetText(node, "eventType");
    // An event stored without a type counts as a click.
    if (event->EventType.isEmpty())
        event->EventType = QStringLiteral("atClick");
    event->IsChecked = GetBool(node, "isChecked");
    // The constructor has put in a default behaviour. Left there, it would stay first in the list,
    // where BehaviourToRun would pick it instead of the stored one, and the test for empty events
    // in ReadEntry would never apply.
    event->BehaviourItems.Clear();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            event->BehaviourItems.Add(ReadBehaviour(child));
    return event;
}

} // namespace

// The node is emptied first because the writers only append; a second export into the same node
// would otherwise double its entries.
void TInteractiveEntries::ExportXml(pugi::xml_node node, const QString& comID) const
{
    ClearXmlNode(node);
    for (const auto& entry : Items.Items)
        WriteEntry(node, *entry, comID);
}

// Replaces the present entries, even when the node has none. A skipped entry leaves no gap: if the
// second of three is broken, the third gets index 1.
void TInteractiveEntries::ImportXml(pugi::xml_node node, const QString&)
{
    Clear();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        try {
            ReadEntry(child);
        } catch (const std::exception&) {
            // One broken entry must not cost the component its other ones.
        }
    }
}

// Builds the entry completely before adding it, so an exception leaves the list as it was. The
// result is owned by the list.
TInteractiveEntry* TInteractiveEntries::ReadEntry(pugi::xml_node node)
{
    auto entry = std::make_unique<TInteractiveEntry>();
    entry->Title = GetDecoded(node, "title");
    // Without an "area" element the entry keeps its default area, and without "events" it has no
    // events; neither is an error.
    if (pugi::xml_node area = FindXmlChild(node, QStringLiteral("area")))
        entry->Area.ReadElement(area);
    if (pugi::xml_node events = FindXmlChild(node, QStringLiteral("events"))) {
        entry->Data->Title = GetDecoded(events, "title");
        for (pugi::xml_node child = events.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            std::unique_ptr<TInteractiveEvent> event = ReadEvent(child);
            // An event that is not moved into the list is freed at the end of this pass.
            if (!event->BehaviourItems.IsEmpty())
                entry->Data->EventItems.Add(std::move(event));
        }
    }
    // The list stores pointers, so this address stays valid when later entries make the vector
    // grow; it ends with the entry itself.
    return &Items.Add(std::move(entry));
}
