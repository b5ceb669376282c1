#include "model/components/core/UVellMenuModel.h"

QString TVellMenuItem::Text() const
{
    return TextID ? MessageText(*TextID) : Caption;
}

TVellMenuItem& TVellMenuModel::AddItem(const QString& name, TVellMessageID textID, std::function<void()> onExecute)
{
    TVellMenuItem& item = AddItem(name, QString(), std::move(onExecute));
    item.TextID = textID;
    return item;
}

TVellMenuItem& TVellMenuModel::AddItem(const QString& name, const QString& caption, std::function<void()> onExecute)
{
    auto item = std::make_unique<TVellMenuItem>();
    item->Name = name;
    item->Caption = caption;
    item->OnExecute = std::move(onExecute);
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TVellMenuItem& TVellMenuModel::AddSeparator()
{
    auto item = std::make_unique<TVellMenuItem>();
    item->IsSeparator = true;
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TVellMenuItem* TVellMenuModel::FindItem(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const auto& item : FItems)
        if (item->Name == name)
            return item.get();
    return nullptr;
}

void TVellMenuModel::Popup()
{
    if (OnPopup)
        OnPopup(*this);
}

std::vector<const TVellMenuItem*> TVellMenuModel::ShownItems() const
{
    std::vector<const TVellMenuItem*> shown;
    for (const auto& item : FItems) {
        if (!item->Visible)
            continue;
        if (item->IsSeparator && (shown.empty() || shown.back()->IsSeparator))
            continue;
        shown.push_back(item.get());
    }
    if (!shown.empty() && shown.back()->IsSeparator)
        shown.pop_back();
    return shown;
}

bool TVellMenuModel::Execute(const QString& name)
{
    TVellMenuItem* item = FindItem(name);
    if (!item || item->IsSeparator || !item->Visible || !item->Enabled || !item->OnExecute)
        return false;
    // As a checkable menu entry does, the click toggles it first.
    if (item->Checkable)
        item->Checked = !item->Checked;
    // The action may rebuild the menu: run a copy.
    const std::function<void()> action = item->OnExecute;
    action();
    return true;
}
