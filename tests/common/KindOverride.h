#pragma once
// While it lives, components of a kind are made as a test class (the
// component base alone, as a build without that kind would make it, say);
// the kind's own maker comes back after.
#include "model/components/core/UVellComFactory.h"

#include <QString>

#include <memory>

template <class T>
class TKindOverride {
public:
    explicit TKindOverride(const QString& kind) : FKind(kind), FOriginal(TVellFactory::FindKind(kind)->Create)
    {
        TVellFactory::RegisterKindClass(kind, [](IVellGroup* g, const QString& id, IPageWorkerLayer* l, int z) {
            return std::unique_ptr<TVellComponent>(TVellComponent::Construct<T>(g, id, l, z).release());
        });
    }
    ~TKindOverride() { TVellFactory::RegisterKindClass(FKind, FOriginal); }
    TKindOverride(const TKindOverride&) = delete;
    TKindOverride& operator=(const TKindOverride&) = delete;

private:
    QString FKind;
    TVellComCreator FOriginal;
};
