/*
 * Builds one button per tag from left to right, wraps rows at the panel's width and moves the
 * remaining tags into a menu. Relayout deletes and recreates the buttons on each run, so the
 * selection survives only as FCurrentTagTitle and is matched again by title. A checked button
 * reports through its handler to TagChecked, which tells the listener and then clears the others;
 * a menu entry takes the parallel path through SelectMenuItem.
 */
#include "ui/iconpanel/UVellIconTagPanel.h"

#include "ui/controls/TQXSpeedButton.h"
#include "base/utils/UAppRes.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
QFont TagFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}
} // namespace

TVellIconTag::TVellIconTag(TVellIconTagPanel* panel) : QWidget(panel), FPanel(panel)
{
    setCursor(Qt::PointingHandCursor);
    resize(100, 20);
}

void TVellIconTag::SetTagSource(TIconTagSource* value)
{
    FTagSource = value;
    const QString title = value ? value->Title : QString();
    setToolTip(title);
    const qreal textWidth = QFontMetricsF(TagFont()).horizontalAdvance(title);
    // A title 30.4 wide gives 31 + 6 + 1 = 38 pixels; the height stays at the 20 set in the
    // constructor.
    resize(int(std::ceil(textWidth)) + FPanel->IconTagExpandWidth() + 1, height());
    update();
}

void TVellIconTag::SetIsChecked(bool value)
{
    FIsChecked = value;
    update();
    // Unchecking is silent, which lets UncheckAll clear buttons without re-entering TagChecked.
    if (value && FOnCheckChange)
        FOnCheckChange(this);
}

void TVellIconTag::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (FIsChecked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(DefaultCheckedColor));
        p.drawRoundedRect(QRectF(rect()), 3, 3);
    }
    p.setFont(TagFont());
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, FTagSource ? FTagSource->Title : QString());
}

void TVellIconTag::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the button cancels the click. A click can only check, so one on the
    // selected tag does not clear it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SetIsChecked(true);
}

TVellIconTagPanel::TVellIconTagPanel(QWidget* parent) : QWidget(parent) {}

void TVellIconTagPanel::SetIconTags(IIconTags* value)
{
    FIconTags = value;
    Relayout();
    if (!FIconTags)
        return;
    for (TVellIconTag* tag : FTagList) {
        // Runs after Relayout may have restored an earlier title, so the All tag wins when it has
        // a button.
        if (tag->TagSource() == FIconTags->GetAll()) {
            tag->SetIsChecked(true);
            break;
        }
    }
}

void TVellIconTagPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TVellIconTagPanel::Relayout()
{
    // The height change below can deliver a resize event that calls Relayout again; the flag stops
    // that inner run from deleting buttons still in use.
    if (!FIconTags || FIsChanging)
        return;
    FIsChanging = true;
    qDeleteAll(FTagList);
    FTagList.clear();
    const QList<TIconTagSource*>& tags = FIconTags->GetTags();
    const int panelWidth = width();
    int x = FHoriInterval;
    int y = 0;
    int placed = 0;
    for (TIconTagSource* source : tags) {
        auto* tag = new TVellIconTag(this);
        tag->SetTagSource(source);
        tag->SetOnCheckChange([this](TVellIconTag* t) { TagChecked(t); });
        FTagList.append(tag);
        // No further row fits and neither does this button with the "more" button.
        if (FMaxHeight < tag->height() + y + FVertInterval && tag->width() + x + 18 + FHoriInterval > panelWidth) {
            // With 20-pixel buttons, the height test first holds at y = 132, since 20 + 132 + 2
            // exceeds 140. From that row on, a button must also leave 18 + 2 pixels for the "more"
            // button, or it and the tags after it go to the menu.
            FTagList.removeLast();
            delete tag;
            break;
        }
        if (tag->width() + x > panelWidth) {
            y += tag->height() + FVertInterval;
            x = FHoriInterval;
        }
        tag->move(x, y);
        tag->show();
        x += tag->width() + FHoriInterval;
        ++placed;
    }
    if (placed < tags.size()) {
        if (!FPopupMenu)
            FPopupMenu = new QMenu(this);
        if (!FSpeedButton) {
            FSpeedButton = new TQXSpeedButton(this);
            if (const QImage* more = GetResourceManager().GetPicRes(QStringLiteral("IconTagMore")))
                FSpeedButton->SetBitmap(*more);
            FSpeedButton->SetBitmapSize(12);
            // The button opens the menu below its bottom-left corner.
            FSpeedButton->SetDropDownMenu(FPopupMenu);
        }
        if (!FTagList.isEmpty()) {
            TVellIconTag* last = FTagList.last();
            // A button wider than the panel is cut to leave room: at x = 2 in a 100-pixel panel it
            // becomes 100 - 2 - 18 - 2 = 78 wide.
            if (last->width() + last->x() > panelWidth)
                last->resize(std::max(1, panelWidth - last->x() - 18 - 2), last->height());
        }
        FSpeedButton->setGeometry(panelWidth - 18, y, 18, 20);
        FSpeedButton->show();
        FSpeedButton->raise();
        FPopupMenu->clear();
        for (qsizetype i = placed; i < tags.size(); ++i) {
            QAction* action = FPopupMenu->addAction(tags[i]->Title);
            action->setCheckable(true);
            // SelectMenuItem reads this back as the same void pointer, so both sides must agree on
            // the type.
            action->setData(QVariant::fromValue<void*>(tags[i]));
            connect(action, &QAction::triggered, this, [this, action] { SelectMenuItem(action); });
        }
    } else if (FSpeedButton) {
        FSpeedButton->hide();
    }
    FMeasureHeight = y + 21;
    for (TVellIconTag* tag : FTagList) {
        if (tag->TagSource() && tag->TagSource()->Title == FCurrentTagTitle) {
            // Checking the new button runs its handler, so a relayout reports the restored tag to
            // FOnTagChange again.
            tag->SetIsChecked(true);
            break;
        }
    }
    if (height() != FMeasureHeight) {
        setFixedHeight(FMeasureHeight);
    }
    FIsChanging = false;
    if (FOnMeasureChange)
        FOnMeasureChange(this);
}

void TVellIconTagPanel::TagChecked(TVellIconTag* tag)
{
    if (!FTagList.contains(tag))
        return;
    FCurrentTagTitle = tag->TagSource() ? tag->TagSource()->Title : QString();
    if (FOnTagChange)
        FOnTagChange(tag->TagSource());
    UncheckAll(tag);
}

void TVellIconTagPanel::UncheckAll(TVellIconTag* except)
{
    for (TVellIconTag* tag : FTagList)
        if (tag != except && tag->IsChecked())
            tag->SetIsChecked(false);
    if (FPopupMenu)
        for (QAction* action : FPopupMenu->actions())
            action->setChecked(false);
}

void TVellIconTagPanel::SelectMenuItem(QAction* action)
{
    UncheckAll(nullptr);
    // A click has already toggled the checkable entry, so it is set again here; otherwise choosing
    // the selected entry would leave it unchecked.
    action->setChecked(true);
    auto* source = static_cast<TIconTagSource*>(action->data().value<void*>());
    FCurrentTagTitle = source ? source->Title : QString();
    if (FOnTagChange)
        FOnTagChange(source);
}
