#pragma once
// Pages as the program writes them: components of the common kinds, each
// written by the component itself (every element its kind stores), with ids,
// places and captions of their own. Needs the component models loaded.
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"

#include <pugixml.hpp>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <sstream>

namespace RealisticPage {

// A mix in the proportions of a page: mostly the common kinds.
inline const QStringList& MixedKinds()
{
    static const QStringList kinds = {"Button", "Label", "Shape", "TextInput", "CheckBox",
                                      "Image",  "Icon",  "Line",  "Label",     "Button"};
    return kinds;
}

struct TLayout {
    int Count = 0;
    int Columns = 10;
    int CellW = 60;
    int CellH = 40;
    int ComW = 50;
    int ComH = 30;
};

// The <controls> element of count components of the kinds, in a grid.
inline QByteArray ControlsXml(const TLayout& layout, const QStringList& kinds, const QString& idPrefix)
{
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    for (int i = 0; i < layout.Count; ++i) {
        const auto com = ComFactory().CreateComponent(kinds[i % kinds.size()], nullptr, nullptr, -1);
        pugi::xml_node node = controls.append_copy(com->XmlNode());
        const auto set = [&node](const char* name, const QString& value) {
            pugi::xml_attribute attr = node.attribute(name);
            (attr ? attr : node.append_attribute(name)).set_value(value.toUtf8().constData());
        };
        set("controlID", QStringLiteral("%1%2").arg(idPrefix).arg(i));
        set("x", QString::number(10 + (i % layout.Columns) * layout.CellW));
        set("y", QString::number(10 + (i / layout.Columns) * layout.CellH));
        set("w", QString::number(layout.ComW));
        set("h", QString::number(layout.ComH));
        set("zOrder", QString::number(i));
        if (pugi::xml_node text = node.child("text"))
            text.text().set(QStringLiteral("Item %1").arg(i).toUtf8().constData());
    }
    std::ostringstream out;
    controls.print(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}

inline QByteArray PageXml(const TLayout& layout, const QStringList& kinds, QSize pageSize, const QString& idPrefix = "C")
{
    const QByteArray w = QByteArray::number(pageSize.width());
    const QByteArray h = QByteArray::number(pageSize.height());
    return "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"" + w + "\" measureH=\"" + h + "\" defaultW=\"" +
           w + "\" defaultH=\"" + h + "\">" + ControlsXml(layout, kinds, idPrefix) + "</vellup>";
}

} // namespace RealisticPage
