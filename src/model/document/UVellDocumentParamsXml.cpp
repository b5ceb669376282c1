/*
 * Converts the document's parameter objects to pugixml attributes and child elements and back, one
 * write function paired with one read function per object. The two sides agree only through the
 * literal names they use, so a name changed in one must change in the other, or the reader quietly
 * takes its default. Enums travel as their key names and colours as decimal numbers, through the
 * small helpers at the top. No state is kept between calls: the caller supplies the nodes and the
 * object, and the nodes' document must outlive the call.
 */
#include "model/document/UVellDocumentParamsXml.h"

#include "base/core/GeometryText.h"
#include "base/utils/UXmlHelpers.h"

#include <QMetaEnum>
#include <limits>

namespace {

// Written as both "version" and "minAllowVersion"; the same constants are the fallback when a
// stored "minAllowVersion" is missing.
const QString ParamsIndexVersion = QStringLiteral("2.9");
const QString PageFormatVersion = QStringLiteral("5.0");
const QString ColorsVersion = QStringLiteral("1.0");

// The stored text is the enumerator's own identifier, so renaming an enumerator makes values
// already stored read as the default. A value without a key gives a null pointer, hence an empty
// string, which NameToEnum also turns into the default.
template <class T>
QString EnumName(T value)
{
    return QString::fromLatin1(QMetaEnum::fromType<T>().valueToKey(int(value)));
}

// Exact value names only; anything else is the default.
template <class T>
T NameToEnum(const QString& name, T defaultValue)
{
    // An unknown key returns -1, which could also be a real enumerator, so ok decides and not the
    // number.
    bool ok = false;
    const int value = QMetaEnum::fromType<T>().keyToValue(name.toLatin1().constData(), &ok);
    return ok && !name.isEmpty() ? T(value) : defaultValue;
}

// An absent attribute arrives as an empty name, so absent and unknown values end in the same
// default.
template <class T>
T GetXmlAttrEnum(pugi::xml_node node, const QString& name, T defaultValue)
{
    return NameToEnum(GetXmlAttrText(node, name, QString()), defaultValue);
}

void SetXmlAttrColor(pugi::xml_node node, const QString& name, Fmx::TAlphaColor value)
{
    // Going through quint32 first keeps the widened number non-negative: 0xFF000000 is stored as
    // 4278190080. XmlTextToColor refuses negative numbers, so a sign-extended value would be lost
    // on reading.
    SetXmlAttrInt64(node, name, int64_t(quint32(value)));
}

// Sizes share the text form of points, x being the width and y the height. Text that TextToPoint
// rejects by throwing gives (0,0), which ReadProjectParamXml treats like a size that was never
// stored.
QSize XmlTextToSize(const QString& text)
{
    try {
        const QPoint point = TextToPoint(text);
        return QSize(point.x(), point.y());
    } catch (const std::exception&) {
        return QSize(0, 0);
    }
}

// Decides for writer and reader alike whether orientation, scale and mobile type belong to the
// project; both must keep asking the same question.
bool IsMobileOrPadPlatform(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

Fmx::TAlphaColor GetXmlChildColor(pugi::xml_node node, const QString& name, Fmx::TAlphaColor defaultValue)
{
    const pugi::xml_node child = FindXmlChild(node, name);
    return child ? XmlTextToColor(XmlTextContent(child), defaultValue) : defaultValue;
}

void SetXmlChildColor(pugi::xml_node node, const QString& name, Fmx::TAlphaColor value)
{
    SetXmlChildInt64(node, name, int64_t(quint32(value)));
}

// The gradient is written whatever the fill kind, so an entry with a solid fill keeps its gradient
// values through a save and a load.
void WriteFavoriteColor(pugi::xml_node entry, const TColorValue& color)
{
    SetXmlAttrColor(entry, QStringLiteral("color"), color.Color);
    SetXmlAttrText(entry, QStringLiteral("fillKind"), EnumName(color.FillKind));
    pugi::xml_node gradient = entry.append_child("gradient");
    SetXmlAttrColor(gradient, QStringLiteral("startColor"), color.Gradient.Color);
    SetXmlAttrColor(gradient, QStringLiteral("endColor"), color.Gradient.Color1);
    SetXmlAttrFloat(gradient, QStringLiteral("startRatio"), color.Gradient.ColorRatio);
    SetXmlAttrFloat(gradient, QStringLiteral("endRatio"), color.Gradient.ColorRatio1);
    SetXmlAttrInt(gradient, QStringLiteral("angle"), color.Gradient.Angle);
}

std::unique_ptr<TColorValue> ReadFavoriteColor(pugi::xml_node entry)
{
    auto color = std::make_unique<TColorValue>();
    color->Color = GetXmlAttrColor(entry, QStringLiteral("color"), 0);
    color->FillKind = GetXmlAttrEnum(entry, QStringLiteral("fillKind"), TColorFillKind::ftSolid);
    // An entry without "gradient" keeps the empty gradient.
    const pugi::xml_node gradient = FindXmlChild(entry, QStringLiteral("gradient"));
    // The node may be null here; GetXmlAttrColor tests for that before it looks up the attribute.
    color->Gradient.Color = GetXmlAttrColor(gradient, QStringLiteral("startColor"), 0);
    color->Gradient.Color1 = GetXmlAttrColor(gradient, QStringLiteral("endColor"), 0);
    color->Gradient.ColorRatio = GetXmlAttrFloat(gradient, QStringLiteral("startRatio"), 0);
    color->Gradient.ColorRatio1 = GetXmlAttrFloat(gradient, QStringLiteral("endRatio"), 0);
    color->Gradient.Angle = GetXmlAttrInt(gradient, QStringLiteral("angle"), 0);
    return color;
}

} // namespace

Fmx::TAlphaColor XmlTextToColor(const QString& text, Fmx::TAlphaColor defaultValue)
{
    // The fallback -1 lies outside the accepted range, so unreadable text and negative numbers
    // fail the same test. The value needs 64 bits because the upper half of the colours exceeds a
    // signed 32-bit integer: 4294967295 is accepted, 4294967296 gives the default.
    const int64_t value = XmlTextToInt64(text, -1);
    if (value < 0 || value > int64_t(std::numeric_limits<quint32>::max()))
        return defaultValue;
    return Fmx::TAlphaColor(value);
}

Fmx::TAlphaColor GetXmlAttrColor(pugi::xml_node node, const QString& name, Fmx::TAlphaColor defaultValue)
{
    if (!node || !node.attribute(name.toUtf8().constData()))
        return defaultValue;
    return XmlTextToColor(GetXmlAttrText(node, name, QString()), defaultValue);
}

QSize PlatformDefaultPageSize(TVellPlatform platform)
{
    // There is no default label, so a compiler that checks enum switches can point out a platform
    // added later. MtCustom leaves the switch and shares the final (0,0).
    switch (platform) {
    case TVellPlatform::MtWeb:
        return QSize(1100, 6000);
    case TVellPlatform::MtBlank:
        return QSize(6000, 6000);
    case TVellPlatform::MtDesktop:
        return QSize(800, 600);
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad:
        return QSize(360, 640);
    case TVellPlatform::MtCustom:
        break;
    }
    return QSize(0, 0);
}

void WritePageParamXml(pugi::xml_node pageParam, const TVellPageParam&)
{
    ClearXmlNode(pageParam);
    SetXmlAttrText(pageParam, QStringLiteral("version"), PageFormatVersion);
    SetXmlAttrText(pageParam, QStringLiteral("minAllowVersion"), PageFormatVersion);
}

// Each version has its own fallback: an element with neither attribute reads as version "1.0" with
// a minimum of "5.0".
void ReadPageParamXml(pugi::xml_node pageParam, TVellPageParam& param)
{
    param.Version = GetXmlAttrText(pageParam, QStringLiteral("version"), QStringLiteral("1.0"));
    param.MinAllowVersion = GetXmlAttrText(pageParam, QStringLiteral("minAllowVersion"), PageFormatVersion);
}

// Identity and title go to the index root, the settings to projectParam. Only projectParam is
// cleared, because the root also holds the other parts of the index.
void WriteProjectParamXml(pugi::xml_node root, pugi::xml_node projectParam, const TVellProjectParam& param)
{
    SetXmlAttrText(root, QStringLiteral("ID"), param.ID);
    SetXmlAttrText(root, QStringLiteral("name"), param.Title);
    SetXmlAttrText(root, QStringLiteral("version"), ParamsIndexVersion);

    const TVellProjectParams& p = param.Params;
    // Some attributes below are written only under a condition. Without clearing first, an
    // "orientation" from a former mobile project could remain after the platform changed to MtWeb.
    ClearXmlNode(projectParam);
    SetXmlAttrText(projectParam, QStringLiteral("version"), ParamsIndexVersion);
    SetXmlAttrText(projectParam, QStringLiteral("minAllowVersion"), ParamsIndexVersion);
    SetXmlAttrText(projectParam, QStringLiteral("platform"), EnumName(p.VellPlatform));
    if (IsMobileOrPadPlatform(p.VellPlatform)) {
        SetXmlAttrText(projectParam, QStringLiteral("orientation"), EnumName(p.ScreenOrientation));
        SetXmlAttrFloat(projectParam, QStringLiteral("mobileScreenScale"), p.PageRatio);
        SetXmlAttrText(projectParam, QStringLiteral("mobileType"), EnumName(p.FMobileType));
    }
    SetXmlAttrText(projectParam, QStringLiteral("pageSize"), SizeToText(p.FDefaultPageSize));
    SetXmlAttrColor(projectParam, QStringLiteral("backgroundColor"), p.FBackgroundColor);
    SetXmlAttrInt(projectParam, QStringLiteral("fontSize"), p.FDefaultFontSize);
    SetXmlAttrText(projectParam, QStringLiteral("fontFamily"), p.FDefaultFontFamily);
    SetXmlAttrText(projectParam, QStringLiteral("projectType"), EnumName(param.ProjectType));
    SetXmlAttrBool(projectParam, QStringLiteral("isShowTitleIndex"), p.FIsShowIndexTitle);
    // Leaving the attribute out loses nothing, since a missing one reads back as an empty string.
    if (!param.Filename_2_2_8_version.isEmpty())
        SetXmlAttrText(projectParam, QStringLiteral("filename_2_2_8"), param.Filename_2_2_8_version);
}

void ReadProjectParamXml(pugi::xml_node root, pugi::xml_node projectParam, TVellProjectParam& param)
{
    param.Version = GetXmlAttrText(projectParam, QStringLiteral("version"), QStringLiteral("1.0"));
    param.MinAllowVersion = GetXmlAttrText(projectParam, QStringLiteral("minAllowVersion"), ParamsIndexVersion);
    // ID and title are trimmed here but written as they are, so spaces at their ends do not
    // survive a round trip.
    param.ID = GetXmlAttrText(root, QStringLiteral("ID"), QString()).trimmed();
    param.Title = GetXmlAttrText(root, QStringLiteral("name"), QString()).trimmed();

    TVellProjectParams& p = param.Params;
    // The platform must be read before the rest: it selects the mobile branch and, further down,
    // the default page size. A missing or unknown one counts as MtMobile.
    p.VellPlatform = GetXmlAttrEnum(projectParam, QStringLiteral("platform"), TVellPlatform::MtMobile);
    // For other platforms these three fields are not touched and keep whatever the object held
    // before the call.
    if (IsMobileOrPadPlatform(p.VellPlatform)) {
        p.ScreenOrientation =
            GetXmlAttrEnum(projectParam, QStringLiteral("orientation"), TVellScreenOrientation::MoPortrait);
        p.PageRatio = GetXmlAttrFloat(projectParam, QStringLiteral("mobileScreenScale"), 0);
        p.FMobileType = GetXmlAttrEnum(projectParam, QStringLiteral("mobileType"), TVellMobileType::mmtNone);
    }
    // Missing, unreadable and literal "(0,0)" sizes all meet in the next test. An MtWeb project
    // with garbage here gets 1100 by 6000. A size with just one zero side is not replaced.
    p.FDefaultPageSize = XmlTextToSize(GetXmlAttrText(projectParam, QStringLiteral("pageSize"), QStringLiteral("(0,0)")));
    if (p.FDefaultPageSize == QSize(0, 0))
        p.FDefaultPageSize = PlatformDefaultPageSize(p.VellPlatform);
    p.FBackgroundColor = GetXmlAttrColor(projectParam, QStringLiteral("backgroundColor"), 0);
    p.FDefaultFontSize = GetXmlAttrInt(projectParam, QStringLiteral("fontSize"), 0);
    p.FDefaultFontFamily = GetXmlAttrText(projectParam, QStringLiteral("fontFamily"), QString());
    param.ProjectType =
        GetXmlAttrEnum(projectParam, QStringLiteral("projectType"), TVellProjectType::ptPersonalProject);
    p.FIsShowIndexTitle = GetXmlAttrBool(projectParam, QStringLiteral("isShowTitleIndex"), false);
    param.Filename_2_2_8_version = GetXmlAttrText(projectParam, QStringLiteral("filename_2_2_8"), QString());
}

void WritePreviewParamXml(pugi::xml_node previews, const TVellPreviewParam& param)
{
    ClearXmlNode(previews);
    // The version is the one the object holds, not a constant as for pages, projects and colours,
    // so a loaded version is written back unchanged.
    SetXmlAttrText(previews, QStringLiteral("version"), param.Version);
    SetXmlChildBool(previews, QStringLiteral("isDisplayLink"), param.IsDisplayLink());
    SetXmlChildBool(previews, QStringLiteral("isDisplayHoverLink"), param.IsDisplayHoverLink());
    SetXmlChildBool(previews, QStringLiteral("isDisplayRemark"), param.IsDisplayRemark());
    SetXmlChildBool(previews, QStringLiteral("isDisplayComment"), param.IsDisplayComment());
    SetXmlChildColor(previews, QStringLiteral("backgroundColor"), param.BackgroundColor());
    SetXmlChildBool(previews, QStringLiteral("isShowControllerPanel"), param.IsShowControllerPanel());
    SetXmlChildBool(previews, QStringLiteral("isShowPreviewTools"), param.IsShowPreviewTools());
    // The element is spelled "shellDrawModel" although the property is ShellDrawMode; the reader
    // uses the same spelling, and stored entries depend on it.
    SetXmlChildText(previews, QStringLiteral("shellDrawModel"), EnumName(param.ShellDrawMode()));
}

void ReadPreviewParamXml(pugi::xml_node previews, TVellPreviewParam& param)
{
    param.Version = GetXmlAttrText(previews, QStringLiteral("version"), QString());
    // Defaults differ by group: with no children, the four display flags come out false, while the
    // controller panel and the preview tools come out true.
    param.SetIsDisplayLink(GetXmlChildBool(previews, QStringLiteral("isDisplayLink"), false));
    param.SetIsDisplayHoverLink(GetXmlChildBool(previews, QStringLiteral("isDisplayHoverLink"), false));
    param.SetIsDisplayRemark(GetXmlChildBool(previews, QStringLiteral("isDisplayRemark"), false));
    param.SetIsDisplayComment(GetXmlChildBool(previews, QStringLiteral("isDisplayComment"), false));
    param.SetBackgroundColor(GetXmlChildColor(previews, QStringLiteral("backgroundColor"), 0));
    param.SetIsShowControllerPanel(GetXmlChildBool(previews, QStringLiteral("isShowControllerPanel"), true));
    param.SetIsShowPreviewTools(GetXmlChildBool(previews, QStringLiteral("isShowPreviewTools"), true));
    param.SetShellDrawMode(NameToEnum(GetXmlChildText(previews, QStringLiteral("shellDrawModel"), QString()),
                                      TShellDrawMode::SmNormal));
}

void WriteColorParamsXml(pugi::xml_node colors, const TVellColorParams& param)
{
    ClearXmlNode(colors);
    SetXmlAttrText(colors, QStringLiteral("version"), ColorsVersion);
    // Entries are appended in list order and read in document order, so the position of a
    // favourite is kept.
    for (const auto& color : param.FavoriteColors())
        WriteFavoriteColor(colors.append_child("favoriteColor"), *color);
}

void ReadColorParamsXml(pugi::xml_node colors, TVellColorParams& param)
{
    param.Version = GetXmlAttrText(colors, QStringLiteral("version"), QString());
    param.FavoriteColors().clear();
    // Any child element counts as a favourite, whatever its name; text and comments between
    // elements are skipped. An element without attributes still adds an entry, with colour 0 and a
    // solid fill.
    for (pugi::xml_node entry = colors.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() == pugi::node_element)
            param.FavoriteColors().push_back(ReadFavoriteColor(entry));
    }
}

