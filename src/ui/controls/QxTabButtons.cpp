/*
 * Turns a comma-separated text into a row of tabs, keeps one of them selected and draws them in
 * three looks. SetText splits the text, RebuildTabs replaces the tab widgets and SetSelectedItem
 * marks the first; clicks and SetSelectedIndex go through SetSelectedItem too, which then calls
 * the handlers. Button and flat tabs share the width equally, while the old look overlaps its tabs
 * and stands them on a base line that the bar paints itself. There the selected tab is taller, so
 * a new selection needs a new layout as well as a repaint.
 */
#include "ui/controls/QxTabButtons.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Single bits, so that sides can be combined with |; sdAll is 1 + 2 + 4 + 8.
enum TSide { sdTop = 1, sdLeft = 2, sdBottom = 4, sdRight = 8, sdAll = 15 };

// The looks' fixed colours.
constexpr Fmx::TAlphaColor kTabItemColor = 0xFFF0F0F0;
constexpr Fmx::TAlphaColor kTabBorderColor = 0xFF606060;
constexpr Fmx::TAlphaColor kTabBackgroundColor = 0xFFF0F0F0;

// Segments and classic tabs are square boxes; a segment strokes only the
// sides it does not share with its neighbours.
void StrokeSides(QPainter& painter, const QRectF& box, int sides)
{
    if (sides & sdTop)
        painter.drawLine(box.topLeft(), box.topRight());
    if (sides & sdRight)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (sides & sdBottom)
        painter.drawLine(box.bottomRight(), box.bottomLeft());
    if (sides & sdLeft)
        painter.drawLine(box.bottomLeft(), box.topLeft());
}

qreal DefaultTextSize()
{
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize would return
    // -1.
    const int size = QFontInfo(QApplication::font()).pixelSize();
    return size > 0 ? size : 12;
}

} // namespace

