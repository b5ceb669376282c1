/*
 * Keeps a page as one XML tree: getters read the root's attributes on each call and setters write
 * them back, so no second copy has to be kept in step. CreateNew and LoadFromStream replace the
 * whole tree, after which nodes handed out earlier must not be used. WriteComponents rebuilds the
 * controls element from the live components, and SaveToStream writes out whatever the tree then
 * holds.
 */
#include "model/document/UVellPageDocument.h"

#include "base/core/Error.h"
#include "base/core/NumberText.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellPageComponents.h"
#include "model/components/core/UVellComponent.h"

#include <QRegularExpression>

namespace {

const QString AttrID = QStringLiteral("ID");
const QString AttrVersion = QStringLiteral("version");
const QString AttrMinAllowVersion = QStringLiteral("minAllowVersion");
const QString AttrPlatform = QStringLiteral("platform");
const QString AttrOrientation = QStringLiteral("screenOrientation");
const QString AttrMobileScale = QStringLiteral("mobileScreenScale");
const QString AttrClipArea = QStringLiteral("clipArea");
const QString AttrControlCount = QStringLiteral("controlCount");

} // namespace

// Writes the four edges, not a width and height: a rectangle at 10,20 that is 100 wide and 50 high
// becomes "(10,20,110,70)".
QString PageRectToText(const QRectF& rect)
{
    return QStringLiteral("(%1,%2,%3,%4)")
        .arg(FloatToTextInvariant(rect.left()), FloatToTextInvariant(rect.top()),
             FloatToTextInvariant(rect.right()), FloatToTextInvariant(rect.bottom()));
}

QRectF PageTextToRect(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return QRectF();
    static const QRegularExpression cuts(QStringLiteral("[(,)]"));
    // "(10,20,110,70)" splits into 10, 20, 110, 70 and an empty text after the closing
    // parenthesis. Only the first four parts are used, so a missing closing parenthesis does no
    // harm, while fewer than four parts give the empty rectangle.
    const QStringList parts = text.mid(open + 1).split(cuts);
    if (parts.size() < 4)
        return QRectF();
    double sides[4];
    for (int i = 0; i < 4; ++i) {
        try {
            sides[i] = ClampGeometryValue(TextToFloatInvariant(parts.at(i)));
        } catch (const EConvertError&) {
            // One unreadable side discards the whole rectangle, so a half-read one is never
            // returned.
            return QRectF();
        }
    }
    // Built from two corners because the text holds edges; 10 and 110 give back the width 100.
    return QRectF(QPointF(sides[0], sides[1]), QPointF(sides[2], sides[3]));
}

TVellPageDocument::TVellPageDocument()
{
    // Inside a constructor this runs this class's CreateNew, even for a derived object. It gives
    // FXmlDocument the tree that Root() dereferences without a check.
    CreateNew();
}

// ---- Frame.

QString TVellPageDocument::PageVersion() const
{
    return GetXmlAttrText(Root(), AttrVersion, QString());
}

void TVellPageDocument::SetPageVersion(const QString& value)
{
    SetXmlAttrText(Root(), AttrVersion, value);
}

QString TVellPageDocument::MinAllowVersion() const
{
    return GetXmlAttrText(Root(), AttrMinAllowVersion, QString());
}

void TVellPageDocument::SetMinAllowVersion(const QString& value)
{
    SetXmlAttrText(Root(), AttrMinAllowVersion, value);
}

QString TVellPageDocument::ID() const
{
    return GetXmlAttrText(Root(), AttrID, QString());
}

void TVellPageDocument::SetID(const QString& value)
{
    SetXmlAttrText(Root(), AttrID, value);
}

TVellPlatform TVellPageDocument::VellPlatform() const
{
    // The preset is what a missing or unreadable attribute yields; ScreenOrientation works the
    // same way with portrait.
    TVellPlatform platform = TVellPlatform::MtMobile;
    EnumFromText(GetXmlAttrText(Root(), AttrPlatform, QString()), platform);
    return platform;
}

void TVellPageDocument::SetVellPlatform(TVellPlatform value)
{
    SetXmlAttrText(Root(), AttrPlatform, EnumToText(value));
}

TVellScreenOrientation TVellPageDocument::ScreenOrientation() const
{
    TVellScreenOrientation orientation = TVellScreenOrientation::MoPortrait;
    EnumFromText(GetXmlAttrText(Root(), AttrOrientation, QString()), orientation);
    return orientation;
}

void TVellPageDocument::SetScreenOrientation(TVellScreenOrientation value)
{
    SetXmlAttrText(Root(), AttrOrientation, EnumToText(value));
}

