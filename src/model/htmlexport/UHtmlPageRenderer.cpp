/*
 * Turns a page's XML into PNG pictures and a JSON manifest that names them. The page is built in
 * an off-screen layer, its interactive commands are scanned once for changes that need a picture,
 * and the root group's items are then walked in order. A change is applied to the live component,
 * the component is painted and the change is undone before the next picture, so no picture carries
 * over the change of another. The pictures of one component share one area, so they can replace
 * each other in place. Pop-up panels take a separate renderer that calls back into the same paint
 * and change steps.
 */
#include "model/htmlexport/UHtmlPageRenderer.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/components/core/UVellTextComponent.h"
#include "base/core/Error.h"
#include "base/core/NestingLimits.h"
#include "base/utils/UXmlHelpers.h"
#include "model/htmlexport/UHtmlPictureChanges.h"
#include "model/htmlexport/UHtmlPopupPictures.h"
#include "model/flowchart/UVellComCreator.h"
#include "model/flowchart/UVellQuickPreviewWorkerLayer.h"

#include <QBuffer>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <pugixml.hpp>

namespace {

// Opaque white, alpha in the top byte. It is the default for a page that names no background and
// also replaces a background that is not fully opaque.
constexpr Fmx::TAlphaColor PageWhite = 0xFFFFFFFF;

// Drops the alpha byte and pads to six digits, so 0xFF000A0B gives "#000A0B".
QString HtmlColor(Fmx::TAlphaColor color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Keeps the alpha, turned from 0..255 into a fraction with three decimals: 0x80FF0000 gives
// "rgba(255,0,0,0.502)". QString::number ignores the locale, so the decimal sign is a point, as
// CSS needs.
QString CssColor(Fmx::TAlphaColor color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
            .arg((color >> 16) & 0xFF)
            .arg((color >> 8) & 0xFF)
            .arg(color & 0xFF)
            .arg(QString::number(((color >> 24) & 0xFF) / 255.0, 'f', 3));
}

QByteArray EncodePng(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore holds the whole PNG once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw EKarvexError(QStringLiteral("A component picture could not be encoded."));
    return bytes;
}

// The state types the component changes a property in, in their order.
QStringList StateTypes(TVellComponent& com)
{
    QStringList types;
    // Several states may share a type; the type is listed once, at its first checked state,
    // because one picture is painted per type.
    for (const auto& state : com.States())
        if (state->IsChecked() && !types.contains(state->StateType()))
            types.append(state->StateType());
    return types;
}

// The component painted over the whole pixels its valid bound covers (in
// its parent's coordinates), or null when it draws nothing.
QImage Paint(TVellComponent& com, const QRect& area)
{
    // A side above MaxSide gives a null picture as well, which limits one picture to 6000 x 6000
    // pixels of four bytes, 144 MB.
    if (area.isEmpty() || area.width() > THtmlPageRenderer::MaxSide || area.height() > THtmlPageRenderer::MaxSide)
        return QImage();
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its memory could not be allocated; callers treat that like a component
    // with nothing to draw.
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels, so without this fill the parts the component leaves
    // unpainted would show garbage.
    image.fill(Qt::transparent);
    // The offset places the component inside the picture: at x 10.5 with an area that starts at x
    // 4 it is painted at 6.5, which leaves room for the shadow and keeps the fraction of a pixel.
    com.PaintTo(image, 1, com.Position() - QPointF(area.topLeft()));
    return image;
}

// Every alignment other than centre and right comes out as "left".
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
    // Gives a JSON null for a component that is no text component or takes no typing in the
    // preview.
    auto* text = dynamic_cast<TVellTextComponent*>(&com);
    if (!text || !text->CanInputTextWhenPreview())
        return QJsonValue();
    // An empty input rectangle stands for the whole component.
    QRectF area = text->InputRect();
    if (area.isEmpty())
        area = QRectF(0, 0, com.Width(), com.Height());
    // The browser's input is an opaque box once typed into: it keeps off
    // the border on every side, where the editor's edit box keeps off the
    // left and right ones only.
    if (com.BorderVisible())
        area.adjust(1, 1, -1, -1);
    // Moves the area from the component's own coordinates to those of its picture: with the
    // component at x 20 and the picture starting at x 14, an area at x 1 ends up at x 7.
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
    // A text component that is not an IComEdit keeps the empty placeholder and the "text" model
    // set above.
    if (auto* edit = dynamic_cast<IComEdit*>(&com)) {
        input[QStringLiteral("placeholder")] = edit->PlaceHolder();
        if (edit->InputModel() == TEditInputModel::emPassword)
            input[QStringLiteral("model")] = QStringLiteral("password");
        else if (edit->InputModel() == TEditInputModel::emNumber)
            input[QStringLiteral("model")] = QStringLiteral("number");
    }
    return input;
}

// The property a command changes that the player can only show through a
// picture painted with the change at export time, and the parameter that
// holds the new value; empty for the commands the player plays itself.
std::pair<QString, const char*> PictureKeyOf(const QString& command)
{
    if (command == QLatin1String("Set Color"))
        return {QStringLiteral("Color"), "ToValue"};
    if (command == QLatin1String("Set Text Color"))
        return {QStringLiteral("TextColor"), "ToValue"};
    if (command == QLatin1String("Set Text"))
        return {QStringLiteral("Text"), "ToValue"};
    // The parameter name is compared letter for letter with the page's XML, so its spelling here
    // is part of the format being read.
    if (command == QLatin1String("Switch Stack Panel"))
        return {QStringLiteral("Switch"), "SelecedIndex"};
    if (command == QLatin1String("Scroll Position"))
        return {QStringLiteral("Scroll"), "ScrollTo"};
    return {};
}

// The value part of a picture key; empty when the parameter makes no key.
QString PictureKeyValue(const QString& prop, const QString& value)
{
    // Any text is a valid value, the empty one too, so the caller has to tell an empty text from a
    // missing parameter itself.
    if (prop == QLatin1String("Text"))
        return value;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        return QString();
    // Colours may be stored as signed numbers: "-65536" becomes "4294901760", which is 0xFFFF0000,
    // so both spellings of one colour make the same key.
    if (prop == QLatin1String("Color") || prop == QLatin1String("TextColor"))
        return QString::number(quint32(number)); // the low 32 bits, as run mode reads them
    // Printing the parsed number again evens out its spelling: "02" and "2" make one key.
    return QString::number(number);
}

// The changes the page's commands make to each component that only a
// picture can show, as picture keys "<property>=<value>" by component ID:
// a new colour or text, a stack panel's item, a scroll position.
std::map<QString, QStringList> PictureKeys(const pugi::xml_node& root)
{
    std::map<QString, QStringList> keys;
    for (const pugi::xpath_node& found : root.select_nodes(".//interactiveData//target/command")) {
        const pugi::xml_node command = found.node();
        const auto [prop, param] = PictureKeyOf(QString::fromUtf8(command.attribute("name").as_string()));
        if (prop.isEmpty())
            continue;
        const pugi::xml_node target = command.parent();
        QString id = QString::fromUtf8(target.attribute("targetID").as_string());
        // With this flag the command is aimed at the control that contains it, so the ID comes
        // from the nearest enclosing "control" element and targetID is ignored.
        if (QString::fromUtf8(target.attribute("IsNeedReplaceAsSelfID").as_string()).compare(
                    QLatin1String("true"), Qt::CaseInsensitive)
            == 0) {
            pugi::xml_node owner = target;
            // The loop ends on a null node when no control encloses the target; pugixml then reads
            // the attribute as an empty string and the ID is empty.
            while (owner && std::strcmp(owner.name(), "control") != 0)
                owner = owner.parent();
            id = QString::fromUtf8(owner.attribute("controlID").as_string());
        }
        const pugi::xml_node value = command.find_child_by_attribute("param", "name", param);
        const QString text = PictureKeyValue(prop, QString::fromUtf8(value.attribute("value").as_string()));
        // A missing parameter and an empty one both read as an empty string. The node itself is
        // tested so that setting a text to nothing still makes the key "Text=", while a command
        // without the parameter makes none.
        if (!value || (text.isEmpty() && prop != QLatin1String("Text")))
            continue;
        const QString key = prop + QLatin1Char('=') + text;
        // Commands that make the same change to the same component share one picture.
        if (!keys[id].contains(key))
            keys[id].append(key);
    }
    return keys;
}

// Applies a change "<property>=<value>" to the component; the returned step
// puts it back. Null when the component cannot take the change.
std::function<void()> ApplyChange(TVellComponent& com, const QString& key)
{
    // Only the first "=" divides the key, so "Text=a=b" sets the text "a=b". The returned step
    // holds a plain pointer or reference to the component and must run while the component exists.
    const QString prop = key.section(QLatin1Char('='), 0, 0);
    const QString value = key.mid(prop.size() + 1);
    if (prop == QLatin1String("Text")) {
        auto* text = dynamic_cast<TVellTextComponent*>(&com);
        if (!text)
            return nullptr;
        const QString before = text->MultiLineText();
        text->SetMultiLineText(value);
        return [text, before] { text->SetMultiLineText(before); };
    }
    if (prop == QLatin1String("Switch")) {
        auto* items = dynamic_cast<IVellSwitchableItems*>(&com);
        const int index = value.toInt();
        // An index outside 0 to SwitchItemCount() - 1 is refused, and no picture is painted for
        // that key.
        if (!items || index < 0 || index >= items->SwitchItemCount())
            return nullptr;
        // Shown directly: switching the run-time way would write the
        // switch's commands into the component and show nothing yet.
        if (auto* stack = dynamic_cast<TVellStackPanel*>(&com)) {
            const int before = stack->ItemIndex();
            stack->SetItemIndex(index);
            return [stack, before] { stack->SetItemIndex(before); };
        }
        // This prop hides the outer one: it is the component's own name for the property that
        // holds its index, not the "Switch" of the key.
        const QString prop = items->SwitchIndexPropName();
        const QVariant before = com.GetComponentPropValue(prop);
        com.SetComponentPropValue(prop, index);
        return [&com, prop, before] { com.SetComponentPropValue(prop, before); };
    }
    if (prop == QLatin1String("Scroll")) {
        auto* view = dynamic_cast<IVellVertScrollable*>(&com);
        if (!view || !view->CanVertScroll())
            return nullptr;
        const float before = view->VertPosition();
        // The same positions the run time scrolls to.
        const double bottom = double(view->VertMaxValue()) - double(view->VertViewportHeight());
        // 1 scrolls to half the way, 2 to the bottom and any other value to the top. With a
        // maximum of 1000 and a viewport of 400 these are 300, 600 and 0.
        const int to = value.toInt();
        view->SetVertPosition(float(to == 1 ? std::nearbyint(bottom / 2) : to == 2 ? bottom : 0));
        // Off the canvas the view only keeps the value; run mode moves the
        // content of a view that shows its scroll bars.
        auto* scroll = dynamic_cast<TVellScrollView*>(&com);
        // Stays null for other scrollable components and for a view that does not show its scroll
        // bars in editing; for those only the position is set.
        TVellComponent* content = scroll && scroll->ShowScrollBarInEditing() ? scroll->ContentPanel() : nullptr;
        const float contentY = content ? content->Y() : 0;
        // Scrolling down moves the content up, hence the minus. The position is read back from the
        // view so that the content follows the value the view holds.
        if (content)
            content->SetY(-view->VertPosition());
        return [view, before, content, contentY] {
            // Both values were saved before the change, so the content returns to its own Y even
            // if that did not match the scroll position.
            view->SetVertPosition(before);
            if (content)
                content->SetY(contentY);
        };
    }
    // What is left are the two colours. PictureKeyValue wrote them as unsigned 32-bit numbers, so
    // toUInt reads them back whole.
    const QVariant before = com.GetComponentPropValue(prop);
    com.SetComponentPropValue(prop, QVariant::fromValue(value.toUInt()));
    return [&com, prop, before] { com.SetComponentPropValue(prop, before); };
}

// Applies a picture key to the top-level component or to the component
// inside it that the key names.
std::function<void()> ApplyPictureKey(TVellComponent& top, const QString& key)
{
    // The key "a1|Color=255" applies "Color=255" to the component a1 inside top, and a key without
    // an inner ID applies to top itself. The result is null when top is no group, does not hold
    // the ID or the target refuses the change; callers then paint nothing for the key.
    const QString inner = THtmlPictureChanges::InnerID(key);
    if (inner.isEmpty())
        return ApplyChange(top, key);
    TVellGroup* group = AsVellGroup(&top);
    TVellComponent* target = group ? group->GetComByID(inner, true) : nullptr;
    return target ? ApplyChange(*target, THtmlPictureChanges::Change(key)) : nullptr;
}

// Pictures of the component with two or more changes in force at once, as
// {"keys", "src"}; painted over the same area as its other pictures.
QJsonArray PaintCombinations(TVellComponent& com, const QRect& area, const QStringList& keys,
                             const std::function<QString(const QImage&)>& store)
{
    QJsonArray combined;
    // The keys "Color=1", "Color=2" and "Text=a" give two sets, each colour together with the
    // text, since two values of one property cannot hold at once.
    for (const QStringList& set : THtmlPictureChanges::Combinations(keys)) {
        std::vector<std::function<void()>> restores;
        for (const QString& key : set)
            if (std::function<void()> restore = ApplyPictureKey(com, key))
                restores.push_back(std::move(restore));
        // A set is painted only when every one of its changes was taken; otherwise the picture
        // would be listed under keys it does not show.
        const QImage picture = restores.size() == size_t(set.size()) ? Paint(com, area) : QImage();
        // Undone in reverse order: a later step may have saved a value that an earlier change had
        // already altered, and only the first step holds the original.
        for (auto it = restores.rbegin(); it != restores.rend(); ++it)
            (*it)();
        if (!picture.isNull())
            combined.append(QJsonObject{{"keys", QJsonArray::fromStringList(set)}, {"src", store(picture)}});
    }
    return combined;
}

// Kinds that get neither a picture nor a manifest entry.
bool IsHiddenKind(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("HotSpot") || ComFactory().IsInvisualInteractiveCom(com.TypeID());
}

} // namespace

