/*
 * Implements a family of older page components: titles, a form described by text lines, a combo
 * box, and icon kinds that share one helper for their picture. The text components derive rows,
 * links or size from their text, so their change handlers recompute before they repaint. An icon
 * is drawn from a cached image that is recoloured, flipped and turned once and then kept until it
 * is dropped. The XML readers call the base class first and then replace part of what it loaded,
 * since several kinds compute their size from values of their own.
 */
#include "model/components/kinds/older/UVellComExtsOlder.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellIconFinderIntf.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include <QPainter>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor FieldGrey = 0xFF666666;
constexpr Fmx::TAlphaColor DisabledGrey = 0xFFCCCCCC;

// A one-pixel outline inside the rectangle.
void Outline(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor colour)
{
    canvas.DrawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, SolidStroke(colour));
}

// A down-pointing triangle w wide and h high with its top left at (x, y).
void DownTriangle(Fmx::TCanvas& canvas, qreal x, qreal y, qreal w, qreal h, Fmx::TAlphaColor colour)
{
    canvas.FillPolygon(QPolygonF({QPointF(x, y), QPointF(x + w, y), QPointF(x + w / 2, y + h)}), Opaque,
                       SolidFill(colour));
}

// Every opaque pixel takes the colour; coverage stays.
// The icon size a stored "size" gives: 32 when it is no number.
float StoredIconSize(const QString& text)
{
    // Surrounding spaces are allowed. Empty text fails the conversion too and gives 32. No limits
    // are applied to the number here.
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 32;
}

// A stored base height as QString::toFloat reads it. Every combo box stores
// one, as a plain decimal: that form is read without the locale machinery
// (both round correctly from the decimal to double, then to float); any
// other goes through toFloat.
float StoredBaseHeight(const QString& text, bool& ok)
{
    // Bounds the buffer: a longer text skips the loop entirely and reaches toFloat through the
    // size test after it.
    constexpr qsizetype MaxPlain = 24;
    const qsizetype size = text.size();
    char plain[MaxPlain];
    bool point = false;
    int digits = 0;
    // [-]digits[.digits]: a point stands between two digits.
    for (qsizetype i = 0; size <= MaxPlain && i < size; ++i) {
        const char16_t c = text[i].unicode();
        // Looks only at characters already copied, so the buffer is not read before it is written.
        // "36.5" passes the loop; ".5", "36." and "1e3" go to toFloat at the first character that
        // breaks the form.
        const bool afterDigit = i > 0 && plain[i - 1] >= '0' && plain[i - 1] <= '9';
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point && afterDigit && i + 1 < size)
            point = true;
        else if (!(c == u'-' && i == 0 && size > 1))
            return text.toFloat(&ok);
        plain[i] = char(c);
    }
    // The digit test has to stand before the last-character test, because an empty text has no
    // last character to index.
    if (size > MaxPlain || digits == 0 || digits > 17 || plain[size - 1] == '.')
        return text.toFloat(&ok);
    double value = 0;
    const std::from_chars_result read = std::from_chars(plain, plain + size, value);
    // from_chars may stop early without an error, so the end pointer is checked as well; a partial
    // read goes to toFloat.
    if (read.ec != std::errc() || read.ptr != plain + size)
        return text.toFloat(&ok);
    ok = true;
    return float(value);
}

} // namespace

// ---------------------------------------------------------------- title and subtitle

TVellTitle::TVellTitle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    SetSizeModes({});
    SetIsAutoSize(true);
    // AutoSize measures FText, so the default text has to be in place first.
    ResetTextToTypeID();
    AutoSize();
}

void TVellTitle::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextTitle);
}

void TVellTitle::AutoSize()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    // Both dimensions are rounded up so that the box is not smaller than the measured text: a
    // width of 83.2 becomes 84.
    SetWidth(std::ceil(PaddedTextWidth(font, FText)));
    SetHeight(std::ceil(TextBlockHeight(font, FText)));
}

void TVellTitle::DoTextChanged()
{
    AutoSize();
    RepaintCom();
}

void TVellTitle::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    // With auto size on, the text sets both dimensions and no size mode is left. With it off,
    // horizontal sizing comes back unless the size is locked.
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori});
    RequestMeasure(true);
}

void TVellTitle::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    ApplyCanvasFont(canvas);
    canvas.FillText(TextRect(), FText, false, Opaque, {}, HoriAlignToTextAlign(TextHAlign()),
                    Fmx::TTextAlign::Center);
}

TVellSubtitle::TVellSubtitle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellTitle(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // While the TVellTitle constructor runs, its calls resolve to TVellTitle's own versions, so
    // the title's text and size are in place by now and both have to be set again.
    ResetTextToTypeID();
    AutoSize();
}

void TVellSubtitle::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextSubTitle);
}

QRectF TVellSubtitle::TextRect() const
{
    QRectF rect = LocalRect();
    // Right-aligned text gives up 4 at the right edge; the other alignments use the full width.
    if (TextHAlign() == THoriAlign::HaRight)
        rect.setRight(rect.right() - 4);
    return rect;
}

// ---------------------------------------------------------------- form

