/*
 * Turns plain text into a vertical menu and a horizontal menu bar, each item with its own link
 * area. A text change goes through DoTextItemsChanged, which settles the stored text, falling back
 * to a default, and then rebuilds the item links. Menu rows carry their look in their spelling,
 * and ParseMenuRow decodes them afresh on every drawing. Drawing also assigns the link areas, so
 * what can be pressed follows the last layout painted. Row heights are summed once for the menu's
 * size and again while painting, and the two sums must agree.
 */
#include "model/components/kinds/lists/UVellComExtsMenus.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "platform/rtl/TRounding.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComExtsItemSupport.h"
#include "model/components/core/UVellComKindRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MenuLineItems = 0;
constexpr int MenuBarCommaItems = 1;
constexpr Fmx::TAlphaColor GreyedColour = 0xFFCCCCCC;
// The highlight keeps this far from the menu's frame.
constexpr qreal BorderWeigh = 1;

// Characters up to U+0020 removed from both ends.
QString TrimmedRow(const QString& text)
{
    qsizetype start = 0, end = text.size();
    // Tabs and other control characters go along with spaces, but a no-break space (U+00A0) lies
    // above the limit and stays.
    while (start < end && text[start] <= QChar(32))
        ++start;
    while (end > start && text[end - 1] <= QChar(32))
        --end;
    return text.mid(start, end - start);
}

// True for an empty text as well, so callers have to rule that out first.
bool AllOf(const QString& text, QChar c)
{
    return std::all_of(text.begin(), text.end(), [c](QChar x) { return x == c; });
}

} // namespace

// A blank row counts as a separator, and so does a single "-" or "=". The two signs can't be
// mixed: "-=-" is an ordinary row.
bool IsMenuSeparator(const QString& row)
{
    const QString trimmed = TrimmedRow(row);
    if (trimmed.isEmpty())
        return true;
    return (trimmed.startsWith(QLatin1Char('-')) && AllOf(trimmed, QLatin1Char('-')))
           || (trimmed.startsWith(QLatin1Char('=')) && AllOf(trimmed, QLatin1Char('=')));
}

// Peels the markers off from the outside in, so their order matters: dashes, mark, arrow, then the
// comma. "-x Save,Ctrl+S-" becomes a disabled row with a check mark, the caption "Save" and the
// shortcut "Ctrl+S".
TMenuRow ParseMenuRow(const QString& line)
{
    TMenuRow row;
    if (IsMenuSeparator(line)) {
        row.Separator = true;
        return row;
    }
    QString text = line;
    // Rows made of dashes alone have already left as separators, so there is other text between
    // these two. The line itself isn't trimmed, so a space before the first dash keeps the row
    // enabled.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('-')) && text.endsWith(QLatin1Char('-'))) {
        row.Disabled = true;
        // Trimming the inside lets "- x Copy -" still show its mark to the tests below, which look
        // only at the very start.
        text = TrimmedRow(text.mid(1, text.size() - 2));
    }
    // The space is part of the marker, so "Open" keeps its first letter.
    if (text.startsWith(QLatin1String("o "), Qt::CaseInsensitive)) {
        row.Mark = TMenuRow::TMark::Radio;
        text.remove(0, 2);
    } else if (text.startsWith(QLatin1String("x "), Qt::CaseInsensitive)) {
        row.Mark = TMenuRow::TMark::Check;
        text.remove(0, 2);
    }
    // The arrow has to end the whole row, after any shortcut: "Share,Ctrl+H>" opens a submenu,
    // while in "Share>,Ctrl+H" the sign stays in the caption. A lone ">" is kept as the caption
    // too.
    if (text.endsWith(QLatin1Char('>'))) {
        row.SubMenu = true;
        if (text.size() > 1)
            text.chop(1);
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) {
        row.Caption = text;
        return row;
    }
    // A comma in first place becomes the caption itself, so ",Ctrl+A" gives the caption ","
    // instead of an empty one.
    row.Caption = text.left(std::max<qsizetype>(comma, 1));
    // Only the first comma splits, so "Zoom,Ctrl+," keeps "Ctrl+," whole. A comma that ends the
    // row is itself the shortcut: "Zoom," gives ",".
    row.Shortcut = comma == text.size() - 1 ? QStringLiteral(",") : text.mid(comma + 1);
    return row;
}

// ---------------------------------------------------------------- menu

TVellMenu::TVellMenu(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    // Has to come before SetSize below, because RowsHeight multiplies out this value.
    FItemHeight.CopyFromNewDatas(DefaultItemHeight(), 16, 100, 1);
    ResetTextToTypeID();
    RebuildItemLinks(MenuLineItems, true);
    FSeparatorColor = BorderColor();
    // Only the width is left to the user; the height follows from the rows.
    SetSizeModes({TComSizeMode::SmHori});
    SetComMinSize(QSizeF(10, 10));
    SetSize(QSizeF(150, RowsHeight()));
}

