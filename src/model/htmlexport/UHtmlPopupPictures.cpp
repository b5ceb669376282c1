/*
 * Turns one pop-up container into a JSON entry by opening it, painting its background and content
 * through the FPaint callback and closing it again. Render drives the work: it takes the origin
 * and settings from the opened container, reveals each part just long enough to paint it, and
 * merges what FChanges returns into the content's entry. The helpers before it translate enums and
 * animation settings into the short words the entry stores. The answer is an empty object when the
 * content or background is absent, or when the content yields no picture.
 */
#include "model/htmlexport/UHtmlPopupPictures.h"

#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellRootGroup.h"

#include <QPointF>

#include <iterator>

namespace {

QString CloseModeName(TPopupPanelCloseByClickMode mode)
{
    switch (mode) {
    case TPopupPanelCloseByClickMode::cmNone:
        return QStringLiteral("none");
    case TPopupPanelCloseByClickMode::cmClickAllArea:
        return QStringLiteral("all");
    case TPopupPanelCloseByClickMode::cmClickOutSizeArea:
        // This value shares the final return, so a number outside the enum also reads as "outside"
        // and the entry never gets an empty word. The three functions below fall back the same
        // way, to "free", "center" and "bottom".
        break;
    }
    return QStringLiteral("outside");
}

QString PolicyName(TPopupPanelPositionPolicy policy)
{
    switch (policy) {
    case TPopupPanelPositionPolicy::ppScreenFix:
        return QStringLiteral("screen");
    case TPopupPanelPositionPolicy::ppSourceCom:
        return QStringLiteral("source");
    case TPopupPanelPositionPolicy::ppFree:
        break;
    }
    return QStringLiteral("free");
}

QString ScreenModeName(TPopupPositoinScreenMode mode)
{
    switch (mode) {
    case TPopupPositoinScreenMode::psTop:
        return QStringLiteral("top");
    case TPopupPositoinScreenMode::psBottom:
        return QStringLiteral("bottom");
    case TPopupPositoinScreenMode::psCenter:
        break;
    }
    return QStringLiteral("center");
}

QString ComModeName(TPopupPositoinComMode mode)
{
    switch (mode) {
    case TPopupPositoinComMode::pcTop:
        return QStringLiteral("top");
    case TPopupPositoinComMode::pcLeft:
        return QStringLiteral("left");
    case TPopupPositoinComMode::pcRight:
        return QStringLiteral("right");
    case TPopupPositoinComMode::pcBottom:
        break;
    }
    return QStringLiteral("bottom");
}

// How the content comes in when the pop-up opens, as run mode plays it: a
// drawer slides in from its side in 200 ms; other containers use their own
// kind and duration (a mobile page its mobile kind).
QJsonObject Animation(const TVellPopupPanelBase& popup)
{
    QString kind;
    int ms = qRound(popup.AniDuration()->Value());
    if (const auto* drawer = dynamic_cast<const TVellSlidingDrawer*>(&popup)) {
        kind = drawer->DrawerSlideDirection() == TDrawerSlideDirecton::sdRight ? QStringLiteral("drawerRight")
                                                                                 : QStringLiteral("drawerLeft");
        ms = 200;
    } else {
        using M = UVellPopupPanels::TPopupPanelAniType_Mobile;
        // Indexed by the enum's number, so the order here must follow TPopupPanelAniType_Mobile:
        // number 3 gives "moveUp".
        static const char* const names[] = {"none",     "fade",      "zoom",       "moveUp",     "moveDown",
                                            "moveLeft", "moveRight", "expandDown", "expandRight"};
        // Off a mobile page the ordinary kind is converted by its number, so both enums must agree
        // on the numbers they share: 1 reads as "fade" from either.
        const M type = popup.IsOnMobilePage() ? popup.AniType_Mobile() : M(int(popup.AniType()));
        const int index = int(type);
        // A number outside the nine names, such as -1 or 9, becomes "none" instead of reading past
        // the table.
        kind = QString::fromLatin1(index >= 0 && index < int(std::size(names)) ? names[index] : "none");
    }
    return QJsonObject{{"kind", kind}, {"ms", ms}, {"bgFade", popup.IsBackgroundFade()}};
}

// Shows a child for painting; the returned step hides it again as it was.
std::function<void()> Reveal(TVellComponent& com)
{
    // Both flags are read before either is set, so the returned step restores the state from
    // before the call.
    const bool visible = com.Visible();
    const bool shown = com.IsShow();
    com.SetIsShow(true);
    com.SetVisible(true);
    // The component is captured by reference and the flags by value. The step must run while the
    // component exists, and a caller that drops it leaves the component shown.
    return [&com, visible, shown] {
        com.SetIsShow(shown);
        com.SetVisible(visible);
    };
}

} // namespace

