#pragma once
// The picker of the vector icons ("Vector"): search box, tag panel, three
// icon lists (All, filled once and kept; Recent; every other tag) and the
// glyph zoomer. Glyphs are drawn from their SVG drawings as they come into
// view, so a list of thousands of icons opens at once.
#include "ui/iconpanel/UIconPickerBase.h"

class TFrame_VectorIcons : public TIconPickerBase {
public:
    TFrame_VectorIcons(QWidget* parent, TVellIconEvent* event);

    void SetLibrary(const TSvgLibraryPtr& library);
    void BuildLibrary() override;
    TQXListBox* AllList() const { return FLstAll; }
    TQXListBox* RecentList() const { return FLstRecent; }
    TQXListBox* TagList() const { return FLstTags; }
    // The list shown now.
    TQXListBox* TargetList() const;
    void SearchResult(const ISearchDataPtr& data);

protected:
    QListWidgetItem* MakeItem(TVellBaseIconAsset* asset) override;
    void ShowInZoomer(TVellBaseIconAsset* asset) override;
    void EnterKey(TQXListBox* list, TVellBaseIconAsset* selected) override;

private:
    TSvgLibraryPtr FLibrary;
    TQXListBox* FLstAll;
    TQXListBox* FLstRecent;
    TQXListBox* FLstTags;
    TIconTagSource* FOldCurrentShowTag = nullptr;
    QHash<TQXListBox*, int> FFilled;
};
