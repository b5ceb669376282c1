/*
 * Supplies components with their links, entries and command lists through a factory, and registers
 * that factory together with the run time and two command builders. The registered objects are
 * function-local statics, so the pointers handed out stay valid after the call and a repeated call
 * passes the same ones.
 */
#include "model/interactions/UVellInteractionsRegistry.h"

#include "model/components/core/UVellComponent.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "model/interactions/UVellLinksData.h"
#include "model/interactions/UVellPopupCommandBuilder.h"
#include "model/interactions/UVellSwitchCommandBuilder.h"

namespace {

TVellInteractionsFactory& Factory()
{
    static TVellInteractionsFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<IVellComLinks> TVellInteractionsFactory::CreateLinks(TVellComponent& com, const QRectF& defaultArea)
{
    auto links = std::make_unique<TVellLinks>();
    // The links belong to the component, so it outlives the handler.
    links->OnLinkChange = [&com](TVellLink*) { com.Repaint(); };
    // A new set of links starts with one link over the default area, added once the repaint
    // handler is in place.
    links->AddNewLink(QString(), defaultArea);
    return links;
}

std::unique_ptr<IVellInteractiveEntries> TVellInteractionsFactory::CreateEntries(TVellComponent& com,
                                                                                 const QRectF& defaultArea)
{
    // The entries get a pointer to their component and, like the links, start with one item over
    // the default area.
    auto entries = std::make_unique<TInteractiveEntries>(&com);
    entries->AddNewEntry(defaultArea);
    return entries;
}

std::unique_ptr<IVellInteractiveCommandList> TVellInteractionsFactory::CreateCommandList(TVellComponent&)
{
    return std::make_unique<TInteractiveCommandList>();
}

void RegisterInteractions()
{
    SetInteractionsFactory(&Factory());
    InstallInteractiveRunTime();
    static TVellPopupCommandBuilder popupCommands;
    SetPopupCommandBuilder(&popupCommands);
    static TVellSwitchCommandBuilder switchCommands;
    SetSwitchCommandBuilder(&switchCommands);
}
