#pragma once
// What the two icon pickers share: the search box, the tag panel of their
// group, the icon lists with their mouse and key handling, and the zoomer.
// The pickers change no page themselves: they report a search pick and the
// start and end of a drag through the icon event object.
#include "model/icons/UIconDisplayIntf.h"
#include "model/icons/UVellIconEvent.h"
#include "ui/iconpanel/UIconZoomer.h"

#include "ui/controls/QxTypes.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class QListWidgetItem;
class QVBoxLayout;

class TQXListBox;
class TQxSearchEdit;
class TVellIconTagPanel;

// One icon as a search candidate.
class TIconSearchData : public ISearchData {
public:
    TIconSearchData(TVellBaseIconAsset* asset, bool bitmapKind) : FAsset(asset), FBitmapKind(bitmapKind) {}
    QString GetMatchContent() const override;
    QString GetDisplayName() const override;
    QString GetKey() const override;
    QImage GetBitmap() const override;
    TVellBaseIconAsset* GetAsset() const { return FAsset; }

private:
    TVellBaseIconAsset* FAsset;
    bool FBitmapKind;
};

class TIconSearchAdapter : public ISearchDataAdapter {
public:
    void BuildAdapter(const QList<TVellBaseIconAsset*>& assets, bool bitmapKind);
    int GetCount() const override { return int(FItems.size()); }
    ISearchDataPtr GetItem(int index) const override;

private:
    std::vector<ISearchDataPtr> FItems;
};

class TIconPickerBase : public QWidget, public IIconDisplay {
public:
    TIconPickerBase(QWidget* parent, TVellIconEvent* event);
    ~TIconPickerBase() override;

    void SetIconTags(IIconTagsPtr tags) { FIconTags = std::move(tags); }
    void SetSearchFocus() override;

    TQxSearchEdit* SearchEdit() const { return FSearch; }
    TVellIconTagPanel* TagPanel() const { return FIconTagPanel; }
    TIconZoomerBase* Zoomer() const { return FZoomer.data(); }
    const IIconTagsPtr& IconTags() const { return FIconTags; }
    // The icon an item of a list carries.
    static TVellBaseIconAsset* ItemAsset(const QListWidgetItem* item);
    // The column count of a list of that width.
    static int ColumnCount(int listWidth) { return listWidth / 80 + 1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetupList(TQXListBox* list);
    void EnsureTagPanel();
    void FillList(TQXListBox* list, TIconTagSource* tag);
    void SelectAssetInList(TQXListBox* list, const QString& id);
    virtual QListWidgetItem* MakeItem(TVellBaseIconAsset* asset) = 0;
    virtual void ShowInZoomer(TVellBaseIconAsset* asset) = 0;
    virtual void EnterKey(TQXListBox* list, TVellBaseIconAsset* selected) = 0;

    TVellIconEvent* FEvent;
    IIconTagsPtr FIconTags;
    QVBoxLayout* FLayout = nullptr;
    TQxSearchEdit* FSearch = nullptr;
    TVellIconTagPanel* FIconTagPanel = nullptr;
    QPointer<TIconZoomerBase> FZoomer;
    std::shared_ptr<TIconSearchAdapter> FAdapter;
    QRect FListBoxMouseDownPosRange;

private:
    void ShowZoomerBeside(TQXListBox* list);
};
