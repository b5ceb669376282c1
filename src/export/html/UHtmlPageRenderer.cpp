/*
 * Turns a page's XML into PNG pictures and a JSON manifest that places them. The byte overload of
 * Render parses the page and passes its root to the node overload, which builds real components on
 * an off-screen layer. Each top-level component that is not of a hidden kind is painted plain,
 * then once per checked state type, then once per colour that the page's commands may give it.
 * Every such change is undone before the next picture. The manifest maps each state type or colour
 * key to its picture's path, with the empty key for the plain picture.
 */
#include "export/html/UHtmlPageRenderer.h"

#include "components/UVellComFactory.h"
#include "components/UVellComInterface.h"
#include "components/UVellComState.h"
#include "components/UVellComponent.h"
#include "components/UVellRootGroup.h"
#include "components/UVellTextComponent.h"
#include "Karvex/Error.h"
#include "Karvex/NestingLimits.h"
#include "Libs/QxLib/UXmlHelpers.h"
#include "maps/flowchart/UVellComCreator.h"
#include "maps/flowchart/UVellQuickPreviewWorkerLayer.h"

#include <QBuffer>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>

namespace {

constexpr Fmx::TAlphaColor PageWhite = 0xFFFFFFFF;

QString HtmlColor(Fmx::TAlphaColor color)
{
    // The alpha byte is masked off and the rest padded to six digits, so 0xFF00A0FF becomes
    // #00A0FF.
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QString CssColor(Fmx::TAlphaColor color)
{
    // CSS wants alpha as a fraction, so the top byte is divided by 255: 0x80336699 gives
    // rgba(51,102,153,0.502).
    return QStringLiteral("rgba(%1,%2,%3,%4)")
            .arg((color >> 16) & 0xFF)
            .arg((color >> 8) & 0xFF)
            .arg(color & 0xFF)
            .arg(QString::number(((color >> 24) & 0xFF) / 255.0, 'f', 3));
}

QByteArray EncodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw EKarvexError(QStringLiteral("A component picture could not be encoded."));
    return bytes;
}

// The state types the component changes a property in, in their order.
QStringList StateTypes(TVellComponent& com)
{
    // Several states may share one type; keeping the first of each gives one picture per type.
    QStringList types;
    for (const auto& state : com.States())
        if (state->IsChecked() && !types.contains(state->StateType()))
            types.append(state->StateType());
    return types;
}

// The component painted over the whole pixels its valid bound covers (in
// its parent's coordinates), or null when it draws nothing.
QImage Paint(TVellComponent& com, const QRect& area)
{
    // A null image tells Render to skip the picture. The size limit is tested before the image is
    // allocated.
    if (area.isEmpty() || area.width() > THtmlPageRenderer::MaxSide || area.height() > THtmlPageRenderer::MaxSide)
        return QImage();
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised pixels, so it has to be cleared before anything is painted
    // on it.
    image.fill(Qt::transparent);
    // The offset keeps the fraction lost when the bound was widened to whole pixels: a component
    // at x 10.4 in an area starting at 10 is painted at 0.4.
    com.PaintTo(image, 1, com.Position() - QPointF(area.topLeft()));
    return image;
}

QString AlignName(THoriAlign align)
{
    switch (align) {
    case THoriAlign::HaCenter:
        return QStringLiteral("center");
    case THoriAlign::HaRight:
        return QStringLiteral("right");
    default:
        return QStringLiteral("left");
    }
}

// What the player needs to lay a real input over a text input's text area,
// in the coordinates of the component's picture.
QJsonValue InputOf(TVellComponent& com, const QPointF& pictureOrigin)
{
    // Anything but a text component that takes input in preview yields a JSON null, which the
    // manifest stores as its "input".
    auto* text = dynamic_cast<TVellTextComponent*>(&com);
    if (!text || !text->CanInputTextWhenPreview())
        return QJsonValue();
    QRectF area = text->InputRect();
    if (area.isEmpty())
        area = QRectF(0, 0, com.Width(), com.Height());
    // The browser's input is an opaque box once typed into: it keeps off
    // the border on every side, where the editor's edit box keeps off the
    // left and right ones only.
    if (com.BorderVisible())
        area.adjust(1, 1, -1, -1);
    // Moves the rectangle from component to picture coordinates. An input at (5,4) in a component
    // at (100,50) whose picture starts at (98,48) ends up at (7,6).
    area.translate(com.Position() - pictureOrigin);
    QJsonObject input{{"x", area.x()},
                      {"y", area.y()},
                      {"w", area.width()},
                      {"h", area.height()},
                      {"text", text->Text()},
                      {"size", text->TextSize()},
                      {"family", text->TextFontFamily()},
                      {"color", CssColor(text->TextColor())},
                      {"background", CssColor(com.Color())},
                      {"align", AlignName(text->TextHAlign())},
                      {"placeholder", QString()},
                      {"model", QStringLiteral("text")}};
    // A text input without this interface keeps the empty placeholder and the "text" model set
    // above.
    if (auto* edit = dynamic_cast<IComEdit*>(&com)) {
        input[QStringLiteral("placeholder")] = edit->PlaceHolder();
        if (edit->InputModel() == TEditInputModel::emPassword)
            input[QStringLiteral("model")] = QStringLiteral("password");
        else if (edit->InputModel() == TEditInputModel::emNumber)
            input[QStringLiteral("model")] = QStringLiteral("number");
    }
    return input;
}

// The colours the page's "Set Color" and "Set Text Color" commands give each
// component, as picture keys "<property>=<colour>" by component ID: the
// player cannot paint, so each such colour gets a picture of its own.
std::map<QString, QStringList> ColourKeys(const pugi::xml_node& root)
{
    std::map<QString, QStringList> keys;
    // The search is relative to the root and reaches any depth, so commands of controls nested in
    // groups are found too.
    for (const pugi::xpath_node& found : root.select_nodes(".//interactiveData//target/command")) {
        const pugi::xml_node command = found.node();
        const QString name = QString::fromUtf8(command.attribute("name").as_string());
        const QString prop = name == QLatin1String("Set Color")        ? QStringLiteral("Color")
                             : name == QLatin1String("Set Text Color") ? QStringLiteral("TextColor")
                                                                       : QString();
        if (prop.isEmpty())
            continue;
        const pugi::xml_node target = command.parent();
        QString id = QString::fromUtf8(target.attribute("targetID").as_string());
        // With this flag the stored targetID is ignored, and the colour belongs to the nearest
        // enclosing control element, found by climbing from the target.
        if (QString::fromUtf8(target.attribute("IsNeedReplaceAsSelfID").as_string()).compare(
                    QLatin1String("true"), Qt::CaseInsensitive)
            == 0) {
            pugi::xml_node owner = target;
            while (owner && std::strcmp(owner.name(), "control") != 0)
                owner = owner.parent();
            id = QString::fromUtf8(owner.attribute("controlID").as_string());
        }
        const pugi::xml_node value = command.find_child_by_attribute("param", "name", "ToValue");
        bool ok = false;
        // Text that is not a whole number, or a missing ToValue parameter, fails the conversion
        // and the command gets no picture.
        const qint64 colour = QString::fromUtf8(value.attribute("value").as_string()).toLongLong(&ok);
        if (!ok)
            continue;
        // Narrowing to 32 unsigned bits gives the signed and unsigned spellings of a colour the
        // same key: -1 and 4294967295 both become "Color=4294967295". The check below then keeps
        // only one of them.
        const QString key = prop + QLatin1Char('=') + QString::number(quint32(colour));
        if (!keys[id].contains(key))
            keys[id].append(key);
    }
    return keys;
}

// Applies a picture key's colour; restore undoes it.
void ApplyColourKey(TVellComponent& com, const QString& key, QVariant* restore)
{
    // The key splits at "=": the left part is the property name, the right part the decimal
    // colour. The old value must be read before the new one is set, as the caller writes it back
    // after painting.
    const QString prop = key.section(QLatin1Char('='), 0, 0);
    *restore = com.GetComponentPropValue(prop);
    com.SetComponentPropValue(prop, QVariant::fromValue(key.section(QLatin1Char('='), 1).toUInt()));
}

bool IsHiddenKind(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("HotSpot") || ComFactory().IsInvisualInteractiveCom(com.TypeID());
}

} // namespace

