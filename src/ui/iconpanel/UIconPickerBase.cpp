/*
 * Gives both pickers their search row, tag panel, list set-up and input handling, while the
 * derived classes supply the items, the zoomer content and the Enter action. A derived class
 * registers its lists with SetupList and creates FZoomer; the tag group and the search candidates
 * come with its library, and EnsureTagPanel then inserts the panel. A tag change sets the group's
 * current tag and calls the virtual BuildLibrary. eventFilter turns presses, releases and double
 * clicks on a list into icon events, and mouse movement into zoomer updates.
 */
#include "ui/iconpanel/UIconPickerBase.h"

#include "ui/iconpanel/UIconZoomer.h"
#include "ui/iconpanel/UVellIconTagPanel.h"
#include "model/icons/UVellIconAsset.h"

#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/TQXListBox.h"
#include "base/texts/UMessageID.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

QString TIconSearchData::GetMatchContent() const
{
    return FAsset->SearchKey();
}

QString TIconSearchData::GetDisplayName() const
{
    return FBitmapKind ? FAsset->DisplaySearchKey() : FAsset->SearchKey();
}

QString TIconSearchData::GetKey() const
{
    return FAsset->ID();
}

QImage TIconSearchData::GetBitmap() const
{
    if (auto* icon = dynamic_cast<TVellIconAsset*>(FAsset))
        return icon->Bitmap();
    return {};
}

void TIconSearchAdapter::BuildAdapter(const QList<TVellBaseIconAsset*>& assets, bool bitmapKind)
{
    FItems.clear();
    FItems.reserve(size_t(assets.size()));
    for (TVellBaseIconAsset* asset : assets)
        FItems.push_back(std::make_shared<TIconSearchData>(asset, bitmapKind));
}

ISearchDataPtr TIconSearchAdapter::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? FItems[size_t(index)] : nullptr;
}

TIconPickerBase::TIconPickerBase(QWidget* parent, TVellIconEvent* event)
    : QWidget(parent), FEvent(event), FAdapter(std::make_shared<TIconSearchAdapter>())
{
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FSearch = new TQxSearchEdit(this);
    FSearch->setFixedHeight(22);
    FSearch->SetPromptText(MessageText(TVellMessageID::msgSearch));
    FSearch->SetDropItemHeight(30);
    FSearch->SetDropDownCount(10);
    FSearch->SetDropBackgoundColor(0xFFF0F0F0);
    FSearch->SetDropNavigationBarHeight(50);
    FSearch->SetAdapter(FAdapter);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(6, 4, 6, 6);
    searchRow->addWidget(FSearch);
    FLayout->addLayout(searchRow);
}

TIconPickerBase::~TIconPickerBase()
{
    // The search box is a child widget, destroyed by QWidget's destructor after this class's
    // members are gone, so it is parted from the adapter first.
    FSearch->SetAdapter(nullptr);
    // The zoomer may by now be a child of the window; the QPointer is null if the window has
    // already deleted it, and deleting null does nothing.
    delete FZoomer.data();
}

void TIconPickerBase::SetSearchFocus()
{
    FSearch->setFocus();
}

TVellBaseIconAsset* TIconPickerBase::ItemAsset(const QListWidgetItem* item)
{
    return item ? static_cast<TVellBaseIconAsset*>(item->data(TQXListBox::ItemDataRole).value<void*>()) : nullptr;
}

void TIconPickerBase::SetupList(TQXListBox* list)
{
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setUniformItemSizes(true);
    list->setGridSize(QSize(80, 46));
    list->setIconSize(QSize(32, 32));
    list->setSpacing(0);
    list->setMouseTracking(true);
    list->setProperty("TagString", QStringLiteral("AutoDrag"));
    list->SetDragThumbType(TDragThumbType::TbLeftTop);
    // Keys arrive at the list and mouse events at its viewport, so the filter has to be on both.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    FLayout->addWidget(list, 1);
}

void TIconPickerBase::EnsureTagPanel()
{
    if (FIconTagPanel || !FIconTags)
        return;
    FIconTagPanel = new TVellIconTagPanel(this);
    auto* row = new QVBoxLayout;
    row->setContentsMargins(6, 2, 6, 0);
    row->addWidget(FIconTagPanel);
    // Index 0 is the search row, so the panel lands between it and the lists.
    FLayout->insertLayout(1, row);
    // The width less the row's two margins of 6, but at least 100: 250 gives 238, and 90 gives
    // 100.
    FIconTagPanel->resize(std::max(width() - 12, 100), 20);
    FIconTagPanel->SetIconTags(FIconTags.get());
    // Set only now, so that the first selection of All reaches nobody.
    FIconTagPanel->SetOnTagChange([this](TIconTagSource* tag) {
        // The group must change first, because BuildLibrary reads the current tag from it.
        FIconTags->SetCurrent(tag);
        BuildLibrary();
    });
}

