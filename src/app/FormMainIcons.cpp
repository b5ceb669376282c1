// The icon library and the canvas: a double-clicked icon brings up the icon
// panel, and an icon clicked in the panel goes to the selected components.
#include "app/FormMain.h"
#include "ui/editor/UCanvasClipboard.h"

#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/icons/UIconAssetAdapters.h"
#include "model/icons/UIconManager.h"
#include "model/icons/UVellIconAsset.h"
#include "model/icons/UVellSvgAsset.h"

#include <QWidget>

void TFrm_Main::ConnectIconLibrary()
{
    if (FPageWorker)
        FPageWorker->OnLibraryChange = [this](TVellPageWorker*, TLibType libType) { ShowLibrary(libType); };
    GetIconManager()->Event().OnIconClickEvent = [this](TVellBaseIconAsset* asset) { ApplyLibraryIcon(asset); };
    GetIconManager()->Event().OnSearchEvent = [this](TVellBaseIconAsset* asset) { InsertLibraryIcon(asset); };
    // A press on an icon list marks it; the release on the same icon (or Enter
    // in the list) gives that icon to the selection.
    GetIconManager()->Event().OnStartDragEvent = [](QObject* list, TVellBaseIconAsset*) {
        if (list)
            list->setProperty("IsPressed", true);
    };
    GetIconManager()->Event().OnEndDragEvent = [this](QObject* list, TVellBaseIconAsset* asset) {
        if (list)
            list->setProperty("IsPressed", false);
        if (asset)
            ApplyLibraryIcon(asset);
    };
}

// The library asked for takes the library area, with its bar's button.
void TFrm_Main::ShowLibrary(TLibType libType)
{
    if (libType != TLibType::LtIcon || !Pnl_Icons)
        return;
    SwitchLibPanel(libType);
}

void TFrm_Main::ApplyLibraryIcon(TVellBaseIconAsset* asset)
{
    if (!FPageWorker || !asset || !FPageWorker->ActiveGroup())
        return;
    const QList<TVellComponent*> selection = FPageWorker->ActiveGroup()->SelItems();
    if (auto* bitmap = dynamic_cast<TVellIconAsset*>(asset)) {
        const TIconAssetAdapter adapter(*bitmap);
        FPageWorker->Clipboard().SetComsIconAsset(&adapter, nullptr, selection, {});
    } else if (auto* glyph = dynamic_cast<TVellSvgAsset*>(asset)) {
        const TSvgAssetAdapter adapter(*glyph);
        FPageWorker->Clipboard().SetComsIconAsset(nullptr, &adapter, selection, {});
    }
}