void TVellMenu::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextMenu);
}

void TVellMenu::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(MenuLineItems, true);
    RepaintCom();
}

void TVellMenu::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    // A stored height outside the range would stack rows on top of each
    // other or make a menu of thousands of pixels.
    const float h = FItemHeight.Value();
    // The finite test comes first because clamp would hand a NaN straight back. With bounds of 16
    // and 100, a height of 500 becomes 100 and 3 becomes 16.
    FItemHeight.SetValue(std::isfinite(h) ? std::clamp(h, FItemHeight.Min(), FItemHeight.Max()) : 25);
    RequestMeasure(true);
}

// Must advance by the same steps as DrawContent, or the frame no longer fits the rows. Three
// normal rows of 25 and one separator give 75 plus SeparatorRowHeight().
float TVellMenu::RowsHeight() const
{
    float height = 0;
    for (const QString& item : FTextItemsList)
        height += IsMenuSeparator(item) ? SeparatorRowHeight() : FItemHeight.Value();
    return height;
}

void TVellMenu::DoTextChanged()
{
    SetHeight(RowsHeight());
}

void TVellMenu::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    FillBoxBordered(canvas, local, Color(), BorderVisible(), BorderColor());
    const qreal h = FItemHeight.Value();
    const int count = int(FTextItemsList.size());
    qreal y = 0;
    for (int i = 0; i < count; ++i) {
        const TMenuRow row = ParseMenuRow(FTextItemsList.at(i));
        if (row.Separator) {
            DrawCrispHLine(canvas, local.left() + 3, local.right() - 3, y + 1, FSeparatorColor);
            y += SeparatorRowHeight();
            // An empty area replaces one left from when this index was a normal row.
            SetItemLinkArea(i, QRectF());
            if (local.bottom() < y)
                break;
            continue;
        }
        if (i == FSelectedIndex) {
            QRectF highlight(QPointF(local.left() + BorderWeigh, y), QPointF(local.right() - BorderWeigh, y + h));
            if (i == 0)
                highlight.setTop(y + BorderWeigh);
            else if (i == count - 1)
                highlight.setBottom(y + h - BorderWeigh);
            canvas.FillRect(highlight, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
        }
        DrawRow(canvas, row, QRectF(QPointF(local.left(), y), QPointF(local.right() - 6, y + h)));
        // The link area spans the full width, beyond the 6 pixels the drawn row keeps free at the
        // right.
        SetItemLinkArea(i, QRectF(local.left(), y, Width(), h));
        DrawLinkFlag(canvas, i);
        y += h;
        if (local.bottom() < y)
            break;
    }
}

void TVellMenu::DrawRow(Fmx::TCanvas& canvas, const TMenuRow& row, const QRectF& rect)
{
    ApplyCanvasFont(canvas);
    // Set after ApplyCanvasFont, so that the font setup can't replace the grey.
    if (row.Disabled)
        canvas.Fill().SetColor(GreyedColour);
    const qreal cy = rect.center().y();
    const auto picture = [&row](TSharedPicture which) {
        const QImage image = SharedPicture(which);
        return row.Disabled && !image.isNull() ? Recolour(image, GreyedColour) : image;
    };
    const auto drawStretched = [&](const QImage& image, QRectF target) {
        // In a narrow menu the picture is squeezed instead of running over the edge; with no width
        // left it isn't drawn.
        target.setRight(std::min<qreal>(target.right(), Width()));
        if (!image.isNull() && target.width() > 0)
            canvas.DrawBitmap(image, QRectF(QPointF(0, 0), image.size()), target, Opaque);
    };
    if (row.Mark == TMenuRow::TMark::Radio)
        drawStretched(picture(TSharedPicture::Dot), QRectF(QPointF(rect.left() + 5, cy - 4), QPointF(rect.left() + 13, cy + 4)));
    else if (row.Mark == TMenuRow::TMark::Check)
        drawStretched(picture(TSharedPicture::CheckMark),
                      QRectF(QPointF(rect.left() + 5, cy - 8), QPointF(rect.left() + 21, cy + 8)));
    // Captions start at 26 with or without a mark, so they line up.
    if (!row.Caption.isEmpty())
        canvas.FillText(QRectF(QPointF(rect.left() + 26, rect.top()), rect.bottomRight()), row.Caption, false, Opaque,
                        {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
    if (row.SubMenu) {
        const QImage arrow = picture(TSharedPicture::Separator);
        if (!arrow.isNull()) {
            const qreal left = std::max<qreal>(0, rect.right() - arrow.width());
            canvas.DrawBitmap(arrow, QRectF(QPointF(0, 0), arrow.size()),
                              QRectF(QPointF(left, cy - arrow.height() / 2.0), arrow.size()), Opaque);
        }
    }
    if (!row.Shortcut.isEmpty()) {
        const qreal w = CeilF(canvas.TextWidth(row.Shortcut));
        // The shortcut ends 12 pixels before the row's right side. In a menu 150 wide the row ends
        // at 144, so a text of 40 starts at 92.
        const qreal left = std::max<qreal>(0, rect.right() - w - 12);
        canvas.FillText(QRectF(QPointF(left, rect.top()), rect.bottomRight()), row.Shortcut, false, Opaque, {},
                        Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
    }
}

void TVellMenu::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("itemHeight", FItemHeight.Value());
    // Written as 64 bits because an opaque colour exceeds a signed 32-bit number: 0xFF666666 is
    // 4284900966.
    WriteXmlPropInt("separatorColor", qint64(FSeparatorColor));
}

void TVellMenu::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    TRange height(ReadXmlPropFloat("itemHeight"), FItemHeight.Min(), FItemHeight.Max(),
                  FItemHeight.Frequency());
    // Going through the setter puts a stored height under the same limits as an edited one; the
    // local range is only copied from.
    SetItemHeight(&height);
    // The mask keeps the low 32 bits, so a colour stored as a negative number, such as -10066330,
    // still reads as 0xFF666666.
    SetSeparatorColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("separatorColor")) & 0xFFFFFFFFu));
}

