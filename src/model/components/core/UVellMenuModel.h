#pragma once
// A context menu as plain data: the items, their states and what they do.
// The component model keeps no widgets, so groups and the page worker hand
// these around and the canvas turns one into a real menu when it shows it.
// Item texts come from the language resource by message id and are looked up
// when the menu is shown, so a language change needs no rebuild.
#include "base/texts/UMessageID.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TVellMenuItem {
    // Finds the item; empty for separators.
    QString Name;
    // The text from the language resource; without an id, Caption is shown.
    std::optional<TVellMessageID> TextID;
    QString Caption;
    QString ShortCut;
    bool IsSeparator = false;
    bool Visible = true;
    bool Enabled = true;
    bool Checkable = false;
    bool Checked = false;
    std::function<void()> OnExecute;

    // The text to show in the current language.
    QString Text() const;
};

class TVellMenuModel {
public:
    TVellMenuItem& AddItem(const QString& name, TVellMessageID textID, std::function<void()> onExecute);
    TVellMenuItem& AddItem(const QString& name, const QString& caption, std::function<void()> onExecute);
    TVellMenuItem& AddSeparator();
    void Clear() { FItems.clear(); }

    int Count() const { return int(FItems.size()); }
    TVellMenuItem& Item(int index) { return *FItems.at(size_t(index)); }
    const TVellMenuItem& Item(int index) const { return *FItems.at(size_t(index)); }
    // Null for an unknown name.
    TVellMenuItem* FindItem(const QString& name) const;

    // Runs before the menu is shown so that its owner can set the items'
    // states for the place it opens at.
    std::function<void(TVellMenuModel& menu)> OnPopup;
    void Popup();

    // What the canvas shows, in order: the visible items, without separators
    // at either end or next to each other.
    std::vector<const TVellMenuItem*> ShownItems() const;

    // Runs the item's action, toggling a checkable item first; false (and
    // nothing run) for an unknown, hidden, disabled or action-less item, so a
    // stale menu never acts.
    bool Execute(const QString& name);

private:
    std::vector<std::unique_ptr<TVellMenuItem>> FItems;
};

using TVellMenuModelPtr = std::shared_ptr<TVellMenuModel>;