TFormRow ParseFormLine(const QString& line, int minWidth)
{
    // A full line reads label, value, mark. The first comma ends the label and the last one starts
    // the mark, so the value may hold commas of its own: "Size,S,M,L,()" is a radio row labelled
    // "Size" with the value "S,M,L". An empty line returns a row with TFormRow's initial values.
    TFormRow row;
    if (line.isEmpty())
        return row;
    const qsizetype first = line.indexOf(QLatin1Char(','));
    const qsizetype last = line.lastIndexOf(QLatin1Char(','));
    row.Label = first < 0 ? line : line.left(first);
    row.Type = TFormType::FmInput;
    row.Width = 100;
    // Without a comma the whole line is the label; with a single one the rest is the value and no
    // mark is looked for. Both give an input of width 100 unless a closing = makes a text area.
    if (first < 0 || first == last) {
        row.Value = first < 0 ? QString() : line.mid(first + 1);
        // "=" at the end (not escaped) makes a text area.
        if (line.endsWith(QLatin1Char('=')) && !line.endsWith(QStringLiteral("\\="))) {
            // The = is markup and is cut from the part that ends with it: "Notes=" gives the label
            // "Notes", and "Notes,draft=" gives the value "draft".
            row.Type = TFormType::FmArea;
            if (first < 0)
                row.Label.chop(1);
            else
                row.Value.chop(1);
        }
        return row;
    }
    // Lower case lets "[X]" and "(O)" match as well, and trimming allows spaces around the mark.
    const QString mark = line.mid(last + 1).toLower().trimmed();
    QString rest = mark;
    bool typed = true;
    if (mark == QLatin1String("()"))
        row.Type = TFormType::FmRadio;
    else if (mark == QLatin1String("(o)"))
        row.Type = TFormType::FmRadioSelect;
    else if (mark == QLatin1String("[]"))
        row.Type = TFormType::FmCheck;
    else if (mark == QLatin1String("[x]"))
        row.Type = TFormType::FmCheckSelect;
    else if (mark.startsWith(QLatin1Char('v')))
        row.Type = TFormType::FmCombo, rest = mark.mid(1);
    else if (mark.startsWith(QLatin1Char('=')))
        row.Type = TFormType::FmArea, rest = mark.mid(1);
    else
        typed = false;
    // A plain last part that holds a digit is the input's width.
    const bool sized = rest.contains(QRegularExpression(QStringLiteral("\\d")));
    // "City,Paris,v50" is a combo box whose rest "50" becomes its width, and "Name,Bob,40" an
    // untyped input of width 40, both raised to minWidth if that is larger. A part such as "4x"
    // holds a digit but is no number and counts as 5 before minWidth is applied.
    if (sized && (row.Type == TFormType::FmInput || row.Type == TFormType::FmArea || row.Type == TFormType::FmCombo)) {
        bool ok = false;
        int number = rest.trimmed().toInt(&ok);
        if (!ok)
            number = 5;
        // At most 100; a large font's "AAA" may ask for more, and wins.
        row.Width = std::max(std::min(number, 100), minWidth);
    }
    // A last part that is neither a mark nor a size belongs to the value, so "Name,a,b" keeps
    // "a,b".
    row.Value = typed || sized ? line.mid(first + 1, last - first - 1) : line.mid(first + 1);
    // Choice rows have no field, and DrawChoices does not read the width.
    if (row.Type == TFormType::FmCheck || row.Type == TFormType::FmCheckSelect || row.Type == TFormType::FmRadio ||
        row.Type == TFormType::FmRadioSelect)
        row.Width = 0;
    return row;
}

TVellFormComponent::TVellFormComponent(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetWidth(400);
    // The height follows from the rows, so only horizontal sizing is offered.
    SetSizeModes({TComSizeMode::SmHori});
    ResetTextToTypeID();
    ParseRows();
}

void TVellFormComponent::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextForm);
}

void TVellFormComponent::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    QString text = value;
    SplitTextLines(text);
    // Text of blanks alone counts as empty here and brings back the default form.
    text = text.trimmed();
    if (text.isEmpty())
        ResetTextToTypeID();
    else
        FText = text;
    ParseRows();
}

void TVellFormComponent::DoTextChanged()
{
    ParseRows();
    RepaintCom();
}

void TVellFormComponent::ParseRows()
{
    const Fmx::TFont font = TextFont();
    // Measured in the current font and built into the row widths below, as are the label widths,
    // so the rows fit another font only after a new parse.
    const int minWidth = int(std::ceil(Fmx::TCanvas::TextWidth(font, QStringLiteral("AAA"))));
    FRows.clear();
    FLabelWidth = 0;
    // "\r\n" is tried first so that it counts as one break. Empty lines stay as rows, which keeps
    // row i on line i and on link i.
    for (const QString& line : FText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        FRows << ParseFormLine(line.trimmed(), minWidth);
        FLabelWidth = std::max(FLabelWidth, std::ceil(Fmx::TCanvas::TextWidth(font, FRows.last().Label)));
    }
    // Has to be set before UpdateHeight, which multiplies by it.
    FRowHeight = IsMobileOrPadPage(*this) ? 36 : 24;
    // One link per line.
    RebuildItemLinks(0, true);
    UpdateHeight();
}

void TVellFormComponent::UpdateHeight()
{
    // Three rows of 24, one of them a text area, with a gap of 10 give 24 + 72 + 24 + 2 * 10 =
    // 140. The maximum below keeps an empty list from subtracting a gap.
    float height = 0;
    for (const TFormRow& row : FRows)
        height += row.Type == TFormType::FmArea ? 3 * FRowHeight : FRowHeight;
    height += std::max<qsizetype>(0, FRows.size() - 1) * std::trunc(FGap.Value());
    SetHeight(height);
}

void TVellFormComponent::SetGap(TRange* value)
{
    FGap.CopyFrom(value);
    UpdateHeight();
    RepaintCom();
}

void TVellFormComponent::SetBorderColor(Fmx::TAlphaColor value)
{
    RequestMeasure(true);
    TVellTextComponent::SetBorderColor(value);
}

