#pragma once
// The picker of the bitmap icons ("Classic"): search box, tag panel, one icon
// list refilled for the current tag, and the bitmap zoomer.
#include "ui/iconpanel/UIconPickerBase.h"

class TIconZoomer;

class TFrame_ClassicIcons : public TIconPickerBase {
public:
    TFrame_ClassicIcons(QWidget* parent, TVellIconEvent* event);

    void SetLibrary(const TPngLibraryPtr& library);
    void BuildLibrary() override;
    TQXListBox* List() const { return FList; }
    // What a chosen search result does.
    void SearchResult(const ISearchDataPtr& data);

protected:
    QListWidgetItem* MakeItem(TVellBaseIconAsset* asset) override;
    void ShowInZoomer(TVellBaseIconAsset* asset) override;
    void EnterKey(TQXListBox* list, TVellBaseIconAsset* selected) override;

private:
    TPngLibraryPtr FLibrary;
    TQXListBox* FList;
};
