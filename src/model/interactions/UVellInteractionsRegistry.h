#pragma once
// Makes components carry real page links, interaction entries and supported
// commands. The program registers it at start-up, before the first page is
// loaded; tests register it in their set-up.
#include "model/components/core/UVellInteractionIntf.h"

class TVellInteractionsFactory : public IVellInteractionsFactory {
public:
    std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent& com, const QRectF& defaultArea) override;
    std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent& com, const QRectF& defaultArea) override;
    std::unique_ptr<IVellInteractiveCommandList> CreateCommandList(TVellComponent& com) override;
};

// Registers the one process-wide factory; calling it again changes nothing.
void RegisterInteractions();