void TVellFormComponent::DrawField(Fmx::TCanvas& canvas, const TFormRow& row, qreal x, qreal top, qreal h)
{
    const qreal t = std::trunc(h / 10);
    // The width is a percentage of the space right of x: in a form 400 wide with x at 80, a width
    // of 50 ends at 80 + 320 / 2 = 240. A percentage above 100, which a large font can bring
    // about, is cut at the form's edge.
    const qreal right = std::min<qreal>(std::trunc(x + (Width() - x) * row.Width / 100), Width());
    // A text area is three rows high but stops at the component's bottom edge when less room is
    // left.
    const qreal height = row.Type == TFormType::FmArea ? std::min<qreal>(3 * h, Height() - top) : h;
    const QRectF field(QPointF(x, top), QPointF(right, top + height));
    qreal textRight = right - 6;
    if (field.width() > 0) {
        // White goes first so that a translucent colour tints white rather than whatever lies
        // behind. A combo box gets no tint and stays white.
        canvas.FillRect(field, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
        if (row.Type != TFormType::FmCombo)
            canvas.FillRect(field, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
        Outline(canvas, field, FieldGrey);
        if (row.Type == TFormType::FmCombo) {
            // The divider needs a field wider than it is high and the triangle one at least 20
            // wide. The text gives up the 20 of the button in either case.
            if (field.width() > field.height())
                canvas.DrawLine(QPointF(right - 20 + 0.5, top), QPointF(right - 20 + 0.5, top + height), Opaque,
                                SolidStroke(FieldGrey));
            if (field.width() >= 20)
                DownTriangle(canvas, right - 14, top + (height - 6) / 2, 8, 6, FieldGrey);
            textRight -= 20;
        }
    }
    ApplyCanvasFont(canvas);
    const QRectF valueRect(QPointF(x + 6, top + t), QPointF(textRight, top + height - t));
    if (row.Type == TFormType::FmArea)
        canvas.FillText(valueRect, row.Value, true, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading);
    else
        canvas.FillText(valueRect, row.Value, false, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
}

void TVellFormComponent::DrawChoices(Fmx::TCanvas& canvas, const TFormRow& row, qreal x, qreal top, qreal h)
{
    const bool radio = row.Type == TFormType::FmRadio || row.Type == TFormType::FmRadioSelect;
    // The selected state comes from the row's type, so it marks all the options drawn in the row
    // alike.
    const bool selected = row.Type == TFormType::FmRadioSelect || row.Type == TFormType::FmCheckSelect;
    const Fmx::TStrokeBrush outline = SolidStroke(FieldGrey);
    for (const QString& option : row.Options()) {
        // Measured with the font the canvas holds, so the caller has to apply the font first, as
        // DrawContent does for each row.
        const qreal textWidth = canvas.TextWidth(option);
        // An option needs 14 for the mark, 6 of space and its text. The first one that does not
        // fit ends the row, even if a later one is shorter.
        if (x + 20 + textWidth > Width())
            break;
        const QRectF mark(x, top + (h - 14) / 2, 14, 14);
        if (radio) {
            canvas.DrawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5), Opaque, outline);
            if (selected)
                canvas.FillEllipse(mark.adjusted(4, 4, -4, -4), Opaque, SolidFill(FieldGrey));
        } else {
            Outline(canvas, mark, FieldGrey);
            if (selected)
                canvas.DrawPolygon(QPolygonF({QPointF(mark.left() + 3, mark.center().y()),
                                              QPointF(mark.left() + 6, mark.bottom() - 4),
                                              QPointF(mark.right() - 3, mark.top() + 3)}),
                                   Opaque, SolidStroke(FieldGrey, 1.5f));
        }
        ApplyCanvasFont(canvas);
        canvas.FillText(QRectF(x + 20, top, textWidth + 1, h), option, false, Opaque, {}, Fmx::TTextAlign::Leading);
        // The step is the 20 before the text, the text itself and 6 before the next mark: a text
        // 30 wide moves x by 56.
        x += textWidth + 26;
    }
}

void TVellFormComponent::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    ApplyCanvasFont(canvas);
    const qreal h = FRowHeight;
    const qreal t = std::trunc(h / 10);
    qreal top = 0;
    // Rows that start at or below the bottom edge are neither drawn nor given a link area in this
    // pass.
    for (int i = 0; i < FRows.size() && top < Height(); ++i) {
        const TFormRow& row = FRows[i];
        ApplyCanvasFont(canvas);
        canvas.FillText(QRectF(QPointF(0, top + t), QPointF(std::min<qreal>(Width(), FLabelWidth), top + h - t)),
                        row.Label, false, Opaque, {}, HoriAlignToTextAlign(TextHAlign()), Fmx::TTextAlign::Center);
        // The fields share one left edge, 6 to the right of the widest label.
        const qreal x = FLabelWidth + 6;
        qreal rowHeight = h;
        switch (row.Type) {
        case TFormType::FmInput:
        case TFormType::FmCombo:
            DrawField(canvas, row, x, top, h);
            break;
        case TFormType::FmArea:
            DrawField(canvas, row, x, top, h);
            rowHeight = 3 * h;
            break;
        // Such a row shows just its label but still takes a row's height, so the rows after it
        // keep their places.
        case TFormType::FmNone:
            break;
        // The radio and check rows end up here.
        default:
            DrawChoices(canvas, row, x, top, h);
        }
        // The link covers the whole drawn row, label included, and all three row heights of a text
        // area.
        SetItemLinkArea(i, QRectF(0, top, Width(), rowHeight));
        top += rowHeight + std::max<qreal>(2, std::trunc(FGap.Value()));
    }
}

void TVellFormComponent::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropInt("gap", qint64(std::trunc(FGap.Value())));
}

void TVellFormComponent::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // Set before ParseRows, which ends in UpdateHeight and so needs the new gap.
    FGap.SetValue(float(ReadXmlPropInt64("gap")));
    ParseRows();
}

// ---------------------------------------------------------------- combo box

TVellComboBox::TVellComboBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    TVellComponent::SetColor(0xFFFFFFFF);
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetComMinSize(QSizeF(30, 16));
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(102, DefaultInputHeight()));
    // Taken before DoTextItemsChanged, whose UpdateHeight sets the folded height back to
    // FBaseHeight.
    FBaseHeight = Height();
    ResetTextToTypeID();
    DoTextItemsChanged(FText);
}

QString TVellComboBox::BoxText() const
{
    if (LineCount() == 0)
        return {};
    // Entry 0 is the box, so line n is entry n + 1. With the lines A, B, C and index 1 the list is
    // B, A, B, C, and entry 2 gives B. An index of -1 shows the first line.
    return FTextItemsList[1 + std::clamp(FSelectedIndex, 0, LineCount() - 1)];
}

void TVellComboBox::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    // The box itself is the first entry, then one entry per line; the box's
    // link and entry take the selected line's title.
    RebuildItemLinks(0, false);
    // Keeps the plain lines before the box's entry goes in front. TitleItemLinks needs both: the
    // lines to see whether there are any, the longer list for the titles.
    const QStringList lines = FTextItemsList;
    // An index past the end moves to the last line. With no lines it becomes -1, the maximum below
    // turns that into 0, and value() then yields an empty string.
    if (FSelectedIndex >= lines.size())
        FSelectedIndex = int(lines.size()) - 1;
    FTextItemsList.prepend(lines.value(std::max(0, FSelectedIndex)));
    TitleItemLinks(lines);
    UpdateHeight();
    RepaintCom();
}

