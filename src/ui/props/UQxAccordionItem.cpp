/*
 * Builds a title bar above a content widget and shows or hides that content as the bar is clicked.
 * SetIsExpand changes the state, the arrow and the content together, and only the click adds the
 * event. ReCalcLayout is separate: it decides whether the whole section shows, and must be called
 * again after rows change.
 */
#include "ui/props/UQxAccordionItem.h"

#include <QToolButton>
#include <QVBoxLayout>

TQxAccordionItem::TQxAccordionItem(QWidget* parent, const QString& id) : QWidget(parent), FID(id)
{
    setObjectName(QStringLiteral("Section_") + id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FBar = new QToolButton(this);
    FBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FBar->setArrowType(Qt::DownArrow);
    FBar->setAutoRaise(true);
    FBar->setFixedHeight(26);
    FBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = FBar->font();
    font.setPixelSize(12);
    font.setBold(true);
    FBar->setFont(font);
    column->addWidget(FBar);
    FContent = new QWidget(this);
    FContentLayout = new QVBoxLayout(FContent);
    FContentLayout->setContentsMargins(0, 4, 6, 4);
    FContentLayout->setSpacing(4);
    column->addWidget(FContent);
    QObject::connect(FBar, &QToolButton::clicked, this, [this] {
        // The state changes first, so the event carries the new one.
        SetIsExpand(!FIsExpand);
        if (OnExpandChange)
            OnExpandChange(this, FIsExpand);
    });
}

void TQxAccordionItem::SetTitle(const QString& value)
{
    FBar->setText(value);
}

void TQxAccordionItem::SetIsExpand(bool value)
{
    FIsExpand = value;
    FBar->setArrowType(value ? Qt::DownArrow : Qt::RightArrow);
    FContent->setVisible(value);
}

void TQxAccordionItem::InsertControl(int index, QWidget* control)
{
    FContentLayout->insertWidget(index, control);
}

void TQxAccordionItem::ReCalcLayout()
{
    bool anyShown = FHasWaitingRows;
    // Asks isHidden rather than isVisible: rows of a collapsed section are not visible, yet they
    // are not hidden themselves, so the bar stays to open it again.
    for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        anyShown = anyShown || !child->isHidden();
    setVisible(anyShown);
}
