/*
 * Describes how a page picture is made, moves that description to and from XML, and decides
 * whether two descriptions mean the same picture. The page ID and code say which state of which
 * page is meant, the options how it is painted. An option that changes the picture has to be
 * handled alike in LoadFromXml, SaveToXml, Assign and IsEqualQuery, or a stored picture could be
 * taken for a different one.
 */
#include "ui/editor/UVellPageCacheQuery.h"

#include "base/core/NumberText.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellAbstractNode.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// Reuses an existing child, so saving twice into one element overwrites the options instead of
// adding a second "parameter" node that loading would not look at.
pugi::xml_node ParameterNode(pugi::xml_node element)
{
    pugi::xml_node node = element.child("parameter");
    return node ? node : element.append_child("parameter");
}

} // namespace

TVellPageCacheQueryParameter::TVellPageCacheQueryParameter(const QString& pageID) : PageID(pageID) {}

// The shell's look set here differs from the member defaults, but it is neither saved nor
// compared, so it has no effect on which stored picture matches.
TVellPageCacheQueryParameter::TVellPageCacheQueryParameter(const TVellAbstractNode& page)
    : PageID(page.ID()), Key(page.RandomCode()), ShellDrawMode(TShellDrawMode::SmWireframe),
      ShellOS(TShellOS::SoAndroid)
{
}

bool TVellPageCacheQueryParameter::IsValidFileID(const QString& id)
{
    // An empty ID, one longer than 100 characters or one with a slash or a dot fails, so an ID
    // such as "../a" cannot lead out of the cache folder.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_{}-]{1,100}$"));
    return allowed.match(id).hasMatch();
}

void TVellPageCacheQueryParameter::LoadFromXml(pugi::xml_node element)
{
    PageID = GetXmlAttrText(element, QStringLiteral("ID"), QString());
    Key = GetXmlAttrText(element, QStringLiteral("key"), QString());
    // Entries that do not say otherwise come from the time pictures were
    // enciphered.
    Encrypt = GetXmlAttrBool(element, QStringLiteral("encrypt"), true);
    const pugi::xml_node p = element.child("parameter");
    Transparent = GetXmlAttrBool(p, QStringLiteral("transparent"), false);
    OnlyContent = GetXmlAttrBool(p, QStringLiteral("onlyContent"), false);
    // A missing scale reads as 0, not as the member default 1, so such an entry does not match a
    // query at scale 1.
    Scale = GetXmlAttrFloat(p, QStringLiteral("scale"), 0);
    IncludeBorder = GetXmlAttrBool(p, QStringLiteral("includeBorder"), false);
    IncludeOverBoundsCom = GetXmlAttrBool(p, QStringLiteral("includeOverBoundsCom"), false);
    IncludeOverBoundsCommentCom = GetXmlAttrBool(p, QStringLiteral("includeOverBoundsCommentCom"), false);
    IncludeComment = GetXmlAttrBool(p, QStringLiteral("includeComment"), false);
    IsExportHtml = GetXmlAttrBool(p, QStringLiteral("isExportHtml"), false);
    IsEffectiveArea = GetXmlAttrBool(p, QStringLiteral("isEffectiveArea"), false);
    Margin = TextToMargin(GetXmlAttrText(p, QStringLiteral("margin"), QStringLiteral("(0,0,0,0)")));
}

void TVellPageCacheQueryParameter::SaveToXml(pugi::xml_node element) const
{
    SetXmlAttrText(element, QStringLiteral("ID"), PageID);
    SetXmlAttrText(element, QStringLiteral("key"), Key);
    SetXmlAttrBool(element, QStringLiteral("encrypt"), Encrypt);
    pugi::xml_node p = ParameterNode(element);
    SetXmlAttrBool(p, QStringLiteral("transparent"), Transparent);
    SetXmlAttrBool(p, QStringLiteral("onlyContent"), OnlyContent);
    SetXmlAttrFloat(p, QStringLiteral("scale"), Scale);
    SetXmlAttrBool(p, QStringLiteral("includeBorder"), IncludeBorder);
    SetXmlAttrBool(p, QStringLiteral("includeOverBoundsCom"), IncludeOverBoundsCom);
    SetXmlAttrBool(p, QStringLiteral("includeOverBoundsCommentCom"), IncludeOverBoundsCommentCom);
    SetXmlAttrBool(p, QStringLiteral("includeComment"), IncludeComment);
    SetXmlAttrBool(p, QStringLiteral("isExportHtml"), IsExportHtml);
    SetXmlAttrBool(p, QStringLiteral("isEffectiveArea"), IsEffectiveArea);
    SetXmlAttrText(p, QStringLiteral("margin"), MarginToText(Margin));
}

// PageID and Key stay those of this object, so options can be carried from one page's query to
// another's. Encrypt is copied although IsEqualQuery leaves it out.
void TVellPageCacheQueryParameter::Assign(const TVellPageCacheQueryParameter& source)
{
    Transparent = source.Transparent;
    OnlyContent = source.OnlyContent;
    Scale = source.Scale;
    IncludeBorder = source.IncludeBorder;
    IncludeOverBoundsCom = source.IncludeOverBoundsCom;
    IncludeComment = source.IncludeComment;
    IncludeOverBoundsCommentCom = source.IncludeOverBoundsCommentCom;
    Encrypt = source.Encrypt;
    IsExportHtml = source.IsExportHtml;
    IsEffectiveArea = source.IsEffectiveArea;
    Margin = source.Margin;
}

bool TVellPageCacheQueryParameter::IsEqualQuery(const TVellPageCacheQueryParameter& query) const
{
    // Scale is compared exactly, so 0.5 and 0.51 are different pictures; the rectangle comparison
    // of Margin tolerates tiny rounding differences.
    return PageID == query.PageID && Key == query.Key && Transparent == query.Transparent &&
           OnlyContent == query.OnlyContent && Scale == query.Scale && IncludeBorder == query.IncludeBorder &&
           IncludeOverBoundsCom == query.IncludeOverBoundsCom && IncludeComment == query.IncludeComment &&
           IncludeOverBoundsCommentCom == query.IncludeOverBoundsCommentCom &&
           IsEffectiveArea == query.IsEffectiveArea && Margin == query.Margin && IsExportHtml == query.IsExportHtml;
}

QString MarginToText(const QRectF& margin)
{
    // The rectangle serves as a holder of four numbers: right() and bottom() are the margins
    // themselves, not a width and a height.
    return QStringLiteral("(%1,%2,%3,%4)")
            .arg(FloatToTextInvariant(margin.left()), FloatToTextInvariant(margin.top()),
                 FloatToTextInvariant(margin.right()), FloatToTextInvariant(margin.bottom()));
}

QRectF TextToMargin(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('(')) || !trimmed.endsWith(QLatin1Char(')')))
        return QRectF();
    const QStringList parts = trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(','));
    // "(1,2,3)" splits into three parts and gives the zero rectangle; one bad part likewise
    // discards the whole text.
    if (parts.size() != 4)
        return QRectF();
    double sides[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        sides[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(sides[i]))
            return QRectF();
    }
    // Built from two corners so that the last two numbers come back from right() and bottom().
    // "(5,6,0,0)" gives a width of -5 and a height of -6, yet right() and bottom() are 0 again; do
    // not normalize it.
    return QRectF(QPointF(sides[0], sides[1]), QPointF(sides[2], sides[3]));
}