// One link and entry for the box and one for each line: the links take the
// items' titles, the box's entry only the selected line's.
void TVellComboBox::TitleItemLinks(const QStringList& lines)
{
    // If there is such a record, the titles are put into it and the method ends without asking for
    // links or entries.
    if (TVellUnmadeItemLinks* unmade = UnmadeItemLinks()) {
        unmade->GrowTo(int(FTextItemsList.size()));
        for (int i = 0; i < FTextItemsList.size(); ++i)
            unmade->SetLinkTitle(i, lines.isEmpty() && i == 0 ? MessageText(TVellMessageID::msgLink)
                                                              : FTextItemsList[i]);
        unmade->SetEntryTitle(0, FTextItemsList[0]);
        return;
    }
    IVellComLinks* links = Links();
    if (links) {
        // The list only grows here: links beyond the current number of lines are left in place.
        // Links that do not support titles fail the cast below and stay untitled.
        while (links->Count() < FTextItemsList.size())
            links->AddLink(QString(), QRectF());
        if (auto* titles = dynamic_cast<IVellTitledItems*>(links))
            for (int i = 0; i < FTextItemsList.size(); ++i)
                titles->SetItemTitle(i, lines.isEmpty() && i == 0 ? MessageText(TVellMessageID::msgLink)
                                                                  : FTextItemsList[i]);
    }
    if (IVellInteractiveEntries* entries = InteractiveEntries()) {
        while (entries->Count() < FTextItemsList.size())
            entries->AddEntry(QRectF());
        if (auto* titles = dynamic_cast<IVellTitledItems*>(entries))
            titles->SetItemTitle(0, FTextItemsList[0]);
    }
}

void TVellComboBox::DoSelectedIndexChanged(int index)
{
    TVellTextComponent::DoSelectedIndexChanged(index);
    // Entry 0 is a copy of the selected line, so it has to be renewed with the index. An index
    // outside the lines leaves it as it was.
    if (index >= 0 && index < LineCount())
        FTextItemsList[0] = FTextItemsList[1 + index];
    RepaintCom();
}

void TVellComboBox::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    EnablePropInInspector(QStringLiteral("IsUnfolded"), LineCount() > 1);
}

float TVellComboBox::RowHeight() const
{
    // The sample holds tall letters and descenders, so rows get the same height whatever their
    // text.
    return std::ceil(Fmx::TCanvas::TextHeight(TextFont(), QStringLiteral("^Ljp")));
}

void TVellComboBox::UpdateHeight()
{
    // The flag keeps Resize from taking this computed height for a new base height. A base of 36
    // with three lines and a row height of 17 unfolds to 36 + 3 * 19 = 93.
    FSettingHeight = true;
    if (!FUnfolded)
        SetHeight(FBaseHeight);
    else
        SetHeight(FBaseHeight + LineCount() * (RowHeight() + 2));
    FSettingHeight = false;
}

void TVellComboBox::Resize()
{
    TVellTextComponent::Resize();
    // Only a folded box resized from elsewhere sets the base height; unfolded, Height() includes
    // the list.
    if (!FUnfolded && !FSettingHeight)
        FBaseHeight = Height();
}

void TVellComboBox::SetIsUnfolded(bool value)
{
    // Applies at the step from folded to unfolded: a base height above the actual height is
    // lowered, since the list starts where the base height ends.
    if (value && !FUnfolded && FBaseHeight > Height())
        FBaseHeight = Height();
    // Set before UpdateHeight, which chooses the height by it. Unfolded, the height follows from
    // the lines, so only horizontal sizing is left.
    FUnfolded = value;
    if (!SizeLocked())
        SetSizeModes(value ? TComSizeModes{TComSizeMode::SmHori}
                           : TComSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert});
    UpdateHeight();
    NotifyComPropsChanged(*this, {QStringLiteral("Height")});
    RepaintCom();
}

void TVellComboBox::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const bool disabled = Status() == TVellComStatus2::MsDisabled;
    const Fmx::TAlphaColor border = disabled ? DisabledGrey : BorderColor();
    const Fmx::TAlphaColor text = disabled ? DisabledGrey : TextColor();
    const qreal w = Width();
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    // The right 20 hold the triangle and stay white; Color() covers the rest of the box.
    canvas.FillRect(QRectF(0, 0, w - 20, FBaseHeight), 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    const QRectF box(0, 0, w, FBaseHeight);
    Outline(canvas, box, border);
    if (w > 20)
        canvas.DrawLine(QPointF(w - 20 + 0.5, 0), QPointF(w - 20 + 0.5, FBaseHeight), Opaque, SolidStroke(border));
    if (w > 15)
        DownTriangle(canvas, w - 14, (FBaseHeight - 6) / 2, 8, 6, border);
    canvas.Font() = TextFont();
    canvas.Fill() = SolidFill(text);
    canvas.FillText(QRectF(QPointF(4, 0), QPointF(w - 24, FBaseHeight)), BoxText(), false, Opaque, {},
                    Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
    // Folded, the box's link covers the whole component. Unfolded, it ends at the base height so
    // that the rows below can have links of their own.
    SetItemLinkArea(0, FUnfolded ? box : LocalRect());
    const QStringList lines = Lines();
    for (int i = 0; i < lines.size(); ++i) {
        QRectF row;
        if (FUnfolded) {
            const qreal h = std::ceil(canvas.TextHeight(QStringLiteral("^p")));
            // Rows start h + 2 apart below the box: with a base height of 36 and h of 17, the
            // second row starts at 55.
            row = QRectF(0, FBaseHeight + i * (h + 2), w, h);
            if (i == FSelectedIndex)
                canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
            canvas.Fill() = SolidFill(text);
            canvas.FillText(row.adjusted(4, 0, 0, 0), lines[i], false, Opaque, {}, Fmx::TTextAlign::Leading,
                            Fmx::TTextAlign::Center);
        }
        // Folded, only the box's own link can be pressed.
        SetItemLinkArea(i + 1, row);
    }
    if (FUnfolded)
        Outline(canvas, QRectF(QPointF(0, FBaseHeight), QPointF(w, Height())), border);
}

void TVellComboBox::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("state", EnumToText(Status()));
    WriteXmlPropBool("unfolded", FUnfolded);
    // Unfolded, Height() includes the list, so the base height is written instead.
    WriteXmlPropFloat("baseHeight", FUnfolded ? FBaseHeight : Height());
}

