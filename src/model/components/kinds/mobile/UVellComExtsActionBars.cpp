/*
 * Paints the two action bars and registers their kinds. The top bar recomputes its icons' hot
 * spots in each drawing and passes them to the item links, so the link areas are as current as the
 * last drawing. The contextual bar places its pictures inward from both edges, gives the title the
 * space between, leaves out parts that do not fit and notes the names of the rest. Both bars keep
 * their title in FText, which the top bar also borrows for a moment to name its links.
 */
#include "model/components/kinds/mobile/UVellComExtsActionBars.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- top action bar

TVellTopActionBar::TVellTopActionBar(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    TVellComponent::SetColor(0xFFDDDDDD);
    FIsAutoDrawlSkin = false;
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetComMinSize(QSizeF(50, 30));
    SetSize(QSizeF(MobileDockWidth(*this), DefaultBarHeight()));
    ResetTextToTypeID();
    // Comes after the title is set, because TitleLinks saves FText and puts it back.
    TitleLinks();
}

void TVellTopActionBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComTitleTopActionBar);
}

// Two links and entries, back and menu, titled in the interface language;
// the item list holds the same titles.
void TVellTopActionBar::TitleLinks()
{
    // FText holds the two link titles, one per line, only while RebuildItemLinks runs. Without
    // putting the saved title back, the bar would paint the link titles as its own text.
    const QString title = FText;
    FText = MessageText(TVellMessageID::msgComDefaultTextTopActionBarBack) + QLatin1Char('\n') +
            MessageText(TVellMessageID::msgComDefaultTextTopActionBarMenu);
    RebuildItemLinks(0, true);
    FText = title;
}

// Gives an icon a hot spot larger than its picture: a square of 40 around the icon's centre, or of
// the bar's height when that is less. A bar 44 high gets 40, one 30 high gets 30. A hidden icon
// stores an empty area in both places, so that no hot spot stays behind from an earlier drawing.
void TVellTopActionBar::SetIconArea(Fmx::TCanvas& canvas, int index, const QRectF& icon, bool shown)
{
    QRectF area;
    if (shown) {
        const qreal side = std::min<qreal>(40, Height());
        area = QRectF(icon.center().x() - side / 2, icon.center().y() - side / 2, side, side);
    }
    FAreas[index] = area;
    SetItemLinkArea(index, area);
    if (shown)
        DrawLinkFlag(canvas, index);
}

void TVellTopActionBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QRectF R = LocalRect();
    const float S = IconSize;
    canvas.FillRect(R, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    // Rounded so the icons start on a whole unit: a height of 45 gives 10.5, which becomes 11.
    const qreal top = std::round((Height() - S) / 2);
    const QRectF back(R.left() + 10, top, S, S);
    if (FShowBack) {
        const Fmx::TStrokeBrush stroke = SolidStroke(FIconColor, 2);
        // The arrow head is two strokes meeting at the left. With S at 24 and the box starting at
        // 10, they run from x 28 to the tip at x 16, over the full height of the box.
        const QPointF tip(back.center().x() - S / 4, back.center().y());
        canvas.DrawLine(QPointF(back.center().x() + S / 4, back.top()), tip, Opaque, stroke);
        canvas.DrawLine(QPointF(back.center().x() + S / 4, back.bottom()), tip, Opaque, stroke);
    }
    const QRectF menu = QRectF(R.right() - 15 - S, top, S, S).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FShowMenu) {
        const Fmx::TStrokeBrush stroke = SolidStroke(FIconColor);
        // Three squares of 5 stand at the top, middle and bottom of the inset box. For a bar 44
        // high the box runs from 10.5 to 33.5, and the squares start at 10.5, 19.5 and 28.5, with
        // equal gaps of 4.
        const qreal x = menu.center().x() - 2.5;
        for (qreal y : {menu.top(), menu.center().y() - 2.5, menu.bottom() - 5})
            canvas.DrawRect(QRectF(x, y, 5, 5), 0, 0, Fmx::AllCorners, Opaque, stroke);
    }
    // Has to stay ahead of the return for an empty title, or a bar without a title would keep
    // outdated hot spots.
    SetIconArea(canvas, 0, back, FShowBack);
    SetIconArea(canvas, 1, menu, FShowMenu);
    if (FText.isEmpty())
        return;
    ApplyCanvasFont(canvas);
    canvas.Fill() = SolidFill(TextColor());
    canvas.FillText(R, FText, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellTopActionBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("showMenu", FShowMenu);
    WriteXmlPropBool("showBack", FShowBack);
    WriteXmlPropInt("iconColor", FIconColor);
}

void TVellTopActionBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    FShowMenu = ReadXmlPropBool("showMenu");
    FShowBack = ReadXmlPropBool("showBack");
    // Read as 64 bits because an opaque colour such as 0xFF000000 is beyond the range of a signed
    // 32-bit number.
    FIconColor = Fmx::TAlphaColor(ReadXmlPropInt64("iconColor"));
    // Names the links again from the message texts once the base class has read its part; the
    // title in FText comes through unchanged.
    TitleLinks();
}

// ---------------------------------------------------------------- contextual bar

TVellContextBar::TVellContextBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    TVellComponent::SetColor(0xFFFFFFFF);
    FIsAutoDrawlSkin = false;
    FCutBmp = ModelPicture(*this, 0);
    FPasteBmp = ModelPicture(*this, 1);
    FSelectAllBmp = ModelPicture(*this, 2);
    FCheckMarkBmp = ModelPicture(*this, 3);
    SetSize(QSizeF(MobileDockWidth(*this), DefaultBarHeight()));
    ResetTextToTypeID();
    // Without items there is no selection, as a saved component reads back.
    SetSelectedIndex(SelectedIndex());
}

void TVellContextBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextContextBar);
}

// An emptied text falls back to the default here, whereas the top bar accepts an empty title.
void TVellContextBar::DoTextItemsChanged(const QString& value)
{
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
}

void TVellContextBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    // Cleared before the early return, so that DrawnParts never reports an older drawing.
    FDrawnParts.clear();
    if (FCheckMarkBmp.isNull() || FPasteBmp.isNull() || FSelectAllBmp.isNull())
        return;
    const QRectF local = LocalRect();
    const QRectF R(QPointF(std::round(local.left()), local.top()), QPointF(std::trunc(local.right()), local.bottom()));
    const qreal margin = 8, size = 32;
    const qreal top = std::round(R.top() + (R.height() - size) / 2);
    canvas.FillRect(R, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    const auto draw = [&](const QImage& picture, const QRectF& box, const char* name) {
        if (!picture.isNull())
            canvas.DrawBitmap(picture, QRectF(QPointF(), picture.size()), box, Opaque);
        FDrawnParts << QLatin1String(name);
    };
    // From the left edge the check mark takes 8 to 40 and the divider 48 to 50, so the title
    // starts at 58.
    const QRectF check(R.left() + margin, top, size, size);
    if (check.right() <= R.right())
        draw(FCheckMarkBmp, check, "check");
    const QRectF divider(check.right() + margin, top, 2, size);
    if (divider.right() <= R.right()) {
        canvas.FillRect(divider, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFF666666));
        FDrawnParts << QStringLiteral("divider");
    }
    // Placed from the right edge, each 40 further left. At a width of 320 paste starts at 280, cut
    // at 240 and selectAll at 200. As the bar narrows selectAll goes first: at 100 it would start
    // at -20, while cut still fits at 20.
    const QRectF paste(R.right() - margin - size, top, size, size);
    const QRectF cut = paste.translated(-(margin + size), 0);
    const QRectF selectAll = cut.translated(-(margin + size), 0);
    if (paste.left() >= R.left())
        draw(FPasteBmp, paste, "paste");
    if (cut.left() >= R.left())
        draw(FCutBmp, cut, "cut");
    if (selectAll.left() >= R.left())
        draw(FSelectAllBmp, selectAll, "selectAll");
    // Ends where selectAll would start even if that picture was left out, so the title needs a bar
    // wider than 178. It also needs the full 32 in height: a bar 30 high puts top at -1, and the
    // title is dropped.
    const QRectF title(QPointF(divider.right() + margin, top), QPointF(selectAll.left(), top + size));
    if (title.width() > 0 && R.contains(title)) {
        ApplyCanvasFont(canvas);
        canvas.Fill() = SolidFill(TextColor());
        canvas.FillText(title, FText, false, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
        FDrawnParts << QStringLiteral("title");
    }
}

void RegisterActionBarKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Top ActionBar", TVellTopActionBar, "Color", "Text");
    // These agree with the initial values of the properties in the class, so a change of one
    // belongs in both places.
    PLV_COM_DEFAULTS(registry, "Top ActionBar", {"textVAlign", "VaTop"}, {"showMenu", "True"}, {"showBack", "True"},
                     {"iconColor", "0xFF000000"});
    PLV_COM_KIND(registry, "Contexual ActionBar", TVellContextBar, "Color", "Text");
    PLV_COM_DEFAULTS(registry, "Contexual ActionBar", {"textVAlign", "VaTop"});
}