THtmlPagePictures THtmlPageRenderer::Render(const QByteArray& pageXml, const QString& pageID) const
{
    pugi::xml_document document;
    if (!document.load_buffer(pageXml.constData(), size_t(pageXml.size())))
        throw EKarvexError(QStringLiteral("The page %1 cannot be read.").arg(pageID));
    CheckXmlNesting(document, QStringLiteral("The page"));
    // The node is only a handle into document, which has to stay alive until this call returns.
    return Render(document.document_element(), pageID);
}

THtmlPagePictures THtmlPageRenderer::Render(const pugi::xml_node& root, const QString& pageID) const
{

    // The project's default goes through the same limits as the page's own value: 0 becomes 1 and
    // 9000 becomes 6000.
    QSize size(std::clamp(GetXmlAttrInt(root, QStringLiteral("measureW"), FDefaultSize.width()), 1, MaxSide),
               std::clamp(GetXmlAttrInt(root, QStringLiteral("measureH"), FDefaultSize.height()), 1, MaxSide));
    TVellPlatform platform = FDefaultPlatform;
    EnumFromText(GetXmlAttrText(root, QStringLiteral("platform"), QString()), platform);
    // Read as 64 bits and cut to the low 32, so a colour stored as -1 becomes 0xFFFFFFFF.
    auto background = Fmx::TAlphaColor(quint64(GetXmlChildInt64(root.child("param"), QStringLiteral("backgroundColor"),
                                                                PageWhite)) & 0xFFFFFFFFu);
    // The manifest's colour has no alpha, so a translucent background such as 0x80FF0000 is
    // replaced by white instead of turning into solid red.
    if ((background >> 24) != 0xFF)
        background = PageWhite;

    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(size, platform);
    QList<TVellComponent*> created;
    layer.RootGroup().CreateComItemsByXMLNode(root.child("controls"), &created, QPointF(0, 0),
                                              TCreateComFromXMLZOrderMode::zmForceEqual, false);
    // Collected for the whole page before any painting, because a command stored under one
    // component may target another.
    const std::map<QString, QStringList> pictureKeys = PictureKeys(root);
    THtmlPagePictures result;
    QJsonArray coms;
    QJsonArray popups;
    int index = 0;
    const auto popupPicture = [&](TVellComponent& part, const QRect& area, const QString& name) {
        const QImage picture = Paint(part, area);
        if (picture.isNull())
            return QString();
        // The pop-up's entry is appended only after it has been rendered, so popups.size() is the
        // position that entry will take in the manifest.
        const QString path = QStringLiteral("pics/%1/p%2_%3.png").arg(pageID).arg(popups.size()).arg(name);
        result.Files.push_back({path, EncodePng(picture)});
        return path;
    };
    // Commands aimed at a pop-up's content, or at components inside it,
    // show through pictures of the whole content, as they do for a group.
    const auto popupChanges = [&](TVellComponent& content, const QRect& area) {
        const QStringList keys = THtmlPictureChanges::KeysWithin(content.ID(), pictureKeys, [&content](const QString& id) {
            const TVellGroup* group = AsVellGroup(&content);
            return group && group->GetComByID(id, true);
        });
        QJsonObject states;
        QStringList painted;
        for (const QString& key : keys) {
            const std::function<void()> restore = ApplyPictureKey(content, key);
            if (!restore)
                continue;
            // Numbered by the pictures kept so far; a change that gives no picture uses up no
            // number.
            const QString path = popupPicture(content, area, QStringLiteral("k%1").arg(states.size()));
            // Put back before the path is looked at, so the content is restored even when nothing
            // was painted.
            restore();
            if (path.isEmpty())
                continue;
            states[key] = path;
            // Only changes that have a picture of their own take part in the combinations.
            painted.append(key);
        }
        int combination = 0;
        const QJsonArray combined = PaintCombinations(content, area, painted, [&](const QImage& picture) {
            const QString path =
                    QStringLiteral("pics/%1/p%2_c%3.png").arg(pageID).arg(popups.size()).arg(combination++);
            result.Files.push_back({path, EncodePng(picture)});
            return path;
        });
        QJsonObject members{{"states", states}};
        if (!combined.isEmpty())
            members[QStringLiteral("combined")] = combined;
        return members;
    };
    const THtmlPopupPictures popupPictures(popupPicture, popupChanges);
    for (TVellComponent* com : layer.RootGroup().Items()) {
        // Done before the kinds are told apart, so it covers pop-ups as well as the components
        // painted here.
        MakePictureStill(*com);
        // Pop-ups are listed under "popups" only and never reach "coms".
        if (auto* popup = dynamic_cast<TVellPopupPanelBase*>(com)) {
            const QJsonObject entry = popupPictures.Render(*popup);
            if (!entry.isEmpty())
                popups.append(entry);
            continue;
        }
        if (IsHiddenKind(*com))
            continue;
        // Read before the component is made visible for painting, so the manifest keeps the page's
        // own setting while a component hidden at first still gets the picture needed to show it
        // later.
        const bool visible = com->Visible() && com->IsShow();
        com->SetVisible(true);
        // Rounds outwards to whole pixels: a bound from 1.2 to 4.5 covers 1 to 5, so no edge is
        // cut off. Every picture of the component uses this area.
        QRect area = com->GetBoundWithShadow().toAlignedRect();
        // A picture beyond the longest side keeps the part on the page, which
        // is all the player shows of it.
        if (area.width() > MaxSide || area.height() > MaxSide)
            area &= QRect(QPoint(0, 0), size);
        QJsonObject states;
        QStringList types = StateTypes(*com);
        // The list holds the empty string for the plain picture first, then the state types, then,
        // from stateCount on, the picture keys. State types and keys are both plain strings, so
        // the loop tells them apart by position.
        types.prepend(QString());
        const int stateCount = int(types.size());
        types.append(THtmlPictureChanges::KeysWithin(com->ID(), pictureKeys, [com](const QString& id) {
            const TVellGroup* group = AsVellGroup(com);
            return group && group->GetComByID(id, true);
        }));
        QStringList painted;
        for (int t = 0; t < int(types.size()); ++t) {
            const QString& type = types[t];
            std::function<void()> restore;
            if (t >= stateCount) {
                restore = ApplyPictureKey(*com, type);
                if (!restore)
                    continue;
            } else if (!type.isEmpty()) {
                com->ApplyState(type);
            }
            const QImage picture = Paint(*com, area);
            // Undone before the null check, so that a picture that failed does not leave its
            // change in the next one.
            if (restore)
                restore();
            else if (!type.isEmpty())
                com->RestoreState(type);
            if (picture.isNull())
                continue;
            // The plain picture of component 3 is "3.png"; the others add the number of pictures
            // kept so far, so the next one is "3_1.png".
            const QString path = QStringLiteral("pics/%1/%2%3.png")
                                         .arg(pageID)
                                         .arg(index)
                                         .arg(type.isEmpty() ? QString() : QLatin1Char('_') + QString::number(states.size()));
            result.Files.push_back({path, EncodePng(picture)});
            states[type] = path;
            if (t >= stateCount)
                painted.append(type);
        }
        int combination = 0;
        const QJsonArray combined = PaintCombinations(*com, area, painted, [&](const QImage& picture) {
            // The "_c" keeps these names apart from the numbered state pictures, which count on
            // their own.
            const QString path = QStringLiteral("pics/%1/%2_c%3.png").arg(pageID).arg(index).arg(combination++);
            result.Files.push_back({path, EncodePng(picture)});
            return path;
        });
        // Counted before the check below, so a component left out of the manifest still uses up
        // its number and file names are not shared.
        ++index;
        // Without a plain picture there is nothing to show at rest, so the component gets no
        // entry.
        if (!states.contains(QString()))
            continue;
        // "x" to "h" give the component's own box, "px" to "ph" the area of its pictures, which
        // takes in the shadow and the rounding. The input's coordinates count from the corner of
        // that picture area.
        QJsonObject entry{{"id", com->ID()},
                          {"type", com->TypeID()},
                          {"x", com->Position().x()},
                          {"y", com->Position().y()},
                          {"w", com->Width()},
                          {"h", com->Height()},
                          {"px", area.x()},
                          {"py", area.y()},
                          {"pw", area.width()},
                          {"ph", area.height()},
                          {"angle", com->RotateAngle()},
                          {"sx", com->ScaleX()},
                          {"sy", com->ScaleY()},
                          {"visible", visible},
                          {"remark", com->RemarkText()},
                          {"states", states},
                          {"input", InputOf(*com, QPointF(area.topLeft()))}};
        if (!combined.isEmpty())
            entry[QStringLiteral("combined")] = combined;
        coms.append(entry);
    }
    // The size is the limited one, and the components stand in the order of the root group's
    // items.
    result.Manifest = QJsonObject{{"w", size.width()},
                                  {"h", size.height()},
                                  {"background", HtmlColor(background)},
                                  {"coms", coms}};
    // Pages without pop-ups keep the manifest they always had.
    if (!popups.isEmpty())
        result.Manifest[QStringLiteral("popups")] = popups;
    return result;
}