void TVellComboBox::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    SetStatus(EnumOrFirst<TVellComStatus2>(ReadXmlPropString("state")));
    const bool unfolded = ReadXmlPropBool("unfolded");
    if (comNode.child("baseHeight")) {
        bool ok = false;
        // Text that is no number leaves ok false, and the height the base class has read is used.
        const float base = StoredBaseHeight(ReadXmlPropString("baseHeight"), ok);
        FBaseHeight = ok ? base : Height();
    } else if ((unfolded || Height() == 0) && Model()) {
        // Reached when no base height is stored and the height cannot serve as one, because it
        // belongs to an unfolded box or is 0. The model then supplies a height for the page's
        // platform, or for the desktop without a page layer.
        const TVellPlatform platform = PageLayer() ? PageLayer()->GetPageDocumentPlatform() : TVellPlatform::MtDesktop;
        FBaseHeight = float(Model()->GetMeasureHeightByPlatform(platform));
    } else {
        FBaseHeight = Height();
    }
    // The opposite value makes SetIsUnfolded see a change, so its check of the base height runs
    // for an unfolded box: a stored base of 36 with a height of 30 becomes 30.
    FUnfolded = !unfolded;
    SetIsUnfolded(unfolded);
}

// ---------------------------------------------------------------- older icons

const QImage& TOlderIcon::Drawing(const QImage& fallback, Fmx::TAlphaColor colour)
{
    // The cached image is returned whatever the arguments say, so a caller that changes the colour
    // has to call Drop() first. The returned reference points into this object, and a rebuild
    // changes what it shows.
    if (!FDrawing.isNull())
        return FDrawing;
    TFoundPngIcon found;
    IVellIconFinder* finder = VellIconFinder();
    // Each rebuild with icon data asks the finder again, and a hit replaces the bitmap held in
    // Data. After a miss, a bitmap that Data already has is still used.
    if (!Data.IsEmpty() && finder && finder->FindPngIcon(Data.ID, found, false) && !found.Bitmap.isNull())
        Data.SetBitmap(found.Bitmap);
    const QImage* own = Data.IsEmpty() ? nullptr : Data.GetBitmap();
    // The icon's own picture wins over the fallback. With neither, FDrawing stays null and the
    // next call tries again.
    const QImage& source = own && !own->isNull() ? *own : fallback;
    if (source.isNull())
        return FDrawing;
    // The flips come before the turn, and the order matters: a horizontal flip followed by a
    // quarter turn equals the turn followed by a vertical flip.
    QImage image = Recolour(source, colour).mirrored(FlipHorizontal, FlipVertical);
    if (Rotation != TRotationAngle::TdZero) {
        QTransform turn;
        // The enumerator's number counts quarter turns clockwise, so 3 turns the picture by 270
        // degrees.
        turn.rotate(90 * int(Rotation));
        image = image.transformed(turn, Qt::SmoothTransformation);
    }
    FDrawing = image;
    return FDrawing;
}

// Returns false and keeps the cached image when nothing changes. It does not repaint or notify;
// the result lets the caller decide on that. The two flip setters work the same way.
bool TOlderIcon::SetRotation(TRotationAngle value)
{
    if (Rotation == value)
        return false;
    Rotation = value;
    Drop();
    return true;
}

bool TOlderIcon::SetFlipHorizontal(bool value)
{
    if (FlipHorizontal == value)
        return false;
    FlipHorizontal = value;
    Drop();
    return true;
}

bool TOlderIcon::SetFlipVertical(bool value)
{
    if (FlipVertical == value)
        return false;
    FlipVertical = value;
    Drop();
    return true;
}

void TOlderIcon::TellTurned(TVellComponent& com)
{
    NotifyComPropsChanged(com, {QStringLiteral("RotationAngle")});
}

void TOlderIcon::SetData(const IIconAssetData* value)
{
    if (value)
        Data.Assign(value);
    else
        Data.Clear();
    // New icon data starts unturned, while the flips stay as they are.
    Rotation = TRotationAngle::TdZero;
    Drop();
}

void TOlderIcon::Write(TVellComponent& com, pugi::xml_node comNode)
{
    com.WriteXmlPropString("rotationAngle", EnumToText(Rotation));
    // A node that is already there is reused, so writing twice does not add a second one.
    pugi::xml_node icon = comNode.child("icon");
    if (!icon)
        icon = comNode.append_child("icon");
    SetXmlAttrText(icon, QStringLiteral("ID"), Data.ID);
    com.WriteXmlPropString("URL", Data.URL);
    com.WriteXmlPropBool("FlipHorizontal", FlipHorizontal);
    com.WriteXmlPropBool("FlipVertical", FlipVertical);
}

void TOlderIcon::Read(TVellComponent& com, pugi::xml_node comNode)
{
    com.MarkXmlNameUsed(QStringLiteral("icon"));
    TIconAssetData data;
    data.ID = QString::fromUtf8(comNode.child("icon").attribute("ID").value());
    data.URL = com.ReadXmlPropString("URL");
    // Empty data leaves the current icon in place; the rotation and the flips are read in either
    // case.
    if (!data.IsEmpty()) {
        Data.Assign(&data);
        Rotation = TRotationAngle::TdZero;
    }
    Rotation = EnumOrFirst<TRotationAngle>(com.ReadXmlPropString("rotationAngle"));
    FlipHorizontal = com.ReadXmlPropBool("FlipHorizontal");
    FlipVertical = com.ReadXmlPropBool("FlipVertical");
    // The fields were set without their setters, so the cached image has to be dropped here.
    Drop();
}

// ---------------------------------------------------------------- icon button

