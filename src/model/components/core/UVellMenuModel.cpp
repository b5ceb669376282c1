/*
 * Keeps menu items in the order they were added and finds them again by name.
 */
#include "model/components/core/UVellMenuModel.h"

TVellMenuItem& TVellMenuModel::AddItem(const QString& name, const QString& caption, std::function<void()> onExecute)
{
    auto item = std::make_unique<TVellMenuItem>();
    item->Name = name;
    item->Caption = caption;
    item->OnExecute = std::move(onExecute);
    FItems.push_back(std::move(item));
    // The reference survives later additions, since a growing vector moves only the pointers, but
    // it ends with Clear.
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
    // Separators have empty names, so an empty search would otherwise return one.
    if (name.isEmpty())
        return nullptr;
    for (const auto& item : FItems)
        if (item->Name == name)
            return item.get();
    return nullptr;
}
