/*
 * Supplies the common base of the value builders and the factory that picks one by fill type. A
 * builder keeps hold of one category set and one random source from construction on, and the
 * derived builders draw from both.
 */
#include "ui/editor/UAutoFitResourceBuilder.h"

#include "base/core/Error.h"
#include "ui/editor/UAutoFitCategorys.h"
#include "ui/editor/UAutoFitImageResourceBuilder.h"
#include "ui/editor/UAutoFitStringResourceBuilder.h"

#include <QRandomGenerator>

TAutoFitResourceBuilder::TAutoFitResourceBuilder(std::shared_ptr<const TAutoFitCategorySet> categories,
                                                 TRandom random)
    : FRandom(std::move(random)), FCategories(std::move(categories))
{
    // The snapshot is taken once, so the builder keeps using this set for its whole life, even if
    // the store loads another meanwhile.
    if (!FCategories)
        FCategories = TAutoFitCategorys::I().Snapshot();
    // bounded() needs a positive n; Random() answers 0 itself for n <= 0 and does not call this.
    if (!FRandom)
        FRandom = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
}

QString TAutoFitResourceBuilder::GetResource(const TAutoFitParams& params)
{
    Q_UNUSED(params);
    return {};
}

QStringList TAutoFitResourceBuilder::GetResources(const TAutoFitParams& params, int count)
{
    Q_UNUSED(params);
    Q_UNUSED(count);
    return {};
}

std::unique_ptr<TAutoFitResourceBuilder> CreateAutoFitResourceBuilder(
    TAutoFitType fitType, std::shared_ptr<const TAutoFitCategorySet> categories,
    TAutoFitResourceBuilder::TRandom random)
{
    switch (fitType) {
    case TAutoFitType::ftText:
        return std::make_unique<TAutoFitStringResourceBuilder>(std::move(categories), std::move(random));
    case TAutoFitType::ftImage:
        return std::make_unique<TAutoFitImageResourceBuilder>(std::move(categories), std::move(random));
    }
    // Reached when the value is neither enumerator, for example an integer cast to the type.
    throw EKarvexError(QStringLiteral("Unkown fitType"));
}