TVellIconButton::TVellIconButton(IVellGroup* AParentGroup, const QString& AComTypeID,
                                 IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIconSize.CopyFromNewDatas(DefaultIconSize(), 8, 128, 2);
    SetComMinSize(QSizeF(8, 8));
    SetSize(QSizeF(FIconSize.Value(), FIconSize.Value()));
    SetSizeModes({});
    FIsAutoDrawlSkin = false;
    SetBorderVisible(true);
    FDefaultIcon = ModelPicture(*this, 0);
    FIconColor = 0xFF444444;
    if (TVellComModel* model = Model()) {
        const rapidjson::Value& data = model->Data();
        if (data.HasMember("iconColor") && data["iconColor"].IsString()) {
            // The text is read as hexadecimal and cut to its lower 24 bits; unreadable text gives
            // 0. Alpha is a fraction of 1: "444444" with 0.5 gives lround(127.5) = 128, or 0x80,
            // and so the colour 0x80444444. The shift binds tighter than the |, which puts alpha
            // into the top byte.
            const quint32 rgb = QString::fromUtf8(data["iconColor"].GetString()).toUInt(nullptr, 16) & 0xFFFFFF;
            const double alpha = data.HasMember("iconAlpha") && data["iconAlpha"].IsNumber()
                                     ? data["iconAlpha"].GetDouble()
                                     : 1;
            FIconColor = rgb | (quint32(std::lround(alpha * 255)) & 0xFF) << 24;
        }
    }
}

void TVellIconButton::SetIconSize(TRange* value)
{
    FIconSize.CopyFrom(value);
    SetWidth(FIconSize.Value());
    // Copies the width as it came out of SetWidth, so the button stays square even if the value
    // was adjusted there.
    SetHeight(Width());
    NotifyComPropsChanged(*this, {QStringLiteral("Width"), QStringLiteral("Height")});
    RepaintCom();
}

void TVellIconButton::SetIconColor(Fmx::TAlphaColor value)
{
    FIconColor = value;
    // Without this, Drawing() would go on returning the image in the old colour.
    FIcon.Drop();
    RepaintCom();
}

QRectF TVellIconButton::IconRect() const
{
    // A fifth of the width is left free on each side: at 24 the inset is round(4.8) = 5 and the
    // icon 14 wide.
    const qreal inset = std::round(Width() * 0.2);
    return LocalRect().adjusted(inset, inset, -inset, -inset);
}

void TVellIconButton::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const QRectF rect = LocalRect();
    const Fmx::TBrush fill = SolidFill(Color());
    switch (FIconBorderMode) {
    case TVellIconButtonStyle::ISCircle:
        canvas.FillEllipse(rect, Opaque, fill);
        break;
    case TVellIconButtonStyle::ISRectangle:
        canvas.FillRect(rect, 0, 0, Fmx::AllCorners, Opaque, fill);
        break;
    case TVellIconButtonStyle::ISRoundRectangle:
        canvas.FillRect(rect, float(rect.width() / 8), float(rect.width() / 8), Fmx::AllCorners, Opaque, fill);
        break;
    }
    if (BorderVisible()) {
        const float thickness = BorderThickness();
        // Moving in by half the thickness keeps the stroke inside the component: a thickness of 2
        // needs an inset of 1.
        const QRectF inner = rect.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
        const Fmx::TStrokeBrush stroke = SolidStroke(BorderColor(), thickness);
        if (FIconBorderMode == TVellIconButtonStyle::ISCircle)
            canvas.DrawEllipse(inner, Opaque, stroke);
        else {
            const float radius = FIconBorderMode == TVellIconButtonStyle::ISRectangle ? 0 : float(inner.width() / 8);
            canvas.DrawRect(inner, radius, radius, Fmx::AllCorners, Opaque, stroke);
        }
    }
    const QImage& icon = FIcon.Drawing(FDefaultIcon, FIconColor);
    if (!icon.isNull())
        canvas.DrawBitmap(icon, QRectF(QPointF(0, 0), icon.size()), IconRect(), Opaque);
}

void TVellIconButton::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    // The icon size sets both dimensions, so the general size properties are hidden.
    for (const char* name : {"SizeLocked", "Width", "Height"})
        ShowPropInInspector(QLatin1String(name), false, false);
}

void TVellIconButton::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    // Stored as a whole number: 24.6 is written as 25.
    WriteXmlPropString("size", QString::number(std::lround(FIconSize.Value())));
    WriteXmlPropString("buttonStyle", EnumToText(FIconBorderMode));
    WriteXmlPropInt("iconColor", FIconColor);
    FIcon.Write(*this, comNode);
}

void TVellIconButton::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    FIconSize.SetValue(StoredIconSize(ReadXmlPropString("size")));
    // The icon size replaces the width and height that the base class has read.
    SetSize(QSizeF(FIconSize.Value(), FIconSize.Value()));
    FIconBorderMode = EnumOrFirst<TVellIconButtonStyle>(ReadXmlPropString("buttonStyle"));
    // Set without SetIconColor because FIcon.Read ends with the drop that a new colour needs.
    FIconColor = Fmx::TAlphaColor(ReadXmlPropInt64("iconColor"));
    FIcon.Read(*this, comNode);
}

// ---------------------------------------------------------------- icon label

TVellIconLabel::TVellIconLabel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    SetSizeModes({});
    FIsAutoDrawlSkin = false;
    FDefaultIcon = ModelPicture(*this, 0);
    SetBorderVisible(false);
    ResetTextToTypeID();
    // Gives the label its first size, so it has to follow the default text.
    DoTextChanged();
}

void TVellIconLabel::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextIconLabel);
}

void TVellIconLabel::DoTextChanged()
{
    const Fmx::TFont font = TextFont();
    const float s = FIconSize.Value();
    const float tw = std::ceil(PaddedTextWidth(font, FText));
    const float th = std::ceil(TextBlockHeight(font, FText));
    // With an icon of 24 and text of 40 by 17, text below the icon gives 44 by 45, and text beside
    // it gives 68 wide and max(24, 21) = 24 high.
    if (FDirection == TVellIconLabelDirection::MiTextBottom)
        SetSize(QSizeF(std::max(s, tw) + 4, th + s + 4));
    else
        SetSize(QSizeF(s + tw + 4, std::max(s, th + 4)));
    RepaintCom();
}