QJsonObject THtmlPopupPictures::Placement(const TVellPopupPanelBase& popup) const
{
    auto* self = const_cast<TVellPopupPanelBase*>(&popup);
    const TVellRootGroup* root = self->RootGroup();
    // Without a root group the container's own size stands in for the screen, so "sw" and "sh" are
    // filled either way.
    const QSizeF screen = root ? QSizeF(root->Width(), root->Height()) : QSizeF(popup.Width(), popup.Height());
    return QJsonObject{{"policy", PolicyName(popup.PositionPolicy())},
                       {"screen", ScreenModeName(popup.PositionScreenMode())},
                       {"com", ComModeName(popup.PositionComMode())},
                       {"margin", popup.PositionMargin()->Value()},
                       {"mobile", popup.IsOnMobilePage()},
                       {"sw", screen.width()},
                       {"sh", screen.height()}};
}

QJsonObject THtmlPopupPictures::Render(TVellPopupPanelBase& popup) const
{
    TVellComponent* content = popup.Content();
    TVellComponent* background = popup.Background();
    // Tested before Open(), so this return leaves the container untouched. The background is
    // required even when it is not going to be shown.
    if (!content || !background)
        return {};
    // Opened as run mode opens it: the container covers the page, the
    // background spans it, the content lies where the user put it.
    popup.Open();
    // Read after Open(), because the offsets below must match the place the container takes when
    // opened.
    const QPointF origin = popup.Position();
    QJsonObject entry{{"id", popup.ID()},
                      {"close", CloseModeName(popup.CloseByClickMode())},
                      {"delay", popup.DelayBeforePopup()->Value()},
                      {"ox", origin.x()},
                      {"oy", origin.y()},
                      {"place", Placement(popup)},
                      {"ani", Animation(popup)}};
    if (popup.IsShowBackground()) {
        const std::function<void()> hide = Reveal(*background);
        // toAlignedRect() grows outward to whole pixels, so no edge is cut: x 10.4 with width 20.2
        // ends at 30.6 and becomes x 10 with width 21.
        const QRect area = background->GetBoundWithShadow().toAlignedRect();
        const QString path = FPaint(*background, area, QStringLiteral("bg"));
        hide();
        // The area is in the coordinates of the background's parent, so the origin is added:
        // origin 100 and area x -5 give "px" 95. An empty path only leaves this member out; the
        // entry survives.
        if (!path.isEmpty())
            entry[QStringLiteral("background")] = QJsonObject{{"src", path},
                                                              {"px", origin.x() + area.x()},
                                                              {"py", origin.y() + area.y()},
                                                              {"pw", area.width()},
                                                              {"ph", area.height()}};
    }
    const std::function<void()> hide = Reveal(*content);
    // The picture takes in the shadows the content and its components cast;
    // its offset from the content's corner keeps the content in place.
    const QRect area = content->GetBoundWithShadow().toAlignedRect();
    const QString path = FPaint(*content, area, QStringLiteral("content"));
    // Runs while the content is still revealed and over the same area, so the changed pictures
    // line up with the first one. It is skipped without a callback or a first picture.
    const QJsonObject changes = FChanges && !path.isEmpty() ? FChanges(*content, area) : QJsonObject();
    // Restoring the flags and closing come before the path is tested, so the empty return also
    // leaves the pop-up put back.
    hide();
    popup.Close();
    if (path.isEmpty())
        return {};
    // The picture's offset from the content's own corner: the player moves
    // the content, the picture keeps its margins around it.
    QJsonObject contentEntry{{"id", content->ID()},
                                                   {"src", path},
                                                   {"x", content->Position().x()},
                                                   {"y", content->Position().y()},
                                                   {"w", content->Width()},
                                                   {"h", content->Height()},
                                                   {"dx", area.x() - content->Position().x()},
                                                   {"dy", area.y() - content->Position().y()},
                                                   {"pw", area.width()},
                                                   {"ph", area.height()}};
    // A member from the changes replaces one of the same name set above.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        contentEntry[it.key()] = it.value();
    entry[QStringLiteral("content")] = contentEntry;
    return entry;
}