// Unlike the other writers this one clears nothing: it sets its attributes on the element as it
// stands and leaves other content alone.
void WriteEnterpriseParamXml(pugi::xml_node enterprise, const TVellEnterpriseParam& param)
{
    SetXmlAttrText(enterprise, QStringLiteral("syncid"), param.SyncID());
    SetXmlAttrInt(enterprise, QStringLiteral("author"), param.Author());
    SetXmlAttrInt(enterprise, QStringLiteral("syncversion"), param.SyncVersion());
    SetXmlAttrBool(enterprise, QStringLiteral("ismodified"), param.IsModified());
    SetXmlAttrText(enterprise, QStringLiteral("createtime"),
                   ProgramDateTimeFormat().Format(param.CreateTime()).trimmed());
    SetXmlAttrBool(enterprise, QStringLiteral("istitlemodified"), param.IsProjectTileModified());
}

void ReadEnterpriseParamXml(pugi::xml_node enterprise, TVellEnterpriseParam& param)
{
    param.SetSyncID(GetXmlAttrText(enterprise, QStringLiteral("syncid"), QString()));
    param.SetAuthor(GetXmlAttrInt(enterprise, QStringLiteral("author"), 0));
    param.SetSyncVersion(GetXmlAttrInt(enterprise, QStringLiteral("syncversion"), 0));
    param.SetIsModified(GetXmlAttrBool(enterprise, QStringLiteral("ismodified"), false));
    const QDateTime created =
        ProgramDateTimeFormat().Parse(GetXmlAttrText(enterprise, QStringLiteral("createtime"), QString()).trimmed());
    // A missing or unreadable creation time becomes the moment of reading, so two loads of the
    // same data can give different times until it is saved.
    param.SetCreateTime(created.isValid() ? created : QDateTime::currentDateTime());
    param.SetIsProjectTileModified(GetXmlAttrBool(enterprise, QStringLiteral("istitlemodified"), false));
}
