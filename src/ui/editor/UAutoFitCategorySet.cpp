/*
 * Turns configuration text into a set of categories keyed by fill type name, and answers lookups
 * from it. Load reads the file and passes its bytes to Parse, which runs DoParse on a fresh set
 * and hands it out as const only when everything succeeded. Failures end in an empty set, so
 * callers get no null pointer and no exception from bad content.
 */
#include "ui/editor/UAutoFitCategorySet.h"

#include "base/core/Error.h"
#include "base/web/TJsonReply.h"

#include <QFile>

std::shared_ptr<const TAutoFitCategorySet> TAutoFitCategorySet::Parse(const QByteArray& json)
{
    auto set = std::make_shared<TAutoFitCategorySet>();
    try {
        set->DoParse(json);
    } catch (...) {
        // A damaged configuration offers nothing rather than half of it.
        return std::make_shared<TAutoFitCategorySet>();
    }
    return set;
}

std::shared_ptr<const TAutoFitCategorySet> TAutoFitCategorySet::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::make_shared<TAutoFitCategorySet>();
    return Parse(file.readAll());
}

void TAutoFitCategorySet::DoParse(const QByteArray& json)
{
    const TJsonReply root = TJsonReply::Parse(json);
    if (!root.IsObject())
        throw EKarvexError(QStringLiteral("No configuration object"));
    // A configuration without a version keeps 0, the same as an empty set.
    if (root.Has(QStringLiteral("version")))
        FVersion = int(root.I(QStringLiteral("version")));
    const TJsonReply categories = root.Member(QStringLiteral("categorys"));
    for (TAutoFitType type : {TAutoFitType::ftText, TAutoFitType::ftImage}) {
        const QString name = EnumToText(type);
        // A fill type absent from the configuration is skipped without an error, and its lookup
        // later returns null.
        if (!categories.IsObject() || !categories.Has(name))
            continue;
        std::unique_ptr<TResourceCategory> category;
        if (type == TAutoFitType::ftText)
            category = std::make_unique<TStringResourceCategory>();
        else
            category = std::make_unique<TImageResourceCategory>();
        // Parsed before it is stored; an error thrown here leaves DoParse and makes Parse drop the
        // whole set.
        category->ParseJSON(categories.Member(name));
        FCfg[name] = std::move(category);
    }
}

const TResourceCategory* TAutoFitCategorySet::GetResourceCfg(TAutoFitType fitType) const
{
    const auto found = FCfg.find(EnumToText(fitType));
    return found == FCfg.end() ? nullptr : found->second.get();
}

const TStringResourceCategory* TAutoFitCategorySet::TextCategory() const
{
    // The cast relies on DoParse, which stores a string category under this key; change the two
    // together. A null result passes through unchanged.
    return static_cast<const TStringResourceCategory*>(GetResourceCfg(TAutoFitType::ftText));
}

const TImageResourceCategory* TAutoFitCategorySet::ImageCategory() const
{
    return static_cast<const TImageResourceCategory*>(GetResourceCfg(TAutoFitType::ftImage));
}