void TVellIconLabel::SetIconSize(TRange* value)
{
    FIconSize.CopyFrom(value);
    DoTextChanged();
    NotifyComPropsChanged(*this, {QStringLiteral("Width"), QStringLiteral("Height")});
}

void TVellIconLabel::SetTextDirection(TVellIconLabelDirection value)
{
    FDirection = value;
    DoTextChanged();
}

void TVellIconLabel::SetColor(Fmx::TAlphaColor value)
{
    TVellTextComponent::SetColor(value);
    // Color() is the icon's tint here, so the image in the old colour has to go.
    FIcon.Drop();
    RepaintCom();
}

QRectF TVellIconLabel::IconRect() const
{
    const qreal s = FIconSize.Value();
    switch (FDirection) {
    case TVellIconLabelDirection::MiTextLeft:
        return QRectF(Width() - s, (Height() - s) / 2, s, s);
    case TVellIconLabelDirection::MiTextRight:
        return QRectF(0, (Height() - s) / 2, s, s);
    default:
        return QRectF((Width() - s) / 2, 0, s, s);
    }
}

// Leaves 4 between icon and text, the same 4 that DoTextChanged adds to the size. In a label of 44
// by 45 with an icon of 24, text below starts at 28 and has its 17 of height.
QRectF TVellIconLabel::TextRect() const
{
    const qreal s = FIconSize.Value();
    switch (FDirection) {
    case TVellIconLabelDirection::MiTextLeft:
        return QRectF(0, 0, Width() - s - 4, Height());
    case TVellIconLabelDirection::MiTextRight:
        return QRectF(QPointF(s + 4, 0), QPointF(Width(), Height()));
    default:
        return QRectF(QPointF(0, s + 4), QPointF(Width(), Height()));
    }
}

void TVellIconLabel::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QRectF square = IconRect();
    const QImage& icon = FIcon.Drawing(FDefaultIcon, Color());
    if (BorderVisible()) {
        // With a border, the kind's own picture serves as a frame in its original colours, and the
        // tinted icon lies on top, inset by a tenth of the square on each side: 2.4 at a size of
        // 24.
        if (!FDefaultIcon.isNull())
            canvas.DrawBitmap(FDefaultIcon, QRectF(QPointF(0, 0), FDefaultIcon.size()), square, Opaque);
        const qreal inset = square.width() / 10;
        if (!icon.isNull())
            canvas.DrawBitmap(icon, QRectF(QPointF(0, 0), icon.size()), square.adjusted(inset, inset, -inset, -inset),
                              Opaque);
    } else if (!icon.isNull()) {
        canvas.DrawBitmap(icon, QRectF(QPointF(0, 0), icon.size()), square, Opaque);
    }
    ApplyCanvasFont(canvas);
    canvas.FillText(TextRect(), FText, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellIconLabel::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    for (const char* name : {"SizeLocked", "Width", "Height"})
        ShowPropInInspector(QLatin1String(name), false, false);
}

void TVellIconLabel::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("iconDirection", EnumToText(FDirection));
    WriteXmlPropString("size", QString::number(std::lround(FIconSize.Value())));
    FIcon.Write(*this, comNode);
}

void TVellIconLabel::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    FDirection = EnumOrFirst<TVellIconLabelDirection>(ReadXmlPropString("iconDirection"));
    FIconSize.CopyFromNewDatas(StoredIconSize(ReadXmlPropString("size")), 8, 64, 4);
    FIcon.Read(*this, comNode);
    // Comes last because the size depends on the text, direction and icon size read above; it
    // replaces the stored width and height.
    DoTextChanged();
}

// ---------------------------------------------------------------- alarm icon

TVellAlarmIcon::TVellAlarmIcon(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FSize.CopyFromNewDatas(DefaultButtonHeight(), 48, 96, 4);
    TVellComponent::SetSize(QSizeF(FSize.Value(), FSize.Value()));
    FIsAutoDrawlSkin = false;
    SetSizeModes({});
    // The model's pictures are taken by position: frame, badge, default icon. Their order in the
    // model therefore matters.
    FFrame = ModelPicture(*this, 0);
    FBadge = ModelPicture(*this, 1);
    FDefaultIcon = ModelPicture(*this, 2);
    // The slice belongs to the first picture, the one used as the frame; without pictures it keeps
    // its initial value.
    if (Model() && !Model()->ImageAssetData().empty())
        FFrameCentre = Model()->ImageAssetData().front()->Scale9();
}

void TVellAlarmIcon::SetSizeRange(TRange* value)
{
    FSize.CopyFrom(value);
    TVellComponent::SetSize(QSizeF(FSize.Value(), FSize.Value()));
    RepaintCom();
}

QRectF TVellAlarmIcon::BadgeRect() const
{
    const qreal a = Height() * 2 / 7;
    return QRectF(QPointF(Width() - a, 0), QPointF(Width(), a));
}

// Leaves room for half the badge at the top and right, which puts the badge's centre on the tile's
// top right corner. At 56 by 56 the badge is 16 wide, from 40 to 56, and the tile covers 48 by 48
// from (0, 8), so both meet at (48, 8).
QRectF TVellAlarmIcon::TileRect() const
{
    const qreal a = Height() * 2 / 7;
    return QRectF(0, std::round(a / 2), std::round(Width() - a / 2), std::round(Height() - a / 2));
}

void TVellAlarmIcon::DrawComSkin(Fmx::TCanvas& canvas)
{
    // A bitmap of the icon's own takes the place of the skin; a null image counts as none.
    const QImage* own = FIcon.Data.IsEmpty() ? nullptr : FIcon.Data.GetBitmap();
    if (!own || own->isNull())
        TVellComponent::DrawComSkin(canvas);
}

