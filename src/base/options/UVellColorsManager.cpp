/*
 * Keeps two colour lists, a set of expanded modes and the open drop-down in one object made on
 * demand, and converts the first three to and from XML. Loading runs from LoadFromFile to ReadXml,
 * which fills the lists through ReadList and ReadColor; saving runs from SaveToFile to ToXml,
 * which uses WriteList and WriteColor. Both directions depend on the same element and attribute
 * names, so these must be changed together. FSaveRefused links them: a failed load can set it, and
 * SaveToFile then writes nothing. A new object starts empty, so Load has to run before stored
 * colours appear.
 */
#include "base/options/UVellColorsManager.h"

#include "base/core/Logger.h"
#include "base/core/OptionBase.h"
#include "base/utils/UXmlHelpers.h"
#include "base/options/UAppFolders.h"

#include <QFile>
#include <QMetaEnum>

#include <pugixml.hpp>
#include <sstream>

namespace {

// Used for writing only; ReadXml accepts a root element of any name.
const char* const RootName = "Plotvane";
const QString RecentName = QStringLiteral("recentColors");
const QString FavoriteName = QStringLiteral("favoriteColors");
const QString ExpandModesName = QStringLiteral("expandModes");
const QString GradientName = QStringLiteral("gradient");

QMetaEnum FillKindEnum()
{
    return QMetaEnum::fromType<TColorFillKind>();
}

QMetaEnum ExpandModeEnum()
{
    return QMetaEnum::fromType<TQxColorBoxExpandMode>();
}

void WriteColor(pugi::xml_node node, const TColorValue& value)
{
    SetXmlAttrInt64(node, QStringLiteral("color"), int64_t(value.Color));
    SetXmlAttrText(node, QStringLiteral("fillKind"),
                   QString::fromLatin1(FillKindEnum().valueToKey(int(value.FillKind))));
    // Written for every fill kind, so a solid colour keeps its gradient settings through a save
    // and a load. The tag has to match GradientName, by which ReadColor looks it up.
    pugi::xml_node gradient = node.append_child("gradient");
    SetXmlAttrInt64(gradient, QStringLiteral("startColor"), int64_t(value.Gradient.Color));
    SetXmlAttrInt64(gradient, QStringLiteral("endColor"), int64_t(value.Gradient.Color1));
    SetXmlAttrFloat(gradient, QStringLiteral("startRatio"), value.Gradient.ColorRatio);
    SetXmlAttrFloat(gradient, QStringLiteral("endRatio"), value.Gradient.ColorRatio1);
    SetXmlAttrInt(gradient, QStringLiteral("angle"), value.Gradient.Angle);
}

void WriteList(pugi::xml_node root, const QString& name, const TColorValueList& list)
{
    // The list element and its entries share one tag, so recentColors holds recentColors children.
    const QByteArray tag = name.toLatin1();
    pugi::xml_node parent = root.append_child(tag.constData());
    for (const auto& value : list)
        WriteColor(parent.append_child(tag.constData()), *value);
}

// Only the exact stored names count; "ftGradient" in any other spelling is a
// name the program never wrote.
TColorFillKind FillKindFromName(const QString& name)
{
    bool ok = false;
    const int value = FillKindEnum().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? TColorFillKind(value) : TColorFillKind::ftSolid;
}

std::unique_ptr<TColorValue> ReadColor(pugi::xml_node node)
{
    auto value = std::make_unique<TColorValue>();
    value->Color = Fmx::TAlphaColor(GetXmlAttrInt64(node, QStringLiteral("color"), 0));
    value->FillKind = FillKindFromName(GetXmlAttrText(node, QStringLiteral("fillKind"), QString()));
    // Without a gradient element the values from the TColorValue constructor stay; with one, each
    // missing attribute falls back to 0.
    if (const pugi::xml_node gradient = FindXmlChild(node, GradientName)) {
        value->Gradient.Color = Fmx::TAlphaColor(GetXmlAttrInt64(gradient, QStringLiteral("startColor"), 0));
        value->Gradient.Color1 = Fmx::TAlphaColor(GetXmlAttrInt64(gradient, QStringLiteral("endColor"), 0));
        value->Gradient.ColorRatio = GetXmlAttrFloat(gradient, QStringLiteral("startRatio"), 0);
        value->Gradient.ColorRatio1 = GetXmlAttrFloat(gradient, QStringLiteral("endRatio"), 0);
        value->Gradient.Angle = GetXmlAttrInt(gradient, QStringLiteral("angle"), 0);
    }
    return value;
}

// Every child counts, whatever its name: older files named them otherwise.
void ReadList(pugi::xml_node root, const QString& name, TColorValueList& list)
{
    // A missing list gives an empty range, and the type test below skips text between the
    // elements. Entries are appended, so the caller has to empty the list first.
    for (pugi::xml_node child : FindXmlChild(root, name).children())
        if (child.type() == pugi::node_element)
            list.push_back(ReadColor(child));
}

std::unique_ptr<TVellColorsManager>& Instance()
{
    // Callers get a reference to the pointer itself, which lets GetColorsManager fill it and
    // FreeColorsManager reset it.
    static std::unique_ptr<TVellColorsManager> manager;
    return manager;
}

} // namespace