// ---------------------------------------------------------------- menu bar

TVellMenuBar::TVellMenuBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    ResetTextToTypeID();
    RebuildItemLinks(MenuBarCommaItems, true);
    SetSize(QSizeF(255, DefaultBarHeight()));
}

void TVellMenuBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextMenuBar);
}

void TVellMenuBar::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    // Unlike the menu, only a truly empty text brings back the default; one made of spaces is
    // kept.
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(MenuBarCommaItems, true);
    RequestMeasure(true);
}

void TVellMenuBar::DoTextChanged()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    qreal width = 0;
    for (const QString& title : FTextItemsList)
        width += CeilF(PaddedTextWidth(font, title)) + 30;
    // A fixed sample sets the height, so it depends on the font and not on the titles.
    SetSize(QSizeF(width, RoundEven(Fmx::TCanvas::TextHeight(font, QStringLiteral("^p"))) + 15));
}

void TVellMenuBar::DoAutoSizeChanged(bool value)
{
    TVellMultiLinksTextComponent::DoAutoSizeChanged(value);
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

void TVellMenuBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const QRectF C = LocalRect();
    canvas.FillRect(C, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    const Fmx::TFont font = TextFont();
    qreal x = C.left();
    const int count = int(FTextItemsList.size());
    // Starts every title with an empty rectangle, which is what a left-out title passes on as its
    // link area.
    FTitleRects = QList<QRectF>(count);
    for (int i = 0; i < count; ++i) {
        const QString& title = FTextItemsList.at(i);
        const qreal w = CeilF(Fmx::TCanvas::TextWidth(font, title)) + 30;
        // A title that would start in the last 15 pixels is left out.
        if (Width() > x + 15) {
            // The last visible title is cut at the bar's edge: starting at 150 with a width of 80
            // in a bar of 200, it ends at 200, not 230.
            const QRectF rect(QPointF(x, C.top()), QPointF(std::min<qreal>(x + w, Width()), C.bottom()));
            if (i == FSelectedIndex)
                canvas.FillRect(rect, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
            ApplyCanvasFont(canvas);
            canvas.FillText(rect.adjusted(15, 0, -15, 0), title, false, Opaque, {}, Fmx::TTextAlign::Leading,
                            Fmx::TTextAlign::Center);
            FTitleRects[i] = rect;
        }
        SetItemLinkArea(i, FTitleRects[i]);
        DrawLinkFlag(canvas, i);
        // Advances by the uncut width, so everything after a cut title stays left out.
        x += w;
    }
    // Drawn last, since the title highlights reach the edges. The half-pixel inset centres the
    // stroke on whole pixels.
    if (BorderVisible())
        canvas.DrawRect(C.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, SolidStroke(BorderColor()));
}

void RegisterMenuKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Menu", TVellMenu,
                 "SelectedIndex", "SelectedColor", "Color", "MultilineText", "BorderColor");
    // These attribute names are the ones PropertyToXML and XMLToProperty use, so a rename has to
    // cover all three places.
    PLV_COM_DEFAULTS(registry, "Menu", {"textVAlign", "VaTop"}, {"itemHeight", "25"},
                     {"separatorColor", "0xFF666666"});
    PLV_COM_KIND(registry, "MenuBar", TVellMenuBar,
                 PLV_SHOWS_BORDER, "IsAutoSize", "SelectedIndex", "SelectedColor", "Color", "Text");
    PLV_COM_DEFAULTS(registry, "MenuBar", {"textVAlign", "VaTop"});
}
