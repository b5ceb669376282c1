#pragma once
// Small XML helpers shared by the page upgrade steps. Old pages keep their
// properties as element text under "controlProperties"; the steps read them
// leniently (a missing or unreadable value takes the caller's default) and
// never fail on a missing element.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <vector>

namespace PageUpgradeXml {

inline QString Str(const char* text) { return QString::fromUtf8(text); }
inline QByteArray Utf8(const QString& text) { return text.toUtf8(); }

inline QString TypeOf(pugi::xml_node control) { return Str(control.attribute("controlTypeID").value()); }
inline bool IsType(pugi::xml_node control, std::initializer_list<const char*> types)
{
    const QString type = TypeOf(control);
    for (const char* t : types)
        if (type == QLatin1String(t))
            return true;
    return false;
}
inline pugi::xml_node Props(pugi::xml_node control) { return control.child("controlProperties"); }

inline QString ChildText(pugi::xml_node parent, const char* name) { return Str(parent.child(name).child_value()); }

inline pugi::xml_node Child(pugi::xml_node parent, const char* name)
{
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

// Replaces the element's text; the element is appended when missing.
inline pugi::xml_node SetChildText(pugi::xml_node parent, const char* name, const QString& value)
{
    pugi::xml_node child = Child(parent, name);
    while (pugi::xml_node text = child.first_child()) {
        if (text.type() != pugi::node_pcdata && text.type() != pugi::node_cdata)
            break;
        child.remove_child(text);
    }
    if (!value.isEmpty())
        child.prepend_child(pugi::node_pcdata).set_value(Utf8(value).constData());
    return child;
}
inline pugi::xml_node SetChildText(pugi::xml_node parent, const char* name, qint64 value)
{
    return SetChildText(parent, name, QString::number(value));
}

inline void SetAttr(pugi::xml_node node, const char* name, const QString& value)
{
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        attr = node.append_attribute(name);
    attr.set_value(Utf8(value).constData());
}
inline void SetAttr(pugi::xml_node node, const char* name, qint64 value) { SetAttr(node, name, QString::number(value)); }
inline QString Attr(pugi::xml_node node, const char* name) { return Str(node.attribute(name).value()); }

inline qint64 ToInt(const QString& text, qint64 fallback)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}
inline double ToFloat(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}
// Lenient Boolean reading: "True"/"False" in any case, or a number.
inline bool ToBool(const QString& text, bool fallback)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? value != 0 : fallback;
}
inline QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
inline QString FloatText(double value) { return QString::number(value, 'g', 15); }

// Colours the upgrades fill in, as stored (ARGB read as a signed number).
inline constexpr qint64 Gray44 = 4282664004;  // 0xFF444444
inline constexpr qint64 Black = 4278190080;   // 0xFF000000

// Halves go to the even neighbour.
inline qint64 RoundEvenInt64(double value) { return qint64(std::nearbyint(value)); }

// A Windows RGB value (red in the lowest byte) and an opacity 0..1 as ARGB.
inline quint32 RgbToArgb(qint64 rgb, double alpha)
{
    const quint32 r = quint32(rgb) & 0xFF, g = (quint32(rgb) >> 8) & 0xFF, b = (quint32(rgb) >> 16) & 0xFF;
    const quint32 a = quint32(qBound(qint64(0), RoundEvenInt64(alpha * 255), qint64(255)));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Every "control" element below root (not root itself), in document order.
inline std::vector<pugi::xml_node> AllControls(pugi::xml_node root)
{
    std::vector<pugi::xml_node> result;
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (QLatin1String(child.name()) == QLatin1String("control"))
                result.push_back(child);
            walk(child);
        }
    };
    walk(root);
    return result;
}

// Every element of that name below root, in document order.
inline std::vector<pugi::xml_node> AllNamed(pugi::xml_node root, const char* name)
{
    std::vector<pugi::xml_node> result;
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (QLatin1String(child.name()) == QLatin1String(name))
                result.push_back(child);
            walk(child);
        }
    };
    walk(root);
    return result;
}

inline std::vector<pugi::xml_node> ChildControls(pugi::xml_node parent)
{
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node child : parent.children("control"))
        result.push_back(child);
    return result;
}

} // namespace PageUpgradeXml
