/*
 * Shows one interactive entry of a component as a tree of events, their targets and the targets'
 * commands, with the current ones in bold. Update stores the component, its life token and the
 * record, then Fill rebuilds the tree from them; ResetTexts sets the label texts and ends in the
 * same Fill. Nothing here writes back to the component's data.
 */
#include "panels/props/FrameInteractivePanel.h"

#include "PCommon/Language/UMessageID.h"
#include "components/UVellComponent.h"
#include "components/UVellInteractiveEvents.h"
#include "interactions/UVellInteractiveEntries.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Searches the events the component says it supports and returns the first matching caption. A
// type that is not among them is returned as it is, so its row still has something to show.
QString EventCaptionOf(const TVellComponent& com, const QString& eventType)
{
    TInteractiveEventList events;
    com.FillSupportedEvents(events);
    for (const TEventReco& event : events)
        if (event.EventType == eventType)
            return event.EventCaption;
    return eventType;
}

void MarkCurrent(QTreeWidgetItem* item, bool isCurrent)
{
    QFont font = item->font(0);
    font.setBold(isCurrent);
    item->setFont(0, font);
}

} // namespace

TFrame_InteractivePanel::TFrame_InteractivePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_InteractivePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    FLabTitle = new QLabel(this);
    QFont bold = FLabTitle->font();
    bold.setBold(true);
    FLabTitle->setFont(bold);
    column->addWidget(FLabTitle);
    FTree = new QTreeWidget(this);
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(true);
    // The current rows are marked by bold type from the record, not by the tree's own selection.
    FTree->setSelectionMode(QAbstractItemView::NoSelection);
    column->addWidget(FTree, 1);
    FLabEmpty = new QLabel(this);
    FLabEmpty->setWordWrap(true);
    FLabEmpty->setStyleSheet(QStringLiteral("color: #808080;"));
    column->addWidget(FLabEmpty);
    column->addStretch(0);
    // Must come last: it writes to both labels and runs Fill, which needs the tree.
    ResetTexts();
}

TVellComponent* TFrame_InteractivePanel::CurrentCom() const
{
    // FCurrentCom is a plain pointer that does not notice the component's destruction; the expired
    // token does. Read the component through this method, not the field. A null component has an
    // empty token, which counts as expired too.
    return FComLife.expired() ? nullptr : FCurrentCom;
}

void TFrame_InteractivePanel::Update(TVellComponent* com, const TInteractiveRecord& record, bool isRefresh)
{
    Q_UNUSED(isRefresh);
    FCurrentCom = com;
    FComLife = com ? com->LifeToken() : std::weak_ptr<const void>();
    FRecord = record;
    Fill();
}

void TFrame_InteractivePanel::ResetTexts()
{
    FLabTitle->setText(MessageText(TVellMessageID::msgPropGroupIdInteraction));
    FLabEmpty->setText(MessageText(TVellMessageID::msgInteractivePanelNoInteraction));
    // The rows hold captions and titles copied when they were built, so they are fetched anew
    // along with the labels.
    Fill();
}

int TFrame_InteractivePanel::EventCount() const
{
    return FTree->topLevelItemCount();
}

void TFrame_InteractivePanel::Fill()
{
    FTree->clear();
    TVellComponent* com = CurrentCom();
    // No component, entries of another type or no entry all end in a null entry, which leaves the
    // tree empty and the notice visible.
    auto* entries = com ? dynamic_cast<TInteractiveEntries*>(com->InteractiveEntries()) : nullptr;
    TInteractiveEntry* entry = entries ? entries->Entry(FRecord.EntryIndex) : nullptr;
    if (entry) {
        for (int e = 0; e < entry->Data->EventItems.Count(); ++e) {
            TInteractiveEvent* event = entry->Data->EventItems.At(e);
            auto* eventItem = new QTreeWidgetItem(FTree, {EventCaptionOf(*com, event->EventType)});
            eventItem->setCheckState(0, event->IsChecked ? Qt::Checked : Qt::Unchecked);
            // The record's event, target and command are only compared by address here, never
            // dereferenced.
            MarkCurrent(eventItem, FRecord.Event == event);
            for (int b = 0; b < event->BehaviourItems.Count(); ++b) {
                // Behaviours get no row of their own: an event with two behaviours of two and one
                // targets shows three target rows directly beneath it.
                TInteractiveBehaviour* behaviour = event->BehaviourItems.At(b);
                for (int t = 0; t < behaviour->TargetItems.Count(); ++t) {
                    TInteractiveTarget* target = behaviour->TargetItems.At(t);
                    // Without a name resolver, or when it returns an empty name, the target's ID
                    // is shown instead.
                    const QString name = TargetNameOf ? TargetNameOf(target->TargetID) : QString();
                    auto* targetItem = new QTreeWidgetItem(eventItem, {name.isEmpty() ? target->TargetID : name});
                    MarkCurrent(targetItem, FRecord.Target == target);
                    for (int c = 0; c < target->CommandItems.Count(); ++c) {
                        TInteractiveCommand* command = target->CommandItems.At(c);
                        auto* commandItem = new QTreeWidgetItem(targetItem, {command->GetTitle()});
                        commandItem->setCheckState(0, command->IsChecked ? Qt::Checked : Qt::Unchecked);
                        MarkCurrent(commandItem, FRecord.Command == command);
                    }
                }
            }
        }
        // Expanding works on rows that already exist, so it follows the loops.
        FTree->expandAll();
    }
    // Check marks show the state; they are not switched here.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        (*it)->setFlags((*it)->flags() & ~Qt::ItemIsUserCheckable);
    // The notice also appears for an entry that exists but has no events.
    FLabEmpty->setVisible(FTree->topLevelItemCount() == 0);
}
