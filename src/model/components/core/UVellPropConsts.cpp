#include "model/components/core/UVellPropConsts.h"

#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"

#include <cassert>
#include <optional>

namespace {

// A row's caption: a message id, a text shown in every language, or none.
struct TTitleSource {
    std::optional<TVellMessageID> Id;
    const char16_t* Fixed = nullptr;
};

constexpr TTitleSource TitleNone() { return {}; }
constexpr TTitleSource TitleId(TVellMessageID id) { return {id, nullptr}; }
constexpr TTitleSource TitleFixed(const char16_t* text) { return {std::nullopt, text}; }

struct TPropRowDef {
    const char* Name;
    TTitleSource Title;
    TVellMessageID Category;
    const char* Editor;
    float TitleWidth;
    float PropItemSize;
};

// In panel order within each category.
const TPropRowDef PropRows[] = {
#include "model/components/core/UVellPropRows.inc"
};

TPropMapEntries& PropMapRows()
{
    static TPropMapEntries items;
    return items;
}

// The rows exist whether or not a language change was announced yet: a
// window built before that (or a program whose texts were set directly)
// would otherwise find no property at all and show empty editors. The
// announcement later only renews the titles.
TPropMapEntries& Items()
{
    if (PropMapRows().empty())
        TPropMap::Refill();
    return PropMapRows();
}

QString TitleText(const TTitleSource& title)
{
    if (title.Id)
        return MessageText(*title.Id);
    if (title.Fixed)
        return QString::fromUtf16(title.Fixed);
    return {};
}

const TPropMapEntry* FindFirst(const QString& propName, Qt::CaseSensitivity cs)
{
    for (const auto& entry : Items())
        if (entry->Name.compare(propName, cs) == 0)
            return entry.get();
    return nullptr;
}

// Subscribed for the life of the program, like the map itself.
struct TLanguageSubscription {
    Rtl::TMessageManager::TSubscriptionId Id;
    TLanguageSubscription()
    {
        Id = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [](const TLanguageChangedMessage&) { TPropMap::Refill(); });
    }
};
const TLanguageSubscription LanguageSubscription;

} // namespace

const TPropMapEntries& TPropMap::GetItems()
{
    return Items();
}

const TPropMapEntry* TPropMap::GetFirstItem()
{
    assert(!Items().empty());
    return Items().front().get();
}

const TPropMapEntry* TPropMap::GetItem(const QString& propName)
{
    return FindFirst(propName, Qt::CaseInsensitive);
}

QString TPropMap::FindPropControlClassName(const QString& propName)
{
    const TPropMapEntry* entry = FindFirst(propName, Qt::CaseSensitive);
    return entry ? entry->PropControlClassName : QString();
}

void TPropMap::Refill()
{
    TPropMapEntries& items = PropMapRows();
    items.clear();
    int index = 0;
    for (const TPropRowDef& def : PropRows) {
        auto entry = std::make_unique<TPropMapEntry>();
        entry->Index = index++;
        entry->Name = QString::fromLatin1(def.Name);
        entry->Title = TitleText(def.Title);
        entry->CategoryID = MessageText(def.Category);
        entry->CategoryKey = QString::fromLatin1(MessageIdName(def.Category));
        entry->PropControlClassName = QString::fromLatin1(def.Editor);
        entry->TitleWidth = def.TitleWidth;
        entry->PropItemSize = def.PropItemSize;
        assert(!entry->Name.isEmpty());
        items.push_back(std::move(entry));
    }
}
