/*
 * Holds a component's links and moves them to and from XML. The set owns its links and keeps event
 * type, transition, duration and delay beside them, writing these once on the parent element
 * rather than per link. Access by index goes through Link, which turns a bad index into null, so
 * readers answer with a neutral value and writers do nothing. A changed target page travels from
 * the link's handler to the set's own.
 */
#include "model/interactions/UVellLinksData.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"

#include <QMetaEnum>

#include <sstream>

namespace {

template <class E>
QString EnumName(E value)
{
    // The enumerator's name is what gets stored, so renaming one makes EnumByName miss it in XML
    // written before and take the fallback.
    return QLatin1String(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

template <class E>
E EnumByName(pugi::xml_node node, const char* attribute, E fallback)
{
    // A missing attribute gives an empty name, which matches no key and so ends in the fallback,
    // just like an unknown name.
    const QByteArray name = GetXmlAttrText(node, QLatin1String(attribute), QString()).toUtf8();
    bool ok = false;
    const int value = QMetaEnum::fromType<E>().keyToValue(name.constData(), &ok);
    return ok ? E(value) : fallback;
}

} // namespace

// ---------------------------------------------------------------- one link

TVellLink::TVellLink() : Title(MessageText(TVellMessageID::msgLink)) {}

// Tells the handler even when the value is the same as before. Clear and Assign write the field
// directly and stay silent.
void TVellLink::ChangeTargetPageID(const QString& value)
{
    FTargetPageID = value;
    if (OnLinkChange)
        OnLinkChange(this);
}

bool TVellLink::IsValidLink() const
{
    if (FTargetPageID.isEmpty())
        return false;
    // An include-page link is judged by its flag alone and may have an empty area, since it has no
    // hot spot to click.
    if (LinkType == TVellLinkType::ltIncludePage)
        return IsApplyIncludePage;
    return !Area.IsEmptyRect();
}

void TVellLink::Clear()
{
    FTargetPageID.clear();
    Area.Coords = QRectF();
}

// OnLinkChange is left alone too: the handler belongs to the set that made this link, not to the
// source.
void TVellLink::Assign(const TVellLink& source)
{
    FTargetPageID = source.FTargetPageID;
    Area.Assign(source.Area);
    Title = source.Title;
    Enabled = source.Enabled;
    EventType = source.EventType;
    Animate = source.Animate;
    AnimateDuration = source.AnimateDuration;
    AnimateAutoDelay = source.AnimateAutoDelay;
}

// ---------------------------------------------------------------- the set

TVellLink* TVellLinks::Link(int index) const
{
    // The one bounds check for the index-based methods; a caller must test the result for null.
    return index >= 0 && index < Items.Count() ? Items.At(index) : nullptr;
}

TVellLink& TVellLinks::AppendLink()
{
    auto link = std::make_unique<TVellLink>();
    // The set's handler is looked up when the change happens, so one assigned after the link was
    // made is still called. The captured this means that the links must not outlive the set or be
    // handed to another one.
    link->OnLinkChange = [this](TVellLink* sender) {
        if (OnLinkChange)
            OnLinkChange(sender);
    };
    return Items.Add(std::move(link));
}

TVellLink& TVellLinks::AddNewLink(const QString& targetPageID, const QRectF& area)
{
    TVellLink& link = AppendLink();
    // The area comes first because setting the target fires the change handler, which should
    // already find the hot spot in place.
    link.Area.SetCoords(area);
    link.ChangeTargetPageID(targetPageID);
    link.LinkType = TVellLinkType::ltPageLink;
    return link;
}

void TVellLinks::ApplyEventType(TPageLinkEventType value)
{
    FEventType = value;
    for (const auto& link : Items.Items)
        link->EventType = value;
}

void TVellLinks::ApplyAnimate(TVellLinkAnimateType value)
{
    FAnimate = value;
    for (const auto& link : Items.Items)
        link->Animate = value;
}

void TVellLinks::ApplyAnimateDuration(int ms)
{
    FAnimateDuration = ms;
    for (const auto& link : Items.Items)
        link->AnimateDuration = ms;
}

bool TVellLinks::HasAvailablePageLink() const
{
    for (const auto& link : Items.Items)
        if (link->IsValidLink())
            return true;
    return false;
}

void TVellLinks::ExportToXML(pugi::xml_node node) const
{
    // Emptied first, so exporting twice into the same node does not double the links.
    ClearXmlNode(node);
    SetXmlAttrText(node, QStringLiteral("eventType"), EnumName(FEventType));
    SetXmlAttrText(node, QStringLiteral("animate"), EnumName(FAnimate));
    SetXmlAttrInt(node, QStringLiteral("animateAutoDelay"), FAnimateAutoDelay);
    SetXmlAttrInt(node, QStringLiteral("animateDuration"), FAnimateDuration);
    for (const auto& link : Items.Items) {
        // A new element: its attributes are appended, not looked for first.
        pugi::xml_node linkNode = node.append_child("link");
        AppendXmlAttrText(linkNode, "targetPageID", link->TargetPageID());
        AppendXmlAttrText(linkNode, "linkType", EnumName(link->LinkType));
        linkNode.append_attribute("isApplyIncludePage").set_value(link->IsApplyIncludePage ? "True" : "False");
        // The title is stored URL-encoded and ImportFromXML decodes it; the two calls must change
        // together.
        AppendXmlAttrText(linkNode, "title", URLEncodeSafe(link->Title));
        link->Area.WriteElement(linkNode);
    }
}

void TVellLinks::ImportFromXML(pugi::xml_node node)
{
    // A null node leaves the current links and settings untouched.
    if (!node)
        return;
    // Each default here equals the member's initial value in the class, so an element without
    // attributes reads like a new set.
    FAnimate = EnumByName(node, "animate", TVellLinkAnimateType::AmNone);
    FAnimateDuration = GetXmlAttrInt(node, QStringLiteral("animateDuration"), 500);
    FAnimateAutoDelay = GetXmlAttrInt(node, QStringLiteral("animateAutoDelay"), 0);
    FEventType = EnumByName(node, "eventType", TPageLinkEventType::AtClick);
    Items.Clear();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the links are skipped; an element of whatever name is read as
        // a link.
        if (child.type() != pugi::node_element)
            continue;
        TVellLink& link = AppendLink();
        try {
            // This fires the change handler while title, type and area still hold their defaults,
            // so a handler must not rely on them during an import.
            link.ChangeTargetPageID(GetXmlAttrText(child, QStringLiteral("targetPageID"), QString()));
            link.LinkType = EnumByName(child, "linkType", TVellLinkType::ltPageLink);
            link.IsApplyIncludePage = GetXmlAttrBool(child, QStringLiteral("isApplyIncludePage"), false);
            link.Title = URLDecodeSafe(GetXmlAttrText(child, QStringLiteral("title"), QString()));
            link.EventType = FEventType;
            link.AnimateAutoDelay = FAnimateAutoDelay;
            if (pugi::xml_node area = FindXmlChild(child, QStringLiteral("area")))
                link.Area.ReadElement(area);
        } catch (...) {
            // Drops the half-read link, which is the last one, before passing the error on. Links
            // read earlier stay, but those from before the import are already gone.
            Items.Delete(Items.Count() - 1);
            throw;
        }
    }
}

QString TVellLinks::ToXmlStr() const
{
    pugi::xml_document document;
    pugi::xml_node links = document.append_child("links");
    ExportToXML(links);
    // pugixml prints UTF-8 by default and fromStdString reads UTF-8, so titles and alternative
    // texts survive the trip.
    std::ostringstream text;
    links.print(text, "  ");
    return QString::fromStdString(text.str());
}

void TVellLinks::ImportFromXMLStr(const QString& xml)
{
    pugi::xml_document document;
    const QByteArray bytes = xml.toUtf8();
    const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!result)
        throw EKarvexError(QStringLiteral("The links are no XML: %1").arg(QLatin1String(result.description())));
    // Checked before the import, so text nested too deeply is refused while the old links are
    // still there.
    CheckXmlNesting(document, QStringLiteral("The links"));
    ImportFromXML(document.document_element());
}

