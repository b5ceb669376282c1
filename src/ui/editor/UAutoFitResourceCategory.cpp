/*
 * Turns the JSON resource configuration into a tree of categories, children and entries, which the
 * lookups then search in order. Parsing runs top down: a category reads its title, then creates
 * its children and lets them parse their own part. A missing title of a category or child raises
 * and ends the whole parse, while absent items just leave a level empty. Parsing appends to the
 * lists without clearing them, so an object should be parsed once.
 */
#include "ui/editor/UAutoFitResourceCategory.h"

#include "base/core/Error.h"
#include "base/web/TJsonReply.h"

namespace {

// Children are stored in this order, whatever order the JSON has.
const TAutoFitTextDataType AutoFitTextKindOrder[] = {TAutoFitTextDataType::dtPeopleName, TAutoFitTextDataType::dtDates,
                                                     TAutoFitTextDataType::dtEmail, TAutoFitTextDataType::dtText};

// Under the people-name kind an entry's key names a kind of names; anything
// unknown counts as male names.
QVariant AutoFitEntryKey(TAutoFitTextDataType kind, const QString& name)
{
    if (kind != TAutoFitTextDataType::dtPeopleName)
        return name;
    TAutoFitPeopleNameType people = TAutoFitPeopleNameType::ptMale;
    // The second assignment makes the fallback certain, whatever the failed conversion left in the
    // variable.
    if (!EnumFromText(name, people))
        people = TAutoFitPeopleNameType::ptMale;
    // Stored as a number, so people names are looked up by enum value, whereas the other kinds are
    // looked up by the JSON name itself.
    return int(people);
}

} // namespace

QString TResourceCategory::ParseTitle(const TJsonReply& json)
{
    const TJsonReply title = json.Member(QStringLiteral("title"));
    if (!title.IsObject())
        throw EKarvexError(QStringLiteral("Missing title"));
    return title.S(QStringLiteral("en"));
}

void TResourceChildCategory::ParseJSON(const TJsonReply& json)
{
    FTitle = TResourceCategory::ParseTitle(json);
}

void TStringResourceChildCategory::ParseJSON(const TJsonReply& json)
{
    TResourceChildCategory::ParseJSON(json);
    const TJsonReply items = json.Member(QStringLiteral("items"));
    if (!items.IsObject())
        return;
    for (const QString& name : items.Names()) {
        const TJsonReply entry = items.Member(name);
        QString title;
        QString info;
        // An entry is either a plain string, which is the data itself, or an object with an
        // optional title. Other JSON types are skipped without an error.
        if (entry.IsString()) {
            info = entry.AsString();
        } else if (entry.IsObject()) {
            if (entry.Member(QStringLiteral("title")).IsObject())
                title = entry.Member(QStringLiteral("title")).S(QStringLiteral("en"));
            // The "en" text may sit in a nested "items" object or directly in the entry; the
            // nested form wins when both exist.
            const TJsonReply texts = entry.Has(QStringLiteral("items")) ? entry.Member(QStringLiteral("items")) : entry;
            info = texts.S(QStringLiteral("en"));
        } else {
            continue;
        }
        FItems.push_back(std::make_unique<TStringResourceAdditionlInfo>(title, info,
                                                                        AutoFitEntryKey(FStringDateType, name)));
    }
}

const TStringResourceAdditionlInfo* TStringResourceChildCategory::GetItem(const QVariant& key) const
{
    // Keys are compared as text, so the number 1 and the string "1" match. Several unknown
    // people-name keys all become male, and then the entry added first is the one found.
    for (const auto& item : FItems)
        if (item->AdditionlInfo().toString() == key.toString())
            return item.get();
    return nullptr;
}

void TResourceCategory::ParseJSON(const TJsonReply& json)
{
    FTitle = ParseTitle(json);
}

void TStringResourceCategory::ParseJSON(const TJsonReply& json)
{
    TResourceCategory::ParseJSON(json);
    const TJsonReply items = json.Member(QStringLiteral("items"));
    for (TAutoFitTextDataType kind : AutoFitTextKindOrder) {
        const QString name = EnumToText(kind);
        if (!items.IsObject() || !items.Has(name))
            continue;
        auto child = std::make_unique<TStringResourceChildCategory>(kind);
        // The child is added after it has parsed, so an exception here leaves no half-read child
        // in the list.
        child->ParseJSON(items.Member(name));
        FItems.push_back(std::move(child));
    }
}

const TStringResourceChildCategory* TStringResourceCategory::GetItem(TAutoFitTextDataType kind) const
{
    for (const auto& item : FItems) {
        // The cast is valid because ParseJSON above puts nothing but TStringResourceChildCategory
        // objects into FItems.
        const auto* child = static_cast<const TStringResourceChildCategory*>(item.get());
        if (child->StringDateType() == kind)
            return child;
    }
    return nullptr;
}

void TImageResourceCategory::ParseJSON(const TJsonReply& json)
{
    TResourceCategory::ParseJSON(json);
    const TJsonReply items = json.Member(QStringLiteral("items"));
    if (!items.IsObject())
        return;
    for (const QString& name : items.Names()) {
        // The member name becomes the picture folder's name; the title is read from the member's
        // value.
        auto child = std::make_unique<TImageResourceChildCategory>(name);
        child->ParseJSON(items.Member(name));
        FItems.push_back(std::move(child));
    }
}
