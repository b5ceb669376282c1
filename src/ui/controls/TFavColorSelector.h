#pragma once
// Favourite colours in at most two rows of twelve, with a button that adds the
// picker's current colour and a menu that removes a colour.
#include "ui/controls/TUsefulColorSelector.h"

#include "ui/controls/TColorBlock.h"

#include <QPointer>

class QMenu;
class TColorBoxButton;

class TFavColorSelector : public TUsefulColorSelector {
public:
    explicit TFavColorSelector(QWidget* parent = nullptr);

    TColorBoxButton* AddButton() const { return FAddButton; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    TColorBlock* CurrentBlock() const { return FCurrentBlock; }
    void RebuildSwatches() override;
    // Remembers the swatch and opens the menu at the global position.
    void ShowSwatchMenu(TColorBlock* swatch, const QPoint& globalPos);
    // The menu's "Remove": deletes the remembered swatch's colour.
    void RemoveCurrentBlock();
    // The add button: the picker's current colour, as a solid colour.
    void AddCurrentColor();

private:
    TColorBoxButton* FAddButton;
    QMenu* FPopupMenu;
    QPointer<TColorBlock> FCurrentBlock;
};