// Commas separate captions except inside double quotes, and a doubled quote inside quotes stands
// for one: A,"B, C","say ""hi""" gives A, then B, C, then say "hi". Spaces are kept. An empty text
// gives no captions, but a single comma gives two empty ones.
QStringList SplitTabCaptions(const QString& text)
{
    QStringList result;
    if (text.isEmpty())
        return result;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            // Must be tested before the toggle below, or the pair would close and reopen the
            // quotes and vanish. The extra step skips its second quote.
            if (quoted && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            result << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last caption has no comma after it. A text ending in a comma therefore ends with an
    // empty caption.
    result << current;
    return result;
}

// ---- construction

TQxTabButtonBar::TQxTabButtonBar(QWidget* parent) : QWidget(parent), FTextSize(DefaultTextSize())
{
    resize(100, 30);
}

// ---- tabs from the text

void TQxTabButtonBar::SetText(const QString& value)
{
    // Setting the same text again keeps the tabs and the selection; any other text selects the
    // first tab.
    if (value == FText)
        return;
    FText = value;
    RebuildTabs();
}

void TQxTabButtonBar::ClearTabs()
{
    for (TQxTabButton* tab : FItems)
        delete tab;
    FItems.clear();
    // The tab it pointed to has just been deleted, and SetSelectedItem compares against this
    // pointer.
    FSelItem = nullptr;
}

void TQxTabButtonBar::PrepareCaption(TQxTabButton* tab) const
{
    tab->SetCaptionColor(Fmx::AlphaColorToQColor(FTextColor));
    tab->update();
}

void TQxTabButtonBar::RebuildTabs()
{
    ClearTabs();
    const QStringList captions = SplitTabCaptions(FText);
    const int n = int(captions.size());
    // Whole pixels only: three tabs in 100 pixels are 33 wide and leave one pixel free at the
    // right.
    const int w = n > 0 ? width() / n : 0;
    for (int k = 0; k < n; ++k) {
        auto* tab = new TQxTabButton(this, k);
        tab->setGeometry(k * w, 0, w, height());
        tab->SetTextSize(FTextSize);
        tab->SetText(captions[k]);
        PrepareCaption(tab);
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        tab->show();
        FItems.push_back(tab);
    }
    if (FStyle == TQxTabButtonBarStyle::tsOld)
        LayoutOld();
    // This calls the selection handlers, so they also run on a change of text. An empty text
    // leaves nothing selected and calls none.
    if (!FItems.empty())
        SetSelectedItem(FItems.front());
}

int TQxTabButtonBar::Indexof(const TQxTabButton* tab) const
{
    const auto position = std::find(FItems.begin(), FItems.end(), tab);
    // A null or foreign tab gives -1, which SetSelectedItem uses to refuse it.
    return position == FItems.end() ? -1 : int(position - FItems.begin());
}

// ---- selection

void TQxTabButtonBar::SetSelectedIndex(int value)
{
    // Without tabs the upper limit below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (FItems.empty())
        return;
    // Out-of-range values go to the nearest end: with three tabs, 7 selects tab 2 and -5 selects
    // tab 0.
    SetSelectedItem(FItems[size_t(std::clamp(value, 0, int(FItems.size()) - 1))]);
}

void TQxTabButtonBar::SetSelectedItem(TQxTabButton* value)
{
    // Selecting the current tab again calls no handler.
    if (value == FSelItem || Indexof(value) < 0)
        return;
    FSelItem = value;
    for (TQxTabButton* tab : FItems) {
        tab->SetSelected(tab == value);
        tab->SetCaptionColor(Fmx::AlphaColorToQColor(FTextColor));
    }
    if (FStyle == TQxTabButtonBarStyle::tsOld)
        LayoutOld();
    update();
    // The handlers come last, when flags, layout and FSelItem already agree; OnSelected runs
    // before OnChange.
    if (FOnSelected)
        FOnSelected(this, Indexof(value));
    if (FOnChange)
        FOnChange(this);
}

void TQxTabButtonBar::TabClicked(TQxTabButton* tab)
{
    SetSelectedItem(tab);
}

// ---- looks

void TQxTabButtonBar::RepaintTabs()
{
    for (TQxTabButton* tab : FItems)
        tab->update();
}

void TQxTabButtonBar::SetStyle(TQxTabButtonBarStyle value)
{
    FStyle = value;
    for (TQxTabButton* tab : FItems)
        PrepareCaption(tab);
    // The old look uses other tab positions and heights than the two flat ones, so a repaint alone
    // would not do.
    Relayout();
    update();
    RepaintTabs();
}

void TQxTabButtonBar::SetSelColor(Fmx::TAlphaColor value)
{
    FSelColor = value;
    update();
    RepaintTabs();
}

void TQxTabButtonBar::SetBottomLineVisible(bool value)
{
    FBottomLineVisible = value;
    RepaintTabs();
}

// ---- layout

void TQxTabButtonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TQxTabButtonBar::Relayout()
{
    if (FStyle == TQxTabButtonBarStyle::tsOld)
        LayoutOld();
    else
        LayoutFlat();
}

void TQxTabButtonBar::LayoutFlat()
{
    if (FItems.empty())
        return;
    const int w = width() / int(FItems.size());
    for (size_t k = 0; k < FItems.size(); ++k) {
        FItems[k]->setGeometry(int(k) * w, 0, w, height());
        FItems[k]->show();
    }
}

void TQxTabButtonBar::LayoutOld()
{
    if (FItems.empty())
        return;
    const int n = int(FItems.size());
    // Tabs keep FItemWidth while they fit and shrink together otherwise: four tabs of 100 in a
    // 300-pixel bar become 75 wide.
    const qreal w = width() < n * FItemWidth ? qreal(width()) / n : FItemWidth;
    // In a bar 30 high a tab covers rows 2 to 28 and leaves row 29 to the base line; the selected
    // tab's extra pixel covers that row too.
    const int tabHeight = height() - 3;
    qreal x = contentsMargins().left();
    for (TQxTabButton* tab : FItems) {
        // The selected tab reaches 1 pixel over the base line, hiding it.
        const bool over = tab == FSelItem;
        tab->setGeometry(int(std::lround(x)), 2, int(std::lround(w)), tabHeight + (over ? 1 : 0));
        tab->show();
        // One pixel less than the width, so neighbours share a border column: 75-pixel tabs start
        // at 0, 74, 148. x stays fractional, so rounding errors do not add up.
        x += w - 1;
    }
    // The gap in the base line follows the selected tab, so the bar must be repainted as well.
    update();
}

// ---- painting

void TQxTabButtonBar::paintEvent(QPaintEvent*)
{
    // In the other looks the tabs draw everything themselves.
    if (FStyle != TQxTabButtonBarStyle::tsOld || !FSelItem)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Fmx::AlphaColorToQColor(kTabBackgroundColor));
    painter.setPen(QPen(Fmx::AlphaColorToQColor(kTabBorderColor), 1));
    // The line takes the bar's bottom pixel row, which only the selected tab
    // covers.
    const qreal y = height() - 0.5;
    const QRect gap = FSelItem->geometry();
    // Drawn in two parts, leaving out the selected tab. For a tab at 74 with width 75, right() is
    // 148, so the line stops at 74.5 and goes on at 148.5.
    painter.drawLine(QPointF(0, y), QPointF(gap.left() + 0.5, y));
    painter.drawLine(QPointF(gap.right() + 0.5, y), QPointF(width(), y));
}

