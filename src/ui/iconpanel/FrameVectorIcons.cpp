/*
 * Shows the vector icons in three lists, one visible at a time, chosen by the current tag.
 * BuildLibrary compares that tag with the one shown last to decide whether a list needs filling;
 * the items hold just a tooltip and an asset pointer, and the delegate renders a glyph when it is
 * first painted. SetLibrary must come first, as without a tag group BuildLibrary shows no list.
 * Search picks and the Enter key end in the icon event object.
 */
#include "ui/iconpanel/FrameVectorIcons.h"

#include "ui/iconpanel/UIconFontZoomer.h"
#include "ui/iconpanel/UVellIconTagPanel.h"
#include "model/icons/UVellSvgAsset.h"

#include "model/components/core/UVellSvgGlyph.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/TQXListBox.h"
#include "ui/controls/TSearchListView.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints an item's glyph when it comes into view, from a small cache.
class TGlyphDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.icon = QIcon();
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        auto* asset = static_cast<TVellSvgAsset*>(index.data(TQXListBox::ItemDataRole).value<void*>());
        if (!asset)
            return;
        // operator[] inserts a null image for a new asset, so a glyph is rendered once and then
        // reused; a rendering that comes back null is tried again at the next paint. The key is
        // the asset's address, and each list's delegate has its own cache.
        QImage& glyph = FCache[asset];
        if (glyph.isNull())
            glyph = RenderSvgGlyph(asset->SvgBytes(), QSize(24, 24), QColor(0x33, 0x33, 0x33));
        // Half of the 24 pixel glyph less half a pixel, as center() names a pixel and not its
        // middle: in a cell 81 wide starting at 0 it is 40, and the glyph runs from 28.5 to 52.5.
        if (!glyph.isNull())
            painter->drawImage(QPointF(option.rect.center().x() - 11.5, option.rect.center().y() - 11.5), glyph);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(32, 32); }

private:
    mutable QHash<TVellSvgAsset*, QImage> FCache;
};

} // namespace

TFrame_VectorIcons::TFrame_VectorIcons(QWidget* parent, TVellIconEvent* event)
    : TIconPickerBase(parent, event), FLstAll(new TQXListBox(this)), FLstRecent(new TQXListBox(this)),
      FLstTags(new TQXListBox(this))
{
    for (TQXListBox* list : {FLstAll, FLstRecent, FLstTags}) {
        SetupList(list);
        list->setItemDelegate(new TGlyphDelegate(list));
        list->hide();
    }
    FSearch->SetSearchMode(TSearchMode::siBitmap);
    FSearch->SetNavigationBarMode(TNavigationBarMode::nbmUseBar);
    FSearch->SetOnSearchResult([this](const ISearchDataPtr& data) { SearchResult(data); });
    FSearch->SetOnDropItemApplyStyle([](TSearchListViewItem* item, const ISearchDataPtr& data) {
        auto* candidate = dynamic_cast<TIconSearchData*>(data.get());
        auto* asset = candidate ? static_cast<TVellSvgAsset*>(candidate->GetAsset()) : nullptr;
        if (!asset)
            return;
        item->SetBitmap(RenderSvgGlyph(asset->SvgBytes(), QSize(20, 20), Qt::black));
        item->SetText(asset->SearchKey());
    });
    FZoomer = new TIconFontZoomer(nullptr);
}

void TFrame_VectorIcons::SetLibrary(const TSvgLibraryPtr& library)
{
    FLibrary = library;
    SetIconTags(library ? library->GetIconTags() : nullptr);
    QList<TVellBaseIconAsset*> assets;
    if (library)
        for (TVellSvgAsset* asset : library->GetAllAssets())
            assets.append(asset);
    // False makes the candidates show SearchKey as their name instead of DisplaySearchKey.
    FAdapter->BuildAdapter(assets, false);
}

TQXListBox* TFrame_VectorIcons::TargetList() const
{
    if (!FIconTags)
        return FLstAll;
    TIconTagSource* current = FIconTags->GetCurrent();
    if (current == FIconTags->GetAll())
        return FLstAll;
    if (current == FIconTags->GetRecent())
        return FLstRecent;
    return FLstTags;
}

void TFrame_VectorIcons::BuildLibrary()
{
    EnsureTagPanel();
    if (!FIconTags)
        return;
    TIconTagSource* current = FIconTags->GetCurrent();
    TQXListBox* target = TargetList();
    // FFilled counts fills, not icons, so a list filled from an empty tag also counts. Going from
    // one ordinary tag to another keeps FLstTags as the target but changes the current tag, so
    // that list is refilled.
    if (current == FOldCurrentShowTag && FFilled.value(target) > 0)
        return;
    for (TQXListBox* list : {FLstAll, FLstRecent, FLstTags})
        list->setVisible(list == target);
    FOldCurrentShowTag = current;
    // All is filled once and kept.
    if (target == FLstAll && FFilled.value(target) > 0)
        return;
    ++FFilled[target];
    FillList(target, current);
}

QListWidgetItem* TFrame_VectorIcons::MakeItem(TVellBaseIconAsset* asset)
{
    auto* item = new QListWidgetItem;
    item->setToolTip(asset->DisplaySearchKey());
    item->setData(TQXListBox::ItemDataRole, QVariant::fromValue<void*>(asset));
    return item;
}

void TFrame_VectorIcons::ShowInZoomer(TVellBaseIconAsset* asset)
{
    static_cast<TIconFontZoomer*>(FZoomer.data())->SetSourceData(static_cast<TVellSvgAsset*>(asset));
}

void TFrame_VectorIcons::EnterKey(TQXListBox* list, TVellBaseIconAsset* selected)
{
    // Enter is reported as the end of a drag on this list, like a click released on the icon,
    // whereas the bitmap picker sends a search event.
    if (FEvent)
        FEvent->DispatchEndDragEvent(list, selected);
}

void TFrame_VectorIcons::SearchResult(const ISearchDataPtr& data)
{
    auto* candidate = dynamic_cast<TIconSearchData*>(data.get());
    TVellBaseIconAsset* asset = candidate ? candidate->GetAsset() : nullptr;
    if (!asset)
        return;
    // Selects nothing when the shown list lacks the icon; the event is sent regardless.
    SelectAssetInList(TargetList(), asset->ID());
    if (FEvent)
        FEvent->DispatchSearchEvent(asset);
}