THtmlPagePictures THtmlPageRenderer::Render(const QByteArray& pageXml, const QString& pageID) const
{
    // Nodes are only handles into this document, so it must stay alive until the other overload
    // has returned.
    pugi::xml_document document;
    if (!document.load_buffer(pageXml.constData(), size_t(pageXml.size())))
        throw EKarvexError(QStringLiteral("The page %1 cannot be read.").arg(pageID));
    CheckXmlNesting(document, QStringLiteral("The page"));
    return Render(document.document_element(), pageID);
}

THtmlPagePictures THtmlPageRenderer::Render(const pugi::xml_node& root, const QString& pageID) const
{

    // The clamp keeps both sides between 1 and MaxSide, so a stored width of 0 becomes 1.
    QSize size(std::clamp(GetXmlAttrInt(root, QStringLiteral("measureW"), FDefaultSize.width()), 1, MaxSide),
               std::clamp(GetXmlAttrInt(root, QStringLiteral("measureH"), FDefaultSize.height()), 1, MaxSide));
    TVellPlatform platform = FDefaultPlatform;
    EnumFromText(GetXmlAttrText(root, QStringLiteral("platform"), QString()), platform);
    // Read as 64 bits and cut to the low 32, so a colour stored as a negative number keeps its
    // bits: -1 gives 0xFFFFFFFF, opaque white.
    auto background = Fmx::TAlphaColor(quint64(GetXmlChildInt64(root.child("param"), QStringLiteral("backgroundColor"),
                                                                PageWhite)) & 0xFFFFFFFFu);
    // The manifest's background has no alpha part, so a colour that is not fully opaque is
    // replaced by white: 0x80FF0000 becomes white, not red.
    if ((background >> 24) != 0xFF)
        background = PageWhite;

    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(size, platform);
    QList<TVellComponent*> created;
    layer.RootGroup().CreateComItemsByXMLNode(root.child("controls"), &created, QPointF(0, 0),
                                              TCreateComFromXMLZOrderMode::zmForceEqual, false);
    const std::map<QString, QStringList> colourKeys = ColourKeys(root);
    THtmlPagePictures result;
    QJsonArray coms;
    int index = 0;
    for (TVellComponent* com : layer.RootGroup().Items()) {
        MakePictureStill(*com);
        // Skipped before the index advances, so hidden kinds use up no picture number.
        if (IsHiddenKind(*com))
            continue;
        // Taken before the component is forced visible for painting. A component hidden at first
        // thus still gets its pictures, and the manifest tells the player how it starts.
        const bool visible = com->Visible() && com->IsShow();
        com->SetVisible(true);
        // Rounds outwards to whole pixels: a bound from 10.4 to 30.6 covers 10 to 31. It is
        // measured once, before any state is applied, so all pictures of a component share one
        // frame.
        QRect area = com->GetValidBound().toAlignedRect();
        // A picture beyond the longest side keeps the part on the page, which
        // is all the player shows of it.
        if (area.width() > MaxSide || area.height() > MaxSide)
            area &= QRect(QPoint(0, 0), size);
        QJsonObject states;
        QStringList types = StateTypes(*com);
        types.prepend(QString());
        const auto colours = colourKeys.find(com->ID());
        // Marks where the colour keys begin. With two state types the list is the empty entry plus
        // two, so this is 3 and entries from 3 on are colours.
        const int stateCount = int(types.size());
        if (colours != colourKeys.end())
            types.append(colours->second);
        for (int t = 0; t < int(types.size()); ++t) {
            const QString& type = types[t];
            const bool colour = t >= stateCount;
            QVariant restore;
            if (colour)
                ApplyColourKey(*com, type, &restore);
            else if (!type.isEmpty())
                com->ApplyState(type);
            const QImage picture = Paint(*com, area);
            // Undone before the null check below, so that a skipped picture leaves no change
            // behind. InputOf also reads the component's text and colours after the loop and must
            // find its normal ones.
            if (colour)
                com->SetComponentPropValue(type.section(QLatin1Char('='), 0, 0), restore);
            else if (!type.isEmpty())
                com->RestoreState(type);
            if (picture.isNull())
                continue;
            // The suffix is the number of pictures recorded so far. For page "p1" and index 3 the
            // plain picture is pics/p1/3.png and the next one pics/p1/3_1.png.
            const QString path = QStringLiteral("pics/%1/%2%3.png")
                                         .arg(pageID)
                                         .arg(index)
                                         .arg(type.isEmpty() ? QString() : QLatin1Char('_') + QString::number(states.size()));
            result.Files.push_back({path, EncodePng(picture)});
            states[type] = path;
        }
        ++index;
        // Without a plain picture the component gets no manifest entry, as when its area is empty,
        // for instance after clipping to the page.
        if (!states.contains(QString()))
            continue;
        // x, y, w and h are the component's own position and size, while px, py, pw and ph frame
        // its pictures and can differ from them.
        coms.append(QJsonObject{{"id", com->ID()},
                                {"type", com->TypeID()},
                                {"x", com->Position().x()},
                                {"y", com->Position().y()},
                                {"w", com->Width()},
                                {"h", com->Height()},
                                {"px", area.x()},
                                {"py", area.y()},
                                {"pw", area.width()},
                                {"ph", area.height()},
                                {"visible", visible},
                                {"states", states},
                                {"input", InputOf(*com, QPointF(area.topLeft()))}});
    }
    result.Manifest = QJsonObject{{"w", size.width()},
                                  {"h", size.height()},
                                  {"background", HtmlColor(background)},
                                  {"coms", coms}};
    return result;
}
