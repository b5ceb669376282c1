/*
 * Builds a sheet as text: an opening tag, the raw XML of the components in list order, and a
 * closing tag. Both public methods lead to PackData and differ only in the element name they pass.
 * Only the opening tag is built in a temporary document; each component's node is printed straight
 * from where it lives, so no nodes are copied or moved.
 */
#include "model/components/core/UComSheetPacker.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellCopyPasteIntf.h"

#include <QMetaEnum>

#include <pugixml.hpp>
#include <sstream>

namespace {

QString RawXml(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// The opening tag, built by the DOM so that attribute values are escaped.
QString OpeningTag(const QString& elementName, IVellCopyPasteWorker& pageWorker)
{
    pugi::xml_document doc;
    pugi::xml_node sheet = doc.append_child(elementName.toUtf8().constData());
    auto set = [&sheet](const char* name, const QString& value) {
        sheet.append_attribute(name).set_value(value.toUtf8().constData());
    };
    set("version", QStringLiteral("5.0"));
    set("minAllowVersion", QStringLiteral("5.0"));
    set("platform", QString::fromLatin1(QMetaEnum::fromType<TVellPlatform>().valueToKey(int(pageWorker.VellPlatform()))));
    set("pageID", pageWorker.CurrentPageID());
    set("projectID", pageWorker.ProjectID());
    // The element has no children and so prints self-closed; cutting the last two characters
    // leaves it open for the component XML. A child added above would give it a separate end tag
    // and the cut would spoil that instead.
    QString tag = RawXml(sheet);
    tag.chop(2); // "/>"
    return tag + QLatin1Char('>');
}

} // namespace

QString TComSheetPacker::PackCopyData(IVellCopyPasteWorker& pageWorker, const QList<TVellComponent*>& comList) const
{
    return PackData(ComsSheetElementName, pageWorker, comList);
}

QString TComSheetPacker::PackLibraryData(IVellCopyPasteWorker& pageWorker, const QList<TVellComponent*>& comList) const
{
    return PackData(ComponentLibElementName, pageWorker, comList);
}

QString TComSheetPacker::PackData(const QString& elementName, IVellCopyPasteWorker& pageWorker,
                                  const QList<TVellComponent*>& comList) const
{
    if (comList.isEmpty())
        return {};
    QString text = OpeningTag(elementName, pageWorker) + QStringLiteral("\r\n");
    for (TVellComponent* com : comList)
        text += RawXml(com->XmlNode());
    // Written by hand, so it must use the same name as the opening tag.
    return text + QStringLiteral("</") + elementName + QLatin1Char('>');
}

TComSheetPacker& ComSheetPacker()
{
    static TComSheetPacker packer;
    return packer;
}
