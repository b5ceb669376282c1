#pragma once
// The interactions tab of the property area: for one component and one of
// its interaction entries, the events with their targets and commands, as
// a read-only tree. Interactions are made by dragging a link point onto a
// component; editing commands and their parameters is not offered here.
#include "components/UVellInteractionIntf.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;

class TFrame_InteractivePanel : public QWidget {
public:
    explicit TFrame_InteractivePanel(QWidget* parent = nullptr);

    // Shows the component's entry record.EntryIndex (null shows nothing);
    // the record's event, target and command are marked as the current ones.
    void Update(TVellComponent* com, const TInteractiveRecord& record, bool isRefresh);
    TVellComponent* CurrentCom() const;
    // Texts in the current language; shows the current component again.
    void ResetTexts();
    QTreeWidget* Tree() const { return FTree; }
    // How many events the tree lists now.
    int EventCount() const;

    // The display name of a target component by its ID; without it the
    // tree shows the ID.
    std::function<QString(const QString& comID)> TargetNameOf;

private:
    void Fill();

    QLabel* FLabTitle = nullptr;
    QLabel* FLabEmpty = nullptr;
    QTreeWidget* FTree = nullptr;
    TVellComponent* FCurrentCom = nullptr;
    std::weak_ptr<const void> FComLife;
    TInteractiveRecord FRecord;
};