float TVellPageDocument::MobilePageRatio() const
{
    return GetXmlAttrFloat(Root(), AttrMobileScale, 0);
}

void TVellPageDocument::SetMobilePageRatio(float value)
{
    SetXmlAttrFloat(Root(), AttrMobileScale, value);
}

QRectF TVellPageDocument::ClipArea() const
{
    return PageTextToRect(GetXmlAttrText(Root(), AttrClipArea, QStringLiteral("(0,0,0,0)")));
}

void TVellPageDocument::SetClipArea(const QRectF& value)
{
    SetXmlAttrText(Root(), AttrClipArea, PageRectToText(value));
}

QSize TVellPageDocument::ReadSize(const char* wName, const char* hName) const
{
    // Clamped: the page's size takes part in rectangle arithmetic.
    auto read = [this](const char* name) {
        // Read as 64 bits and clamped before the narrowing to int, so the clamp sees the stored
        // number before int could cut it.
        return int(ClampGeometryValue(double(GetXmlAttrInt64(Root(), QLatin1String(name), 0))));
    };
    return QSize(read(wName), read(hName));
}

void TVellPageDocument::WriteSize(const char* wName, const char* hName, const QSize& value)
{
    SetXmlAttrInt(Root(), QLatin1String(wName), value.width());
    SetXmlAttrInt(Root(), QLatin1String(hName), value.height());
}

QSize TVellPageDocument::PageSize() const
{
    return ReadSize("measureW", "measureH");
}

void TVellPageDocument::SetPageSize(const QSize& value)
{
    WriteSize("measureW", "measureH", value);
}

QSize TVellPageDocument::DefaultPageSize() const
{
    return ReadSize("defaultW", "defaultH");
}

void TVellPageDocument::SetDefaultPageSize(const QSize& value)
{
    WriteSize("defaultW", "defaultH", value);
}

int TVellPageDocument::ComponentCount() const
{
    // The stored number, not a walk over the elements. WriteComponents takes it from AllComsCount,
    // so nested components are included.
    return GetXmlAttrInt(Controls(), AttrControlCount, 0);
}

// ---- Storage.

pugi::xml_node TVellPageDocument::Controls() const
{
    return FindXmlChild(Root(), QStringLiteral("controls"));
}

pugi::xml_node TVellPageDocument::EnsureControls()
{
    pugi::xml_node controls = Controls();
    if (!controls)
        controls = Root().prepend_child("controls");
    return controls;
}

pugi::xml_node TVellPageDocument::ControlsData()
{
    // Gives a null node when the page has no "controls"; unlike ParamData, it adds nothing.
    return Controls();
}

void TVellPageDocument::CreateNew()
{
    auto doc = std::make_unique<pugi::xml_document>();
    doc->append_child("vellup").append_child("controls");
    // The old tree is released only here, once the new one is complete.
    FXmlDocument = std::move(doc);
}

void TVellPageDocument::LoadFromStream(QIODevice& stream)
{
    // An exception while reading or parsing leaves this assignment undone, so the previous tree
    // stays in use.
    FXmlDocument = ParseDocument(ReadWholeStream(stream), QStringLiteral("page document"));
}

void TVellPageDocument::SaveToStream(QIODevice& stream)
{
    const QByteArray bytes = DocumentBytes(*FXmlDocument);
    // A short write counts as a failure just like the -1 of a stream error, as either would leave
    // a truncated page.
    if (stream.write(bytes) != bytes.size())
        throw EKarvexError(QStringLiteral("The page document could not be written: %1").arg(stream.errorString()));
}

// ---- Components.

void TVellPageDocument::WriteComponents(const IVellPageComponents& coms)
{
    // The components write into a new element beside the old one, which goes
    // only once all of them have written: one that fails leaves the page as it
    // was, and a page of thousands is not copied a second time.
    const pugi::xml_node previous = EnsureControls();
    // The insertion needs an existing sibling, hence EnsureControls before it. While the
    // components write, the root has two "controls" elements; the new one stands right behind the
    // old and so inherits its place among the root's children.
    pugi::xml_node fresh = Root().insert_child_after("controls", previous);
    try {
        // The count covers all levels, but the loop adds elements for the top level only. A page
        // with a label and a group of two children gets controlCount 4 and two direct "control"
        // elements, the group writing its own children inside its element.
        SetXmlAttrInt(fresh, AttrControlCount, coms.AllComsCount());
        for (TVellComponent* com : coms.PageComs())
            com->ComPropertyToXML(fresh.append_child("control"));
    } catch (...) {
        // Drops the partly filled element, leaving the old one as the only "controls", and passes
        // the error on to the caller.
        Root().remove_child(fresh);
        throw;
    }
    Root().remove_child(previous);
}

