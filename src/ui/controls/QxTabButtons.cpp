#include "ui/controls/QxTabButtons.h"

#include "ui/controls/TQXSpeedButton.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

enum TSide { sdTop = 1, sdLeft = 2, sdBottom = 4, sdRight = 8, sdAll = 15 };
enum TCorner { cnTopLeft = 1, cnTopRight = 2, cnBottomRight = 4, cnBottomLeft = 8, cnAll = 15 };

const int kAutoScrollFirstMs = 1000;
const int kAutoScrollRepeatMs = 150;

qreal CornerRadius(int corners, int corner, qreal radius)
{
    return (corners & corner) ? radius : 0;
}

QPainterPath RoundedBox(const QRectF& box, int corners, qreal radius)
{
    radius = std::min({radius, box.width() / 2, box.height() / 2});
    const qreal tl = CornerRadius(corners, cnTopLeft, radius), tr = CornerRadius(corners, cnTopRight, radius);
    const qreal br = CornerRadius(corners, cnBottomRight, radius), bl = CornerRadius(corners, cnBottomLeft, radius);
    QPainterPath path;
    path.moveTo(box.left() + tl, box.top());
    path.lineTo(box.right() - tr, box.top());
    path.arcTo(QRectF(box.right() - 2 * tr, box.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(box.right(), box.bottom() - br);
    path.arcTo(QRectF(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(box.left() + bl, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(box.left(), box.top() + tl);
    path.arcTo(QRectF(box.left(), box.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// Strokes only the given sides, with the rounded corners next to them.
void StrokeSides(QPainter& painter, const QRectF& box, int sides, int corners, qreal radius)
{
    radius = std::min({radius, box.width() / 2, box.height() / 2});
    const qreal tl = CornerRadius(corners, cnTopLeft, radius), tr = CornerRadius(corners, cnTopRight, radius);
    const qreal br = CornerRadius(corners, cnBottomRight, radius), bl = CornerRadius(corners, cnBottomLeft, radius);
    QPainterPath path;
    if (sides & sdTop) {
        path.moveTo(box.left() + tl, box.top());
        path.lineTo(box.right() - tr, box.top());
    }
    if (sides & sdRight) {
        path.moveTo(box.right(), box.top() + tr);
        path.lineTo(box.right(), box.bottom() - br);
    }
    if (sides & sdBottom) {
        path.moveTo(box.right() - br, box.bottom());
        path.lineTo(box.left() + bl, box.bottom());
    }
    if (sides & sdLeft) {
        path.moveTo(box.left(), box.bottom() - bl);
        path.lineTo(box.left(), box.top() + tl);
    }
    auto arc = [&](qreal r, int corner, int adjacent, QRectF rect, qreal start) {
        if (r > 0 && (corners & corner) && (sides & adjacent)) {
            path.arcMoveTo(rect, start);
            path.arcTo(rect, start, 90);
        }
    };
    arc(tl, cnTopLeft, sdTop | sdLeft, QRectF(box.left(), box.top(), 2 * tl, 2 * tl), 90);
    arc(tr, cnTopRight, sdTop | sdRight, QRectF(box.right() - 2 * tr, box.top(), 2 * tr, 2 * tr), 0);
    arc(br, cnBottomRight, sdBottom | sdRight, QRectF(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br), 270);
    arc(bl, cnBottomLeft, sdBottom | sdLeft, QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 180);
    painter.drawPath(path);
}

// A black triangle fitted into 7 x 7, pointing left, turned by the angle.
QImage ArrowImage(qreal degrees)
{
    QImage image(7, 7, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(3.5, 3.5);
    painter.rotate(degrees);
    QPainterPath path;
    path.moveTo(-2.5, 0);
    path.lineTo(2, -3.5);
    path.lineTo(2, 3.5);
    path.closeSubpath();
    painter.fillPath(path, Qt::black);
    return image;
}

qreal DefaultTextSize()
{
    const int size = QFontInfo(QApplication::font()).pixelSize();
    return size > 0 ? size : 12;
}

} // namespace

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
    result << current;
    return result;
}

// ---- construction

TQxTabButtonBar::TQxTabButtonBar(QWidget* parent) : QWidget(parent), FTextSize(DefaultTextSize())
{
    resize(100, 30);
}

TQxTabButtonBar::~TQxTabButtonBar()
{
    StopAutoScroll();
}

// ---- tabs from the text

void TQxTabButtonBar::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    FStartIndex = 0;
    RebuildTabs();
}

void TQxTabButtonBar::ClearTabs()
{
    for (TQxTabButton* tab : FItems)
        delete tab;
    FItems.clear();
    FSelItem = nullptr;
}

void TQxTabButtonBar::PrepareCaption(TQxTabButton* tab) const
{
    tab->SetCaptionColor(Fmx::AlphaColorToQColor(FTextColor));
    tab->update();
}

void TQxTabButtonBar::RebuildTabs()
{
    FUpdating = true;
    ClearTabs();
    const QStringList captions = SplitTabCaptions(FText);
    const int n = int(captions.size());
    const int w = n > 0 ? width() / n : 0;
    for (int k = 0; k < n; ++k) {
        auto* tab = new TQxTabButton(this, k);
        tab->setGeometry(k * w, 0, w, height());
        tab->SetTextSize(FTextSize);
        tab->SetText(captions[k]);
        PrepareCaption(tab);
        tab->show();
        FItems.push_back(tab);
    }
    if (FStyle == TQxTabButtonBarStyle::tsOld)
        LayoutOld();
    UpdateIcons();
    RebuildMenu();
    SetIsIconOnly(FIsIconOnly);
    FUpdating = false;
    if (!FItems.empty())
        SetSelectedItem(FItems.front());
}

void TQxTabButtonBar::SetDataProvider(std::unique_ptr<TItemDataList> value)
{
    FDataProvider = std::move(value);
    if (!FDataProvider)
        return;
    QStringList texts;
    for (const auto& item : *FDataProvider)
        texts << item->Text;
    SetText(texts.join(QLatin1Char(',')));
    for (size_t i = 0; i < FItems.size() && i < FDataProvider->size(); ++i)
        FItems[i]->SetTagObject((*FDataProvider)[i]->Data);
    RebuildMenu();
}

void TQxTabButtonBar::SetIconItems(std::vector<QImage> icons)
{
    FIconItems = std::move(icons);
    UpdateIcons();
}

void TQxTabButtonBar::UpdateIcons()
{
    for (size_t i = 0; i < FItems.size() && i < FIconItems.size(); ++i)
        FItems[i]->SetIcon(FIconItems[i]);
}

void TQxTabButtonBar::SetIsIconOnly(bool value)
{
    FIsIconOnly = value;
    for (TQxTabButton* tab : FItems)
        tab->SetIsIconOnly(value);
}

int TQxTabButtonBar::Indexof(const TQxTabButton* tab) const
{
    const auto position = std::find(FItems.begin(), FItems.end(), tab);
    return position == FItems.end() ? -1 : int(position - FItems.begin());
}

QVariant TQxTabButtonBar::GetItemWithMousePoint(qreal x, qreal y) const
{
    for (size_t i = size_t(std::max(FStartIndex, 0)); i < FItems.size(); ++i) {
        const TQxTabButton* tab = FItems[i];
        if (tab->x() < x && x < tab->x() + tab->width() && 0 <= y && y <= height())
            return tab->TagObject();
    }
    return {};
}

// ---- selection

void TQxTabButtonBar::SetSelectedIndex(int value)
{
    if (FItems.empty())
        return;
    SetSelectedItem(FItems[size_t(std::clamp(value, 0, int(FItems.size()) - 1))]);
}

void TQxTabButtonBar::SetSelectedItem(TQxTabButton* value)
{
    if (value == FSelItem || Indexof(value) < 0)
        return;
    FSelItem = value;
    for (TQxTabButton* tab : FItems) {
        tab->SetSelected(tab == value);
        tab->SetCaptionColor(Fmx::AlphaColorToQColor(FTextColor));
    }
    if (FStyle == TQxTabButtonBarStyle::tsOld && !FIsShowAllItems)
        ScrollSelectedIntoView();
    if (FStyle == TQxTabButtonBarStyle::tsOld)
        LayoutOld();
    update();
    if (FOnSelected)
        FOnSelected(this, Indexof(value));
    if (FOnChange)
        FOnChange(this);
}

void TQxTabButtonBar::TabClicked(TQxTabButton* tab)
{
    SetSelectedItem(tab);
    if (FOnItemClick)
        FOnItemClick(tab, tab->TagObject());
}

// ---- looks

void TQxTabButtonBar::RepaintTabs()
{
    for (TQxTabButton* tab : FItems)
        tab->update();
}

void TQxTabButtonBar::SetRadius(qreal value)
{
    FRadius = value;
    RepaintTabs();
}

void TQxTabButtonBar::SetStyle(TQxTabButtonBarStyle value)
{
    FStyle = value;
    for (TQxTabButton* tab : FItems)
        PrepareCaption(tab);
    if (value == TQxTabButtonBarStyle::tsOld)
        EnsureOldButtons();
    else
        ShowOldButtons(false);
    RebuildMenu();
    Relayout();
    update();
    RepaintTabs();
}

#define PLV_TAB_COLOR_SETTER(Name, Field)                        \
    void TQxTabButtonBar::Set##Name(Fmx::TAlphaColor value)      \
    {                                                            \
        Field = value;                                           \
        update();                                                \
        RepaintTabs();                                           \
    }

PLV_TAB_COLOR_SETTER(SelColor, FSelColor)
PLV_TAB_COLOR_SETTER(ItemColor, FItemColor)
PLV_TAB_COLOR_SETTER(BorderColor, FBorderColor)
PLV_TAB_COLOR_SETTER(BottomLineColor, FBottomLineColor)
PLV_TAB_COLOR_SETTER(TabLineColor, FTabLineColor)
PLV_TAB_COLOR_SETTER(SelLineColor, FSelLineColor)
PLV_TAB_COLOR_SETTER(Color, FColor)
PLV_TAB_COLOR_SETTER(BackgroundColor, FBackgroundColor)
#undef PLV_TAB_COLOR_SETTER

void TQxTabButtonBar::SetBottomLineVisible(bool value)
{
    FBottomLineVisible = value;
    RepaintTabs();
}

void TQxTabButtonBar::SetTextColor(Fmx::TAlphaColor value)
{
    FTextColor = value;
    for (TQxTabButton* tab : FItems)
        tab->SetCaptionColor(Fmx::AlphaColorToQColor(value));
}

void TQxTabButtonBar::SetDirection(TTabBarDirection value)
{
    FDirection = value;
    Relayout();
    update();
    RepaintTabs();
}

void TQxTabButtonBar::SetShowAllItems(bool value)
{
    FIsShowAllItems = value;
    Relayout();
}

void TQxTabButtonBar::SetMonospaced(bool value)
{
    FMonospaced = value;
    Relayout();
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

qreal TQxTabButtonBar::TabWidth(const TQxTabButton* tab, qreal monoWidth) const
{
    return FMonospaced ? monoWidth : std::round(tab->TextWidth() + 20);
}

qreal TQxTabButtonBar::NeededOldWidth(qreal& monoWidth)
{
    const int n = int(FItems.size());
    monoWidth = FItemWidth;
    if (FIsShowAllItems) {
        if (width() < n * FItemWidth)
            monoWidth = qreal(width()) / n;
        return width();
    }
    if (FMonospaced)
        return n * FItemWidth;
    qreal sum = 0;
    for (TQxTabButton* tab : FItems) {
        tab->ValdateNow();
        sum += tab->TextWidth() + 20;
    }
    return sum - 1;
}

void TQxTabButtonBar::LayoutOld()
{
    if (FItems.empty()) {
        ShowOldButtons(false);
        return;
    }
    qreal monoWidth = FItemWidth;
    const qreal needed = NeededOldWidth(monoWidth);
    const int h = height();
    qreal x = contentsMargins().left();
    qreal right = width();
    if (width() >= needed) {
        ShowOldButtons(false);
    } else {
        EnsureOldButtons();
        ShowOldButtons(true);
        FLeftBtn->setGeometry(0, 0, h, h);
        FMenuButton->setGeometry(width() - h, 0, h, h);
        FRightBtn->setGeometry(width() - 2 * h, 0, h, h);
        x += h;
        right = width() - 2 * h;
    }
    const int top = FDirection == TTabBarDirection::DrTop ? 2 : 1;
    const int tabHeight = h - 3;
    for (size_t i = 0; i < FItems.size(); ++i) {
        TQxTabButton* tab = FItems[i];
        if (int(i) < FStartIndex) {
            tab->hide();
            continue;
        }
        const qreal w = TabWidth(tab, monoWidth);
        // The selected tab reaches 1 pixel over the base line, hiding it.
        const bool over = tab == FSelItem;
        const int y = top - (over && FDirection == TTabBarDirection::DrBottom ? 1 : 0);
        tab->setGeometry(int(std::lround(x)), y, int(std::lround(w)), tabHeight + (over ? 1 : 0));
        tab->setVisible(x + w <= right + 0.01);
        x += w - 1;
    }
    update();
}

// ---- old style: buttons and scrolling

void TQxTabButtonBar::EnsureOldButtons()
{
    if (FLeftBtn)
        return;
    auto make = [this](qreal degrees) {
        auto* button = new TQXSpeedButton(this);
        button->SetBitmap(ArrowImage(degrees));
        button->SetBitmapSize(7);
        button->installEventFilter(this);
        button->hide();
        return button;
    };
    FLeftBtn = make(0);
    FRightBtn = make(180);
    FMenuButton = make(270);
}

void TQxTabButtonBar::ShowOldButtons(bool visible)
{
    for (TQXSpeedButton* button : {FLeftBtn, FRightBtn, FMenuButton})
        if (button) {
            button->setVisible(visible);
            if (visible)
                button->raise();
        }
}

bool TQxTabButtonBar::IsLastTabHidden() const
{
    return !FItems.empty() && FItems.back()->isHidden();
}

int TQxTabButtonBar::MaxStartIndex() const
{
    qreal monoWidth = FItemWidth;
    const_cast<TQxTabButtonBar*>(this)->NeededOldWidth(monoWidth);
    qreal remaining = width();
    if (FLeftBtn && !FLeftBtn->isHidden())
        remaining -= 3 * height();
    for (int i = int(FItems.size()) - 1; i >= 0; --i) {
        remaining -= TabWidth(FItems[size_t(i)], monoWidth);
        if (remaining < 0)
            return std::min(i + 1, int(FItems.size()) - 1);
    }
    return 0;
}

void TQxTabButtonBar::SetStartIndex(int value)
{
    value = std::clamp(value, 0, MaxStartIndex());
    if (value == FStartIndex)
        return;
    FStartIndex = value;
    LayoutOld();
}

void TQxTabButtonBar::ScrollSelectedIntoView()
{
    for (TQxTabButton* tab : FItems)
        tab->ValdateNow();
    LayoutOld();
    if (!FSelItem || !FSelItem->isHidden())
        return;
    const int selected = Indexof(FSelItem);
    if (selected < FStartIndex) {
        FStartIndex = selected;
    } else {
        qreal monoWidth = FItemWidth;
        NeededOldWidth(monoWidth);
        qreal usable = width();
        if (FLeftBtn && !FLeftBtn->isHidden())
            usable -= 3 * height();
        int start = selected;
        for (int k = selected; k >= 0; --k) {
            usable -= TabWidth(FItems[size_t(k)], monoWidth);
            if (usable < 0)
                break;
            start = k;
        }
        FStartIndex = start;
    }
    LayoutOld();
}

void TQxTabButtonBar::ScrollBy(int step)
{
    if (step < 0 && FStartIndex > 0)
        SetStartIndex(FStartIndex - 1);
    else if (step > 0 && IsLastTabHidden())
        SetStartIndex(FStartIndex + 1);
}

void TQxTabButtonBar::StartAutoScroll(int step)
{
    StopAutoScroll();
    FAutoScrollStep = step;
    AutoScrollTick(kAutoScrollFirstMs);
}

void TQxTabButtonBar::AutoScrollTick(int delayMs)
{
    FAutoScrollTimer = Rtl::TScheduler::Instance().CallLater(
        delayMs,
        [this] {
            const int next = FStartIndex + FAutoScrollStep;
            SetStartIndex(next);
            const bool more = FAutoScrollStep < 0 ? next > 0 : IsLastTabHidden();
            if (more)
                AutoScrollTick(kAutoScrollRepeatMs);
            else
                FAutoScrollStep = 0;
        },
        &FTimerOwner);
}

void TQxTabButtonBar::StopAutoScroll()
{
    Rtl::TScheduler::Instance().Cancel(FAutoScrollTimer);
    FAutoScrollTimer = 0;
    FAutoScrollStep = 0;
}

bool TQxTabButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    const bool isScroll = watched == FLeftBtn || watched == FRightBtn;
    const int step = watched == FLeftBtn ? -1 : 1;
    if (event->type() == QEvent::MouseButtonPress && isScroll) {
        StartAutoScroll(step);
    } else if (event->type() == QEvent::MouseButtonRelease && (isScroll || watched == FMenuButton)) {
        StopAutoScroll();
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside = static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        if (inside && isScroll)
            ScrollBy(step);
        else if (inside)
            OpenMenu();
    }
    return QWidget::eventFilter(watched, event);
}

void TQxTabButtonBar::wheelEvent(QWheelEvent* event)
{
    if (FStyle == TQxTabButtonBarStyle::tsOld && !FIsShowAllItems && FLeftBtn && !FLeftBtn->isHidden()) {
        SetStartIndex(FStartIndex + (event->angleDelta().y() > 0 ? -1 : 1));
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

// ---- old style: menu

void TQxTabButtonBar::RebuildMenu()
{
    if (FStyle != TQxTabButtonBarStyle::tsOld)
        return;
    if (!FPopupMenu)
        FPopupMenu = new QMenu(this);
    FPopupMenu->clear();
    const bool fromProvider = FDataProvider != nullptr;
    const int count = fromProvider ? int(FDataProvider->size()) : int(FItems.size());
    for (int i = 0; i < count; ++i) {
        const QString text = fromProvider ? (*FDataProvider)[size_t(i)]->Text : FItems[size_t(i)]->Text();
        const QVariant tag = fromProvider ? (*FDataProvider)[size_t(i)]->Data : FItems[size_t(i)]->TagObject();
        QAction* action = FPopupMenu->addAction(text);
        action->setData(tag);
        QObject::connect(action, &QAction::triggered, this, [this, i] { MenuChosen(i); });
    }
}

void TQxTabButtonBar::OpenMenu()
{
    if (!FPopupMenu || !FMenuButton)
        return;
    const QPoint at = FDirection == TTabBarDirection::DrTop ? QPoint(0, FMenuButton->height()) : QPoint(0, 0);
    FPopupMenu->popup(FMenuButton->mapToGlobal(at));
}

void TQxTabButtonBar::MenuChosen(int index)
{
    if (index < 0 || index >= int(FItems.size()))
        return;
    TQxTabButton* tab = FItems[size_t(index)];
    if (tab != FSelItem)
        SetSelectedItem(tab);
    if (tab->isHidden())
        ScrollSelectedIntoView();
}

// ---- painting

void TQxTabButtonBar::paintEvent(QPaintEvent*)
{
    if (FStyle != TQxTabButtonBarStyle::tsOld || !FSelItem)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Fmx::AlphaColorToQColor(FBackgroundColor));
    painter.setPen(QPen(Fmx::AlphaColorToQColor(FBorderColor), 1));
    // The line takes the bar's outermost pixel row, which only the selected
    // tab covers.
    const qreal y = FDirection == TTabBarDirection::DrTop ? height() - 0.5 : 0.5;
    if (FSelItem->isHidden()) {
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        return;
    }
    const QRect gap = FSelItem->geometry();
    painter.drawLine(QPointF(0, y), QPointF(gap.left() + 0.5, y));
    painter.drawLine(QPointF(gap.right() + 0.5, y), QPointF(width(), y));
}

void TQxTabButtonBar::PaintTab(const TQxTabButton* tab, QPainter& painter) const
{
    const QRectF box = QRectF(tab->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Fmx::AlphaColorToQColor(FBorderColor), 1));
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
    int sides = sdTop | sdBottom;
    int corners = 0;
    qreal radius = FRadius;
    const bool middle = k > 0 && k < n - 1;
    if (n == 1) {
        sides = sdTop | sdBottom | sdRight;
        corners = cnAll;
    } else if (k == 0) {
        sides = sdTop | sdLeft | sdBottom;
        corners = cnTopLeft | cnBottomLeft;
    } else if (middle) {
        radius = 0;
    } else if (n == 2) {
        sides = sdAll;
        corners = cnAll;
    } else {
        sides = sdTop | sdBottom | sdRight;
        corners = cnTopRight | cnBottomRight;
    }
    painter.fillPath(RoundedBox(box, corners, radius),
                     Fmx::AlphaColorToQColor(tab->Selected() ? FSelColor : FItemColor));
    StrokeSides(painter, box, sides, corners, radius);
    if (middle) {
        painter.drawLine(box.topLeft(), box.bottomLeft());
        if (k == n - 2)
            painter.drawLine(box.topRight(), box.bottomRight());
    }
}

void TQxTabButtonBar::PaintFlatTab(const TQxTabButton* tab, QPainter& painter) const
{
    const QColor sel = Fmx::AlphaColorToQColor(FSelColor);
    if (FBottomLineVisible)
        painter.fillRect(QRect(0, tab->height() - 1, tab->width(), 1), sel);
    if (tab->Selected())
        painter.fillRect(QRect(0, tab->height() - 4, tab->width(), 4), sel);
}

void TQxTabButtonBar::PaintOldTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const
{
    const bool top = FDirection == TTabBarDirection::DrTop;
    const int corners = top ? cnTopLeft | cnTopRight : cnBottomLeft | cnBottomRight;
    const int sides = (top ? sdTop : sdBottom) | sdLeft | sdRight;
    Fmx::TAlphaColor fill = FItemColor;
    if (tab->Selected())
        fill = FSelColor;
    else if (tab->MouseState() == TQxTabButton::TMouseState::MsOver)
        fill = FItemOverColor;
    painter.fillPath(RoundedBox(box, corners, FRadius), Fmx::AlphaColorToQColor(fill));
    StrokeSides(painter, box, sides, corners, FRadius);
}
