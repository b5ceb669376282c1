/*
 * Keeps the registered factory in one global without locking; the last pointer set wins.
 */
#include "model/components/core/UVellInteractionIntf.h"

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
