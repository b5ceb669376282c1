#pragma once
// One section of an accordion: a title bar that expands and collapses the
// content below it. A section whose content shows nothing takes no room.
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

class TQxAccordionItem : public QWidget {
public:
    TQxAccordionItem(QWidget* parent, const QString& id);

    // The key the section was added with; its title may change, the key not.
    const QString& ID() const { return FID; }
    QString Title() const;
    void SetTitle(const QString& value);
    bool IsExpand() const { return FIsExpand; }
    // Without the change event.
    void SetIsExpand(bool value);
    QWidget* Content() const { return FContent; }
    void AddControl(QWidget* control);
    // Hides the section when no control of its content is shown.
    void ReCalcLayout();

    // The user toggled the section.
    std::function<void(TQxAccordionItem* item, bool isExpand)> OnExpandChange;

private:
    QString FID;
    bool FIsExpand = true;
    QToolButton* FBar = nullptr;
    QWidget* FContent = nullptr;
    QVBoxLayout* FContentLayout = nullptr;
};
