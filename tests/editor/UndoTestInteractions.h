/*
 * Keeps interaction data in plain lists that tests can write and read as short text. While a
 * TFakeInteractions lives, it is the interactions factory and hands components a TFakeEntries,
 * whose entries each own one TFakeInteractiveData. Parse and Text convert between the lists and
 * the text form, and the XML export and import go through the same pair. An edit to an entry
 * therefore shows up in the page XML that undo tests compare.
 */
#pragma once
// Interaction data held as plain lists, standing in for the interactions
// subsystem: entries with titles, events with one behaviour each, targets
// with their command names. Written into the component's element so that
// page XML shows it. Text form: "click>B:SetText,SetColor;C:Show|hover>D:".
#include "components/UVellComponent.h"
#include "components/UVellInteractionIntf.h"
#include "editor/UInteractiveDataIntf.h"

#include <QStringList>

#include <vector>

namespace UndoTest {

struct TFakeTarget {
    QString ID;
    QStringList Commands;
};

struct TFakeEvent {
    QString Type;
    QList<TFakeTarget> Targets;
};

class TFakeInteractiveData : public IInteractiveData {
public:
    QList<TFakeEvent> Events;

    // Splits by '|' into events, by ';' into targets and by ',' into commands, dropping empty
    // pieces. "hover>B:Show,Hide|click>C:Move" gives a hover event with target B and two commands,
    // then a click event with target C and one. Text without any event gives data with an empty
    // list, never null.
    static std::unique_ptr<TFakeInteractiveData> Parse(const QString& text)
    {
        auto data = std::make_unique<TFakeInteractiveData>();
        for (const QString& eventText : text.split('|', Qt::SkipEmptyParts)) {
            // Without a '>' the whole piece becomes the type and the event has no targets.
            TFakeEvent event{eventText.section('>', 0, 0), {}};
            for (const QString& target : eventText.section('>', 1).split(';', Qt::SkipEmptyParts))
                event.Targets.append(
                    {target.section(':', 0, 0), target.section(':', 1).split(',', Qt::SkipEmptyParts)});
            data->Events.append(event);
        }
        return data;
    }
    // The reverse of Parse. The '>' and ':' are written even when nothing follows them, so an
    // event parsed from "click" comes out as "click>", which parses to the same data.
    QString Text() const
    {
        QStringList events;
        for (const TFakeEvent& event : Events) {
            QStringList targets;
            for (const TFakeTarget& target : event.Targets)
                targets << target.ID + ":" + target.Commands.join(',');
            events << event.Type + ">" + targets.join(';');
        }
        return events.join('|');
    }

    std::unique_ptr<IInteractiveData> Clone() const override
    {
        // The lists hold values, so the copy is independent: later changes to this object do not
        // reach the clone.
        return std::make_unique<TFakeInteractiveData>(*this);
    }
    QString FirstEventType() const override { return Events.isEmpty() ? QString() : Events.first().Type; }
    bool HasEvent(const QString& type) const override { return Event(type) != nullptr; }
    QString FirstTargetID(const QString& type) const override
    {
        const TFakeEvent* event = Event(type);
        return event && !event->Targets.isEmpty() ? event->Targets.first().ID : QString();
    }
    bool HasTarget(const QString& type, const QString& id) const override { return Target(type, id) != nullptr; }
    QString FirstCommandName(const QString& type, const QString& id) const override
    {
        const TFakeTarget* target = Target(type, id);
        return target && !target->Commands.isEmpty() ? target->Commands.first() : QString();
    }
    bool HasCommand(const QString& type, const QString& id, const QString& name) const override
    {
        const TFakeTarget* target = Target(type, id);
        return target && target->Commands.contains(name);
    }

private:
    // Finds the first event of the type; a later one of the same type is not reached by the
    // queries above. The pointer leads into Events and holds only until that list changes.
    const TFakeEvent* Event(const QString& type) const
    {
        for (const TFakeEvent& event : Events)
            if (event.Type == type)
                return &event;
        return nullptr;
    }
    const TFakeTarget* Target(const QString& type, const QString& id) const
    {
        if (const TFakeEvent* event = Event(type))
            for (const TFakeTarget& target : event->Targets)
                if (target.ID == id)
                    return &target;
        return nullptr;
    }
};

// Serves two interfaces from one list: Count and Title give the same answers as EntryCount and
// EntryTitle. Apart from EntryData, the methods taking an index do not check it, so callers must
// stay within 0 to Count() - 1.
class TFakeEntries : public IVellInteractiveEntries, public IInteractiveEntryList {
public:
    struct TEntry {
        QString Title;
        std::unique_ptr<TFakeInteractiveData> Data;
    };
    std::vector<TEntry> Items;
    // Not part of the exported XML, so moving it does not change the page text, and ImportXml
    // leaves it as it was.
    TInteractivePosition Last;