TVellColorsManager::~TVellColorsManager()
{
    // Nothing is saved here, so changes since the last Save are lost.
    ClearColors();
}

QString TVellColorsManager::FileName()
{
    return GetConfigFolder() + QStringLiteral("/GlobalColors.xml");
}

void TVellColorsManager::Load()
{
    LoadFromFile(FileName());
}

void TVellColorsManager::LoadFromFile(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return;
    try {
        // Leaving the try block closes this file before the handler runs, so KeepFileAside does
        // not meet a handle still held here.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EKarvexError(file.errorString());
        ReadXml(file.readAll());
        return;
    } catch (const std::exception& e) {
        // ReadXml can raise before it reaches its own clearing, so earlier entries are dropped
        // here as well.
        ClearColors();
        const QString aside = KeepFileAside(fileName);
        // No other statement assigns this flag, so a refusal outlasts later successful loads and
        // ends only when another failed load manages to keep its file aside.
        FSaveRefused = aside.isEmpty();
        TLogger::GetInstance()->Error(
            FSaveRefused ? QStringLiteral("The colour store %1 cannot be read (%2) nor kept aside; it will not be "
                                          "replaced.").arg(fileName, QString::fromUtf8(e.what()))
                         : QStringLiteral("The colour store %1 cannot be read (%2); it was kept as %3.")
                               .arg(fileName, QString::fromUtf8(e.what()), aside));
    }
}

void TVellColorsManager::ReadXml(const QByteArray& bytes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!parsed)
        throw EKarvexError(QStringLiteral("Invalid XML at offset %1: %2")
                               .arg(qint64(parsed.offset)).arg(QString::fromUtf8(parsed.description())));
    const pugi::xml_node root = document.document_element();
    if (!root)
        throw EKarvexError(QStringLiteral("The colour store has no root element"));
    // Clearing waits until the text has parsed and a root was found, so malformed input raises
    // with the previous lists intact.
    ClearColors();
    ReadList(root, RecentName, FRecentColors);
    ReadList(root, FavoriteName, FFavoriteColors);
    for (pugi::xml_node child : FindXmlChild(root, ExpandModesName).children()) {
        bool ok = false;
        // Modes are stored by enumerator name. Blanks around the name are trimmed, and a name the
        // enumeration does not know is skipped without an error.
        const QByteArray text = XmlTextContent(child).trimmed().toLatin1();
        const int mode = ExpandModeEnum().keyToValue(text.constData(), &ok);
        if (ok && child.type() == pugi::node_element)
            FExpandModes.Include(TQxColorBoxExpandMode(mode));
    }
}

QByteArray TVellColorsManager::ToXml() const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(RootName);
    root.append_attribute("version") = "1.0";
    WriteList(root, RecentName, FRecentColors);
    WriteList(root, FavoriteName, FFavoriteColors);
    pugi::xml_node modes = root.append_child("expandModes");
    const QMetaEnum names = ExpandModeEnum();
    // Going through the enumeration writes the modes in its order, however they were set.
    for (int i = 0; i < names.keyCount(); ++i)
        if (FExpandModes.Contains(TQxColorBoxExpandMode(names.value(i))))
            modes.append_child("expandMode").text().set(names.key(i));
    std::ostringstream out;
    // XML without a declaration is read as UTF-8, which is the encoding chosen here.
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool TVellColorsManager::Save()
{
    return SaveToFile(FileName());
}

bool TVellColorsManager::SaveToFile(const QString& fileName)
{
    if (FSaveRefused)
        return false;
    try {
        // ToXml finishes before SaveFileAtomically is entered, so an error while building the text
        // leaves the file alone.
        SaveFileAtomically(fileName, ToXml());
        return true;
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(
            QStringLiteral("The colour store %1 was not saved: %2").arg(fileName, QString::fromUtf8(e.what())));
        return false;
    }
}

void TVellColorsManager::SetCurrentColorBox(IQxColorBoxPopup* box)
{
    // Only a change between open and closed is announced: null to A calls OnPopupChanged, A to B
    // does not, B to null does. The field is set before the call, so the callback already sees the
    // new state.
    const bool wasPopup = IsPopup();
    FCurrentColorBox = box;
    if (wasPopup != IsPopup() && OnPopupChanged)
        OnPopupChanged();
}

void TVellColorsManager::Close()
{
    if (IQxColorBoxPopup* box = FCurrentColorBox)
        box->ClosePopup(true);
    // If the box cleared itself during ClosePopup, this finds no change and sends no second
    // notification.
    SetCurrentColorBox(nullptr);
}

void TVellColorsManager::ClearColors()
{
    // Only the stored data goes; FCurrentColorBox and FSaveRefused keep their values.
    FRecentColors.clear();
    FFavoriteColors.clear();
    FExpandModes = {};
}

TVellColorsManager* GetColorsManager()
{
    if (!Instance())
        Instance() = std::make_unique<TVellColorsManager>();
    // The pointer dangles after FreeColorsManager, so ask again instead of keeping it.
    return Instance().get();
}

TVellColorsManager* ExistingColorsManager()
{
    return Instance().get();
}

void FreeColorsManager()
{
    // The reset neither closes an open drop-down nor calls OnPopupChanged; call Close first when
    // one may be open.
    Instance().reset();
}
