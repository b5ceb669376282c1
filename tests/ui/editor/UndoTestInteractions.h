/*
 * Turns a short text into an interaction data tree and back, so that tests can set up and compare
 * entries as strings. The usual path is SetEntry, which parses the text and stores the tree on a
 * component, then EntryText, which reads it back. The component must have been made while a
 * TInteractionsScope was alive, or it has no entries of the expected kind.
 */
#pragma once
// The interactions subsystem's data for undo tests, written as short text:
// "click>B:SetText,SetColor;C:Show|hover>D:" holds two events, each with its
// one behaviour, whose targets carry the named commands.
#include "model/components/core/UVellComponent.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "common/InteractionsRegistration.h"

#include <QStringList>

#include <memory>

namespace UndoTest {

// Components made while it lives keep real links and interaction entries.
struct TInteractionsScope {
    TInteractionsScope() { RegisterInteractions(); }
    ~TInteractionsScope() { UnregisterInteractions(); }
};

inline std::unique_ptr<TInteractiveData> ParseData(const QString& text)
{
    // Empty parts are skipped at each level: an empty text gives data without events, and "empty>"
    // gives an event without targets.
    auto data = std::make_unique<TInteractiveData>();
    for (const QString& eventText : text.split('|', Qt::SkipEmptyParts)) {
        auto event = std::make_unique<TInteractiveEvent>();
        event->EventType = eventText.section('>', 0, 0);
        event->IsChecked = true;
        // A new event already has its first behaviour, so none is added here.
        TInteractiveBehaviour* behaviour = event->BehaviourItems.At(0);
        for (const QString& targetText : eventText.section('>', 1).split(';', Qt::SkipEmptyParts)) {
            auto target = std::make_unique<TInteractiveTarget>();
            target->TargetID = targetText.section(':', 0, 0);
            // A plain back pointer. It stays valid when the event is moved into the data, since
            // only the owning pointer moves.
            target->Master = behaviour;
            for (const QString& name : targetText.section(':', 1).split(',', Qt::SkipEmptyParts)) {
                auto command = std::make_unique<TInteractiveCommand>();
                command->CmdName = name;
                target->CommandItems.Add(std::move(command));
            }
            behaviour->TargetItems.Add(std::move(target));
        }
        data->EventItems.Add(std::move(event));
    }
    return data;
}

// The reverse of ParseData for events with one behaviour. Targets of several behaviours are joined
// into one list, so their boundaries do not show.
inline QString DataText(const TInteractiveData& data)
{
    QStringList events;
    for (const auto& event : data.EventItems.Items) {
        QStringList targets;
        for (const auto& behaviour : event->BehaviourItems.Items)
            for (const auto& target : behaviour->TargetItems.Items) {
                QStringList commands;
                for (const auto& command : target->CommandItems.Items)
                    commands << command->CmdName;
                targets << target->TargetID + ":" + commands.join(',');
            }
        events << event->EventType + ">" + targets.join(';');
    }
    return events.join('|');
}

inline TInteractiveEntries& EntriesOf(TVellComponent& com)
{
    // Throws std::bad_cast if the component's entries are of another class.
    return dynamic_cast<TInteractiveEntries&>(*com.InteractiveEntries());
}

inline QString EntryText(TVellComponent& com, int index)
{
    return DataText(*EntriesOf(com).Entry(index)->Data);
}

// Gives the entry of that index (added as needed, all over the component)
// its title and data.
inline void SetEntry(TVellComponent& com, int index, const QString& title, const QString& text)
{
    TInteractiveEntries& entries = EntriesOf(com);
    // Index 1 on a component without entries adds two, so lower entries may come into being
    // untitled.
    while (entries.Count() <= index)
        entries.AddNewEntry(com.LocalRect());
    entries.SetAreaRect(index, com.LocalRect());
    entries.Entry(index)->Title = title;
    // The replaced data is returned and dropped here, which destroys it.
    entries.ReplaceEntryData(index, ParseData(text));
}

} // namespace UndoTest