void TQxTabButtonBar::PaintTab(const TQxTabButton* tab, QPainter& painter) const
{
    // Half a pixel in on each side, so that 1-pixel lines fall on the tab's outer pixels and are
    // not cut off.
    const QRectF box = QRectF(tab->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Fmx::AlphaColorToQColor(kTabBorderColor), 1));
    switch (FStyle) {
    case TQxTabButtonBarStyle::tsButton:
        PaintButtonTab(tab, painter, box);
        break;
    case TQxTabButtonBarStyle::tsFlat:
        PaintFlatTab(tab, painter);
        break;
    case TQxTabButtonBarStyle::tsOld:
        PaintOldTab(tab, painter, box);
        break;
    }
}

void TQxTabButtonBar::PaintButtonTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const
{
    const int n = int(FItems.size());
    const int k = Indexof(tab);
    // Shared borders are drawn by one neighbour only, or they would look twice as thick. With four
    // tabs, tabs 0 and 1 draw their left side, tab 2 draws left and right, and tab 3 only its
    // right.
    int sides = sdTop | sdBottom;
    const bool middle = k > 0 && k < n - 1;
    if (n == 1)
        sides = sdTop | sdBottom | sdRight;
    else if (k == 0)
        sides = sdTop | sdLeft | sdBottom;
    else if (n == 2)
        sides = sdAll;
    else if (!middle)
        sides = sdTop | sdBottom | sdRight;
    painter.fillRect(box, Fmx::AlphaColorToQColor(tab->Selected() ? FSelColor : kTabItemColor));
    StrokeSides(painter, box, sides);
    if (middle) {
        painter.drawLine(box.topLeft(), box.bottomLeft());
        // The last of three or more tabs draws no left side, so the tab before it closes that
        // border.
        if (k == n - 2)
            painter.drawLine(box.topRight(), box.bottomRight());
    }
}

void TQxTabButtonBar::PaintFlatTab(const TQxTabButton* tab, QPainter& painter) const
{
    const QColor sel = Fmx::AlphaColorToQColor(FSelColor);
    if (FBottomLineVisible)
        painter.fillRect(QRect(0, tab->height() - 1, tab->width(), 1), sel);
    // Four rows at the bottom, covering the 1-pixel line as well: rows 26 to 29 of a tab 30 high.
    if (tab->Selected())
        painter.fillRect(QRect(0, tab->height() - 4, tab->width(), 4), sel);
}

void TQxTabButtonBar::PaintOldTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const
{
    // No bottom side: the base line belongs to the bar, and the selected tab stays open downwards.
    const int sides = sdTop | sdLeft | sdRight;
    Fmx::TAlphaColor fill = kTabItemColor;
    // Selection comes before hovering, so the selected tab does not change colour under the mouse.
    if (tab->Selected())
        fill = FSelColor;
    else if (tab->MouseState() == TQxTabButton::TMouseState::MsOver)
        fill = FItemOverColor;
    painter.fillRect(box, Fmx::AlphaColorToQColor(fill));
    StrokeSides(painter, box, sides);
}
