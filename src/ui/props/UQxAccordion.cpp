/*
 * Keeps its sections both in a vertical layout and in a list, in the order they were added.
 * AddAccordionItem routes each section's expand event into the accordion's own OnExpandChange.
 */
#include "ui/props/UQxAccordion.h"

#include "ui/props/UQxAccordionItem.h"

#include <QVBoxLayout>

TQxAccordion::TQxAccordion(QWidget* parent) : QWidget(parent)
{
    FStack = new QVBoxLayout(this);
    FStack->setContentsMargins(0, 0, 0, 0);
    FStack->setSpacing(0);
}

TQxAccordionItem* TQxAccordion::AddAccordionItem(const QString& id)
{
    auto* item = new TQxAccordionItem(this, id);
    item->SetTitle(id);
    // OnExpandChange is looked up at each event, so it may be set after the sections.
    item->OnExpandChange = [this](TQxAccordionItem* sender, bool isExpand) {
        if (OnExpandChange)
            OnExpandChange(sender, isExpand);
    };
    FStack->addWidget(item);
    FItems.append(item);
    return item;
}

TQxAccordionItem* TQxAccordion::FindItem(const QString& id) const
{
    // Ids are not checked for duplicates when added; the first match wins.
    for (TQxAccordionItem* item : FItems)
        if (item->ID() == id)
            return item;
    return nullptr;
}

void TQxAccordion::ReCalcLayout()
{
    for (TQxAccordionItem* item : std::as_const(FItems))
        item->ReCalcLayout();
}
