#pragma once
// A vertical stack of sections with title bars that expand and collapse.
#include <QList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class TQxAccordionItem;

class TQxAccordion : public QWidget {
public:
    explicit TQxAccordion(QWidget* parent);

    // The section keyed by id, appended at the end; its title is the id
    // until the caller gives it another.
    TQxAccordionItem* AddAccordionItem(const QString& id);
    const QList<TQxAccordionItem*>& Items() const { return FItems; }
    TQxAccordionItem* FindItem(const QString& id) const;
    // Hides the sections that show nothing and shows the others.
    void ReCalcLayout();

    // The user expanded or collapsed a section.
    std::function<void(TQxAccordionItem* item, bool isExpand)> OnExpandChange;

protected:
    // The stack the sections, or the rows of a panel without sections, go in.
    QBoxLayout* Stack() const { return FStack; }

private:
    QBoxLayout* FStack = nullptr;
    QList<TQxAccordionItem*> FItems;
};
