#include "components/UVellInteractionIntf.h"

namespace {
IVellInteractionsFactory* GInteractionsFactory = nullptr;
}

void SetInteractionsFactory(IVellInteractionsFactory* factory)
{
    GInteractionsFactory = factory;
}

IVellInteractionsFactory* InteractionsFactory()
{
    return GInteractionsFactory;
}
