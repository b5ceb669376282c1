/*
 * Converts hot-spot areas to and from the "area" XML element, and ties component references to the
 * component's life token. Coordinates travel as text holding four 32-bit floats, so the number
 * helpers decide what survives a save and load. Unreadable shapes or coordinates fall back to a
 * rectangle or to all zeros instead of failing.
 */
#include "model/interactions/UVellInteractiveTypes.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellComponent.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

TVellLinkArea::TVellLinkArea() : ID(QLatin1Char('{') + NewGUIDText() + QLatin1Char('}')) {}

// The ID is copied too, so both areas then carry the same one.
void TVellLinkArea::Assign(const TVellLinkArea& source)
{
    ID = source.ID;
    Shape = source.Shape;
    Coords = source.Coords;
    Alt = source.Alt;
}

// Tests the sides, not the size: a zero-size area at (5,5) does not count as empty.
bool TVellLinkArea::IsEmptyRect() const
{
    return Coords.left() == 0 && Coords.top() == 0 && Coords.right() == 0 && Coords.bottom() == 0;
}

// Narrows the four sides rather than width and height, since the sides are what the text stores.
void TVellLinkArea::SetCoords(const QRectF& rect)
{
    const float left = float(rect.left());
    const float top = float(rect.top());
    Coords = QRectF(QPointF(left, top), QPointF(float(rect.right()), float(rect.bottom())));
}

namespace {

template <class T>
QString ShortestText(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

bool ParseFloat(const QString& text, float& value)
{
    const std::string bytes = text.trimmed().toStdString();
    if (bytes.empty())
        return false;
    const char* first = bytes.data();
    // from_chars accepts no leading plus sign.
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, bytes.data() + bytes.size(), value);
    // The whole text must be used up, so "12px" fails; infinity and NaN are refused too.
    return result.ec == std::errc() && result.ptr == bytes.data() + bytes.size() && std::isfinite(value);
}

} // namespace

QString ShortestFloatText(float value)
{
    return ShortestText(value);
}

QString ShortestDoubleText(double value)
{
    return ShortestText(value);
}

void TVellLinkArea::WriteElement(pugi::xml_node parent) const
{
    // A new element: its attributes are appended, not looked for first.
    pugi::xml_node node = parent.append_child("area");
    node.append_attribute("shape").set_value(int(Shape));
    AppendXmlAttrText(node, "alt", Alt);
    AppendXmlAttrText(node, "ID", ID);
    AppendXmlAttrText(node, "coords", LinkAreaCoordsToText(Coords));
}

void TVellLinkArea::ReadElement(pugi::xml_node node)
{
    Shape = GetXmlAttrInt(node, QStringLiteral("shape"), 0) == int(TVellLinkAreaShape::StPath)
                ? TVellLinkAreaShape::StPath
                : TVellLinkAreaShape::StRectangle;
    Alt = GetXmlAttrText(node, QStringLiteral("alt"), QString());
    // A missing attribute replaces the GUID from the constructor with an empty text.
    ID = GetXmlAttrText(node, QStringLiteral("ID"), QString());
    Coords = TextToLinkAreaCoords(GetXmlAttrText(node, QStringLiteral("coords"), QString()));
}

QString LinkAreaCoordsToText(const QRectF& rect)
{
    return QStringLiteral("(%1,%2,%3,%4)")
        .arg(ShortestFloatText(float(rect.left())), ShortestFloatText(float(rect.top())),
             ShortestFloatText(float(rect.right())), ShortestFloatText(float(rect.bottom())));
}

QRectF TextToLinkAreaCoords(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('(')) || !trimmed.endsWith(QLatin1Char(')')))
        return {};
    const QStringList parts = trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    float sides[4];
    for (int i = 0; i < 4; ++i)
        if (!ParseFloat(parts.at(i), sides[i]))
            return {};
    // The last two numbers are sides, not sizes: "(1,2,30,40)" gives a width of 29 and a height of
    // 38.
    return QRectF(QPointF(sides[0], sides[1]), QPointF(sides[2], sides[3]));
}

TComRef::TComRef(TVellComponent* com) : FCom(com)
{
    // Without a component the token stays empty, which counts as expired, so get() returns null.
    if (com)
        FLife = com->LifeToken();
}

