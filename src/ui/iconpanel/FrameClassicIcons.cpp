/*
 * Shows the bitmap icons in one list and reports the chosen one through the icon event object.
 * SetLibrary must run before BuildLibrary, because it supplies the tag group the list is filled
 * from and the candidates the search box offers. The list items carry plain asset pointers, which
 * the mouse and key handling of the base class reads back and hands to the overrides here.
 */
#include "ui/iconpanel/FrameClassicIcons.h"

#include "ui/iconpanel/UIconZoomer.h"
#include "ui/iconpanel/UVellIconTagPanel.h"

#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/TQXListBox.h"

#include <QPixmap>

TFrame_ClassicIcons::TFrame_ClassicIcons(QWidget* parent, TVellIconEvent* event)
    : TIconPickerBase(parent, event), FList(new TQXListBox(this))
{
    SetupList(FList);
    FSearch->SetSearchMode(TSearchMode::siBitmap);
    FSearch->SetNavigationBarMode(TNavigationBarMode::nbmNoneBar);
    FSearch->SetOnSearchResult([this](const ISearchDataPtr& data) { SearchResult(data); });
    // Has no parent yet: the base class puts it under the top-level window before showing it, and
    // deletes it in its destructor.
    FZoomer = new TIconZoomer(nullptr);
}

void TFrame_ClassicIcons::SetLibrary(const TPngLibraryPtr& library)
{
    FLibrary = library;
    SetIconTags(library ? library->GetIconTags() : nullptr);
    QList<TVellBaseIconAsset*> assets;
    if (library)
        for (TVellIconAsset* asset : library->GetAllAssets())
            assets.append(asset);
    FAdapter->BuildAdapter(assets, true);
}

void TFrame_ClassicIcons::BuildLibrary()
{
    EnsureTagPanel();
    // Refilled on every call: the bitmap list is small.
    FillList(FList, FIconTags ? FIconTags->GetCurrent() : nullptr);
}

QListWidgetItem* TFrame_ClassicIcons::MakeItem(TVellBaseIconAsset* asset)
{
    auto* item = new QListWidgetItem;
    const QImage bitmap = static_cast<TVellIconAsset*>(asset)->Bitmap();
    if (!bitmap.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(bitmap)));
    item->setToolTip(asset->DisplaySearchKey());
    item->setData(TQXListBox::ItemDataRole, QVariant::fromValue<void*>(asset));
    return item;
}

void TFrame_ClassicIcons::ShowInZoomer(TVellBaseIconAsset* asset)
{
    auto* icon = static_cast<TVellIconAsset*>(asset);
    static_cast<TIconZoomer*>(FZoomer.data())->SetSourceData(icon->Bitmap(), icon->DisplaySearchKey());
}

void TFrame_ClassicIcons::EnterKey(TQXListBox*, TVellBaseIconAsset* selected)
{
    if (FEvent)
        FEvent->DispatchSearchEvent(selected);
}

void TFrame_ClassicIcons::SearchResult(const ISearchDataPtr& data)
{
    if (!data || !FLibrary)
        return;
    // The key is the asset's ID, so the icon is found even when the current tag does not list it;
    // only the selection below then changes nothing.
    TVellIconAsset* asset = FLibrary->FindAsset(data->GetKey());
    if (!asset)
        return;
    if (FEvent)
        FEvent->DispatchSearchEvent(asset);
    SelectAssetInList(FList, asset->ID());
}
