#pragma once
// What auto-fill asks for a value: one value for a request, or a list of
// distinct values, one per component to fill. The base gives nothing; the
// text and picture builders give names, dates, e-mail addresses, placeholder
// text and picture files.
#include "model/components/core/UVellComInterface.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAutoFitCategorySet;

class TAutoFitResourceBuilder {
public:
    // A number from 0 to n - 1 (n > 0).
    using TRandom = std::function<int(int n)>;

    // categories: the set to draw from (the store's current one when null);
    // random: uniform by default.
    explicit TAutoFitResourceBuilder(std::shared_ptr<const TAutoFitCategorySet> categories = {},
                                     TRandom random = {});
    virtual ~TAutoFitResourceBuilder() = default;

    virtual QString GetResource(const TAutoFitParams& params);
    virtual QStringList GetResources(const TAutoFitParams& params, int count);

protected:
    int Random(int n) const { return n <= 0 ? 0 : FRandom(n); }
    const TAutoFitCategorySet& Categories() const { return *FCategories; }
    TRandom FRandom;

private:
    std::shared_ptr<const TAutoFitCategorySet> FCategories;
};

// A new builder for the fill type; raises EKarvexError "Unkown fitType" for
// any other value.
std::unique_ptr<TAutoFitResourceBuilder> CreateAutoFitResourceBuilder(
    TAutoFitType fitType, std::shared_ptr<const TAutoFitCategorySet> categories = {},
    TAutoFitResourceBuilder::TRandom random = {});