    void Add(const QString& title, const QString& text) { Items.push_back({title, TFakeInteractiveData::Parse(text)}); }
    QString DataText(int index) const { return Items[size_t(index)].Data->Text(); }

    bool HasAvailableEntry() const override { return !Items.empty(); }
    void ExportXml(pugi::xml_node node, const QString&) const override
    {
        for (const TEntry& entry : Items) {
            pugi::xml_node element = node.append_child("entry");
            element.append_attribute("title").set_value(entry.Title.toUtf8().constData());
            element.append_attribute("data").set_value(entry.Data->Text().toUtf8().constData());
        }
    }
    void ImportXml(pugi::xml_node node, const QString&) override
    {
        // The element replaces the old entries instead of adding to them. A missing attribute
        // reads as empty text, and Parse still makes a data object, so each imported entry has
        // data to export.
        Items.clear();
        for (pugi::xml_node element : node.children("entry"))
            Add(QString::fromUtf8(element.attribute("title").value()),
                QString::fromUtf8(element.attribute("data").value()));
    }
    int Count() const override { return int(Items.size()); }
    QString Title(int index) const override { return Items[size_t(index)].Title; }

    int EntryCount() const override { return int(Items.size()); }
    QString EntryTitle(int index) const override { return Items[size_t(index)].Title; }
    const IInteractiveData* EntryData(int index) const override
    {
        // An index out of range gives null. Otherwise the entry keeps ownership, and the pointer
        // ends with the entry or with a replacement of its data.
        return index >= 0 && index < EntryCount() ? Items[size_t(index)].Data.get() : nullptr;
    }
    // Swaps the data and hands the old object to the caller, who can later put it back the same
    // way. The new data must be a TFakeInteractiveData, as the cast is unchecked, and must not be
    // null, since ExportXml reads through it.
    std::unique_ptr<IInteractiveData> ReplaceEntryData(int index, std::unique_ptr<IInteractiveData> data) override
    {
        std::unique_ptr<IInteractiveData> old = std::move(Items[size_t(index)].Data);
        Items[size_t(index)].Data.reset(static_cast<TFakeInteractiveData*>(data.release()));
        return old;
    }
    TInteractivePosition LastShownPosition() const override { return Last; }
    void SetLastShownPosition(const TInteractivePosition& position) override { Last = position; }
};

// Makes components created while it lives keep fake entries.
class TFakeInteractions : public IVellInteractionsFactory {
public:
    TFakeInteractions() { SetInteractionsFactory(this); }
    // Clears the factory instead of restoring an earlier one, so only one of these should live at
    // a time.
    ~TFakeInteractions() override { SetInteractionsFactory(nullptr); }

    std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent&) override { return nullptr; }
    std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent&) override
    {
        return std::make_unique<TFakeEntries>();
    }
    // Valid only for a component whose entries came from CreateEntries: the pointer is
    // dereferenced and cast without a check.
    static TFakeEntries& Of(TVellComponent& com) { return static_cast<TFakeEntries&>(*com.InteractiveEntries()); }
};

} // namespace UndoTest
