#pragma once
// A context menu as plain data: the items, their states and what they do.
// The component model keeps no widgets, so groups and the page worker hand
// these around and the canvas turns one into a real menu when it shows it.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct TVellMenuItem {
    // Finds the item; empty for separators.
    QString Name;
    QString Caption;
    QString ShortCut;
    bool IsSeparator = false;
    bool Visible = true;
    bool Enabled = true;
    bool Checkable = false;
    bool Checked = false;
    std::function<void()> OnExecute;
};

class TVellMenuModel {
public:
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

private:
    std::vector<std::unique_ptr<TVellMenuItem>> FItems;
};

using TVellMenuModelPtr = std::shared_ptr<TVellMenuModel>;