QRectF TVellLinks::AreaRect(int index) const
{
    const TVellLink* link = Link(index);
    return link ? link->Area.Coords : QRectF();
}

void TVellLinks::SetAreaRect(int index, const QRectF& rect)
{
    if (TVellLink* link = Link(index))
        link->Area.SetCoords(rect);
}

TVellLinkAreaShape TVellLinks::AreaShape(int index) const
{
    const TVellLink* link = Link(index);
    return link ? link->Area.Shape : TVellLinkAreaShape::StRectangle;
}

void TVellLinks::SetAreaShape(int index, TVellLinkAreaShape shape)
{
    if (TVellLink* link = Link(index))
        link->Area.Shape = shape;
}

QString TVellLinks::AreaAlt(int index) const
{
    const TVellLink* link = Link(index);
    return link ? link->Area.Alt : QString();
}

void TVellLinks::SetAreaAlt(int index, const QString& alt)
{
    if (TVellLink* link = Link(index))
        link->Area.Alt = alt;
}

QString TVellLinks::TargetPageID(int index) const
{
    const TVellLink* link = Link(index);
    return link ? link->TargetPageID() : QString();
}

QString TVellLinks::LinkTitle(int index) const
{
    const TVellLink* link = Link(index);
    return link ? link->Title : QString();
}

void TVellLinks::SetTarget(int index, const QString& targetPageID, const QString& title)
{
    TVellLink* link = Link(index);
    if (!link)
        return;
    // The change handler runs inside this call and therefore still sees the old title.
    link->ChangeTargetPageID(targetPageID);
    link->Title = title;
}

bool TVellLinks::IsValidPageLink(int index) const
{
    const TVellLink* link = Link(index);
    // The way back changes the page too.
    return link && link->LinkType == TVellLinkType::ltPageLink && link->IsValidLink();
}

bool TVellLinks::IsValid(int index) const
{
    const TVellLink* link = Link(index);
    return link && link->IsValidLink();
}

int TVellLinks::AddLink(const QString& targetPageID, const QRectF& area)
{
    AddNewLink(targetPageID, area);
    // A new link is appended, so its index is the count less one.
    return Count() - 1;
}

TVellLinkType TVellLinks::LinkType(int index) const
{
    const TVellLink* link = Link(index);
    return link ? link->LinkType : TVellLinkType::ltPageLink;
}

void TVellLinks::SetLinkType(int index, TVellLinkType type)
{
    if (TVellLink* link = Link(index))
        link->LinkType = type;
}

// Cleared links stay in the list, so the indexes of the others do not shift.
void TVellLinks::EmptyLink(const QString& targetPageID)
{
    // Without this, an empty ID would match the links that have no target and wipe their areas.
    if (targetPageID.isEmpty())
        return;
    for (const auto& link : Items.Items)
        if (link->TargetPageID() == targetPageID)
            link->Clear();
}

void TVellLinks::SetItemTitle(int index, const QString& title)
{
    if (TVellLink* link = Link(index))
        link->Title = title;
}

void TVellLinks::DeleteItem(int index)
{
    if (Link(index))
        Items.Delete(index);
}