void TIconPickerBase::FillList(TQXListBox* list, TIconTagSource* tag)
{
    // Avoids repainting while items are added one by one. clear() deletes the old items, so
    // pointers to them end here; a null tag leaves the list empty.
    list->setUpdatesEnabled(false);
    list->clear();
    if (tag)
        for (TVellBaseIconAsset* asset : tag->List())
            list->addItem(MakeItem(asset));
    list->setUpdatesEnabled(true);
}

void TIconPickerBase::SelectAssetInList(TQXListBox* list, const QString& id)
{
    for (int i = 0; i < list->count(); ++i) {
        TVellBaseIconAsset* asset = ItemAsset(list->item(i));
        if (asset && asset->ID() == id) {
            list->setCurrentRow(i);
            list->scrollToItem(list->item(i));
            return;
        }
    }
}

void TIconPickerBase::ShowZoomerBeside(TQXListBox* list)
{
    if (!FZoomer || !FIconTags || FIconTags->GetCurrent()->List().isEmpty())
        return;
    QWidget* host = window();
    // As a child of the top-level window the zoomer can reach past the picker's edge. setParent
    // hides a widget, hence the show() below.
    if (FZoomer->parentWidget() != host)
        FZoomer->setParent(host);
    FZoomer->resize(TIconZoomerBase::ZoomerSize, TIconZoomerBase::ZoomerSize);
    FZoomer->move(list->mapTo(host, QPoint(list->width(), 0)));
    FZoomer->show();
    FZoomer->raise();
    FZoomer->update();
}

bool TIconPickerBase::eventFilter(QObject* watched, QEvent* event)
{
    auto* list = dynamic_cast<TQXListBox*>(watched);
    if (!list && watched->parent())
        list = dynamic_cast<TQXListBox*>(watched->parent());
    if (!list)
        return QWidget::eventFilter(watched, event);
    const bool onViewport = watched == list->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (onViewport) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A release counts as a click inside this 8 by 8 square: for a press at x 100 that is
            // 96 to 103.
            FListBoxMouseDownPosRange = QRect(pos.x() - 4, pos.y() - 4, 8, 8);
            QListWidgetItem* item = list->itemAt(pos);
            if (item) {
                const QRect r = list->visualItemRect(item);
                // The offset is relative to the cell and centres the 32 pixel thumb, 2 pixels
                // below the top. A cell 80 wide at x 160 has its centre at 199, giving 199 - 16 -
                // 160 = 23.
                list->SetDragThumbOffset(QPointF(r.center().x() - 16 - r.x(), r.y() + 2 - r.y()));
                list->SetThumbSize(QSize(32, 32));
            }
            if (FEvent)
                FEvent->DispatchStartDragEvent(list, ItemAsset(item));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (onViewport) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A release outside the square or on no item still reports the end of the drag, but
            // with a null asset.
            TVellBaseIconAsset* asset =
                FListBoxMouseDownPosRange.contains(pos) ? ItemAsset(list->itemAt(pos)) : nullptr;
            if (FEvent)
                FEvent->DispatchEndDragEvent(list, asset);
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click chooses the icon as a search pick does: the
        // selected icons take it, else it goes onto the page, as a
        // double-clicked component of a library does.
        if (onViewport && FEvent) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (TVellBaseIconAsset* asset = ItemAsset(list->itemAt(pos)))
                FEvent->DispatchSearchEvent(asset);
            // The release that ends the double click gives the icon to
            // nothing: the new icon already has it.
            FListBoxMouseDownPosRange = QRect();
        }
        break;
    case QEvent::Enter:
        if (onViewport)
            ShowZoomerBeside(list);
        break;
    case QEvent::MouseMove:
        if (onViewport) {
            if (TVellBaseIconAsset* asset =
                    ItemAsset(list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())))
                ShowInZoomer(asset);
        }
        break;
    case QEvent::Leave:
        if (onViewport && FZoomer)
            FZoomer->hide();
        break;
    case QEvent::KeyPress:
        if (!onViewport) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (TVellBaseIconAsset* selected = ItemAsset(list->currentItem()))
                    EnterKey(list, selected);
                // Consumed even with nothing selected, so the list's own Enter handling does not
                // run.
                return true;
            }
        }
        break;
    case QEvent::Resize:
        // The viewport's width counts: a scroll bar may have just taken room.
        if (onViewport) {
            // The count follows the list's full width, the cell the viewport's: 240 gives 4
            // columns, and with 225 left beside a scroll bar a cell is 56 wide, so four still fit.
            // The count is at least 1, which keeps the division defined, and an unchanged cell
            // width sets no new grid.
            const int columns = ColumnCount(list->width());
            const int cell = std::max(1, list->viewport()->width() / columns);
            if (list->gridSize().width() != cell)
                list->setGridSize(QSize(cell, 46));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
