/*
 * Reads and writes the preview settings and the favourite colours as small XML entries of the
 * project. Both wrappers work on settings owned elsewhere: reading parses the entry and hands its
 * root element on to an XML reader, writing builds a fresh document and saves it to the stream.
 */
#include "model/document/UVellConfigWrapper.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellDocumentParamsXml.h"

#include <cassert>
#include <limits>

namespace {

// A favourite whose colour is damaged is refused rather than silently made
// black, so the user is not left with a list that quietly changed.
void CheckFavoriteColors(pugi::xml_node colors)
{
    for (pugi::xml_node entry = colors.first_child(); entry; entry = entry.next_sibling()) {
        const pugi::xml_attribute color = entry.attribute("color");
        if (entry.type() != pugi::node_element || !color)
            continue;
        const QString text = QString::fromUtf8(color.value()).trimmed();
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
        // Decimal text only: "4294967295" is the largest value taken, while "4294967296",
        // "#FF0000" and an empty attribute are refused.
        if (!ok || value > std::numeric_limits<quint32>::max())
            throw EKarvexError(QStringLiteral("The favourite colour \"%1\" of \"Config/Colors.xml\" is not a colour.")
                                   .arg(text));
    }
}

} // namespace

TVellPreviewParamWrapper::TVellPreviewParamWrapper(TVellPreviewParam* param) : FParam(param)
{
    assert(param);
}

void TVellPreviewParamWrapper::ReadParams(QIODevice* stream)
{
    if (!stream)
        return;
    const auto doc = ParseEntry(*stream, QStringLiteral("entry \"Config/Preview.xml\""));
    ReadPreviewParamXml(doc->document_element(), *FParam);
}

void TVellPreviewParamWrapper::WriteParams(QIODevice& stream)
{
    pugi::xml_document doc;
    WritePreviewParamXml(doc.append_child("previews"), *FParam);
    SaveEntry(doc, stream);
}

TVellColorParamWrapper::TVellColorParamWrapper(TVellColorParams* param) : FParam(param)
{
    assert(param);
}

void TVellColorParamWrapper::ReadParams(QIODevice* stream)
{
    if (!stream)
        return;
    const auto doc = ParseEntry(*stream, QStringLiteral("entry \"Config/Colors.xml\""), true);
    pugi::xml_node colors = doc->document_element();
    // An entry without a root element gets an empty one, so the check and the reader below have a
    // node to work on.
    if (!colors)
        colors = doc->append_child("colors");
    // Goes over the whole list first, because ReadColorParamsXml replaces the favourites: a bad
    // colour raises before anything has changed.
    CheckFavoriteColors(colors);
    ReadColorParamsXml(colors, *FParam);
}

void TVellColorParamWrapper::WriteParams(QIODevice& stream)
{
    pugi::xml_document doc;
    WriteColorParamsXml(doc.append_child("colors"), *FParam);
    SaveEntry(doc, stream);
}
