/*
 * Mirrors the colour list FColors as a grid of swatches and puts the add button in the next free
 * place. RebuildSwatches throws the old swatches away and starts again from the list. Removal
 * takes two steps, since the menu opens without blocking: ShowSwatchMenu stores the swatch, and
 * the menu action later acts on it.
 */
#include "ui/controls/TFavColorSelector.h"

#include "ui/controls/TFavColorBlock.h"
#include "ui/controls/TColorBoxButton.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/UColorBoxImages.h"
#include "base/utils/UColorUtils.h"
#include "base/texts/UMessageID.h"

#include <QMenu>

#include <algorithm>

namespace {

const int MaxRows = 2;

} // namespace

TFavColorSelector::TFavColorSelector(QWidget* parent)
    : TUsefulColorSelector(parent), FAddButton(new TColorBoxButton(this)), FPopupMenu(new QMenu(this))
{
    FAddButton->setObjectName(QStringLiteral("FavoriteAddButton"));
    FAddButton->resize(19, 19);
    FAddButton->SetBitmap(ColorBoxImage(QStringLiteral("color_box_plus")));
    FAddButton->SetBitmapSize(10);
    FAddButton->SetBorderVisible(true);
    FAddButton->hide();
    FAddButton->OnClick = [this] { AddCurrentColor(); };
    QAction* remove = FPopupMenu->addAction(MessageText(TVellMessageID::msgColorBoxRemove));
    QObject::connect(remove, &QAction::triggered, this, [this] { RemoveCurrentBlock(); });
    RebuildSwatches();
}

void TFavColorSelector::RebuildSwatches()
{
    ClearSwatches();
    FAddButton->setVisible(FColors != nullptr);
    if (!FColors)
        return;
    const int size = FColorBlockSize;
    // Colours past the two rows stay in the list but get no swatch.
    const int count = std::min<int>(int(FColors->size()), MaxRows * FColorsColMaxlCount);
    for (int n = 0; n < count; ++n) {
        const Fmx::TAlphaColor color = (*FColors)[std::size_t(n)]->Color;
        // With twelve columns, n = 13 lands in row 1, column 1.
        const int row = n / FColorsColMaxlCount, col = n % FColorsColMaxlCount;
        // The alpha byte becomes a fraction, 0x80 giving about 0.502, and the mask drops it from
        // the colour. Rows are size - 1 apart, so neighbouring rows share a pixel line.
        AddSwatch(new TFavColorBlock(this, this), SwapRedBlue(color) & 0xFFFFFF, float((color >> 24) / 255.0),
                  {col * (size + 2), 2 + row * (size - 1), size, size});
    }
    // The button starts a new row when the last one is full: after 12 colours it goes below the
    // first row, after 13 to the right of the last swatch.
    if (FItems.empty())
        FAddButton->move(0, 0);
    else if (int(FColors->size()) % FColorsColMaxlCount == 0)
        FAddButton->move(0, FItems.back()->y() + size);
    else
        FAddButton->move(FItems.back()->x() + size + 3, FItems.back()->y() + 1);
    FAddButton->setVisible(count < MaxRows * FColorsColMaxlCount);
    FAddButton->raise();
}

void TFavColorSelector::ShowSwatchMenu(TColorBlock* swatch, const QPoint& globalPos)
{
    FCurrentBlock = swatch;
    FPopupMenu->popup(globalPos);
}

void TFavColorSelector::RemoveCurrentBlock()
{
    // The QPointer is null if the swatch was destroyed while the menu was open.
    if (FCurrentBlock)
        RemoveSwatch(FCurrentBlock);
    FCurrentBlock = nullptr;
}

// A gradient is never kept as a favourite.
void TFavColorSelector::AddCurrentColor()
{
    if (!FComboColorBox)
        return;
    auto value = std::make_unique<TColorValue>();
    value->Color = FComboColorBox->Color();
    AddColorValue(std::move(value));
}