void TVellAlarmIcon::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const QRectF tile = TileRect();
    // At a side of 28 the tile is 24 wide, and an inset of 12 would leave nothing, so the smaller
    // inset is used and leaves 16.
    QRectF square = tile.adjusted(12, 12, -12, -12);
    if (square.width() <= 0 || square.height() <= 0)
        square = tile.adjusted(4, 4, -4, -4);
    if (!FFrame.isNull())
        canvas.DrawNineGridBitmap(FFrame, FFrameCentre, Fmx::TCanvas::ngAll, true, false, false, false, true, tile,
                                  Opaque);
    const QImage& icon = FIcon.Drawing(FDefaultIcon, 0xFF999999);
    if (!icon.isNull())
        canvas.DrawBitmap(icon, QRectF(QPointF(0, 0), icon.size()), square, Opaque);
    // Built once and kept, since its content does not depend on the component's size: the drawing
    // below scales it into BadgeRect.
    if (FBadgeDrawing.isNull() && !FBadge.isNull()) {
        // Painting on a converted copy leaves FBadge unchanged and gives QPainter a format it can
        // draw on, which an indexed image is not.
        FBadgeDrawing = FBadge.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The painter ends with this block, before the finished image is drawn below.
        QPainter p(&FBadgeDrawing);
        Fmx::TCanvas badge(p);
        badge.Font().Size = 30;
        badge.Fill() = SolidFill(0xFFFFFFFF);
        badge.FillText(QRectF(QPointF(0, 0), FBadgeDrawing.size()), QStringLiteral("2"), false, Opaque, {},
                       Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
    }
    if (!FBadgeDrawing.isNull())
        canvas.DrawBitmap(FBadgeDrawing, QRectF(QPointF(0, 0), FBadgeDrawing.size()), BadgeRect(), Opaque);
}

void TVellAlarmIcon::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    for (const char* name : {"SizeLocked", "Width", "Height"})
        ShowPropInInspector(QLatin1String(name), false, false);
}

void TVellAlarmIcon::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("Size", FSize.Value());
    FIcon.Write(*this, comNode);
}

void TVellAlarmIcon::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // A tile without a stored size keeps the side it was stored with rather
    // than shrinking to nothing, and its size range takes that side: "Size"
    // is always written, and a value other than the tile's would resize the
    // tile at the next reading.
    bool ok = false;
    float size = ReadXmlPropString("Size").toFloat(&ok);
    if (!ok || size <= 0)
        size = float(Width());
    // With neither a stored size nor a width above 0, the range and the component's size stay as
    // they are.
    if (size > 0) {
        FSize.SetValue(size);
        TVellComponent::SetSize(QSizeF(size, size));
    }
    FIcon.Read(*this, comNode);
}

// ---------------------------------------------------------------- avatar

TVellAvatar::TVellAvatar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(200, 180));
}


namespace {

// Shared by the double click and the return key of the icon button and the alarm icon. Without a
// page layer, or with a layer that has no editor, nothing happens.
void AskForIconLibrary(const TVellComponent& com)
{
    if (IWorkerEditor* editor = com.PageLayer() ? com.PageLayer()->GetWorkerEditor() : nullptr)
        editor->DispatchLibraryChange(TLibType::LtIcon);
}

} // namespace

void TVellIconButton::DoDoubleClickAfterSelected(float mouseX, float mouseY)
{
    TVellComponent::DoDoubleClickAfterSelected(mouseX, mouseY);
    AskForIconLibrary(*this);
}

bool TVellIconButton::DoExecuteReturnKey()
{
    AskForIconLibrary(*this);
    return false;
}

void TVellAlarmIcon::DoDoubleClickAfterSelected(float mouseX, float mouseY)
{
    TVellComponent::DoDoubleClickAfterSelected(mouseX, mouseY);
    AskForIconLibrary(*this);
}

bool TVellAlarmIcon::DoExecuteReturnKey()
{
    AskForIconLibrary(*this);
    return false;
}

// Type IDs need not resemble the class: "Webcam" creates TVellAvatar and "BigTitle" creates
// TVellTitle.
void RegisterOlderComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "BigTitle", TVellTitle, "IsAutoSize", "TextHAlignEnum", "Text");
    PLV_COM_DEFAULTS(registry, "BigTitle");
    PLV_COM_KIND(registry, "Subtitle", TVellSubtitle);
    PLV_COM_DEFAULTS(registry, "Subtitle");
    PLV_COM_KIND(registry, "Form", TVellFormComponent, "TextHAlignEnum", "Color", "BorderColor", "MultilineText");
    PLV_COM_DEFAULTS(registry, "Form", {"gap", "10"});
    PLV_COM_KIND(registry, "ComboBox", TVellComboBox,
                 "Status", "Color", "BorderColor", "SelectedColor", "SelectedIndex", "MultilineText");
    PLV_COM_DEFAULTS(registry, "ComboBox", {"textVAlign", "VaTop"}, {"state", "MsEnabled"}, {"unfolded", "False"},
                     {"baseHeight", "36"});
    PLV_COM_KIND(registry, "IconButton", TVellIconButton, PLV_SHOWS_BORDER, "Color");
    PLV_COM_DEFAULTS(registry, "IconButton", {"size", "24"}, {"buttonStyle", "buttonStyle"},
                     {"iconColor", "0xFF444444"}, {"rotationAngle", "TdZero"}, {"FlipHorizontal", "False"},
                     {"FlipVertical", "False"});
    PLV_COM_KIND(registry, "IconLabel", TVellIconLabel, "BorderVisible", "Color", "Text");
    // The keys repeat the names that PropertyToXML and XMLToProperty use, so a renamed entry has
    // to change in all three places.
    PLV_COM_DEFAULTS(registry, "IconLabel", {"iconDirection", "MiTextBottom"}, {"size", "24"},
                     {"rotationAngle", "TdZero"}, {"FlipHorizontal", "False"}, {"FlipVertical", "False"});
    PLV_COM_KIND(registry, "AlarmIcon", TVellAlarmIcon);
    PLV_COM_DEFAULTS(registry, "AlarmIcon", {"size", "28"}, {"rotationAngle", "TdZero"}, {"FlipHorizontal", "False"},
                     {"FlipVertical", "False"});
    PLV_COM_KIND(registry, "Webcam", TVellAvatar);
    PLV_COM_DEFAULTS(registry, "Webcam");
}
