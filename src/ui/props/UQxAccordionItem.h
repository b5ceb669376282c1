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
    void SetTitle(const QString& value);
    bool IsExpand() const { return FIsExpand; }
    // Without the change event.
    void SetIsExpand(bool value);
    QWidget* Content() const { return FContent; }
    void InsertControl(int index, QWidget* control);
    // Rows to show that are made only when the section opens: a closed
    // section that has such rows shows its bar.
    void SetHasWaitingRows(bool value) { FHasWaitingRows = value; }
    bool HasWaitingRows() const { return FHasWaitingRows; }
    // Hides the section when no control of its content is shown and no row
    // waits for it to open.
    void ReCalcLayout();

    // The user toggled the section.
    std::function<void(TQxAccordionItem* item, bool isExpand)> OnExpandChange;

private:
    QString FID;
    bool FIsExpand = true;
    bool FHasWaitingRows = false;
    QToolButton* FBar = nullptr;
    QWidget* FContent = nullptr;
    QVBoxLayout* FContentLayout = nullptr;
};
