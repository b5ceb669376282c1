#pragma once
// A row of checkable speed buttons created and removed by a count. The group
// never positions them; its owner does.
#include "ui/controls/QxTypes.h"

#include <QWidget>

#include <vector>

class TQXSpeedButton;

class TQxButtonGroup : public QWidget {
public:
    explicit TQxButtonGroup(QWidget* parent = nullptr);
    ~TQxButtonGroup() override;

    const std::vector<TQXSpeedButton*>& Items() const { return FItems; }
    int ItemCount() const { return int(FItems.size()); }
    void SetItemCount(int value);
    // The child position of the first checked button; -1 in multi-select mode.
    int SelectedIndex() const;
    void SetSelectedIndex(int value);
    bool IsMultiSelect() const { return FIsMultiSelect; }
    // Fixed by its first assignment; a different second value throws.
    void SetIsMultiSelect(bool value);
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    qreal ButtonSize() const { return FButtonSize; }
    void SetButtonSize(qreal value) { FButtonSize = value; }
    qreal HoriGap() const { return FHoriGap; }
    void SetHoriGap(qreal value) { FHoriGap = value; }
    qreal VertGap() const { return FVertGap; }
    void SetVertGap(qreal value) { FVertGap = value; }
    int ButtonBitmapSize() const { return FButtonBitmapSize; }
    void SetButtonBitmapSize(int value) { FButtonBitmapSize = value; }

private:
    void AddButton();
    void RemoveLastButton();
    int ChildIndex(const QWidget* child) const;

    std::vector<TQXSpeedButton*> FItems; // children of the group
    bool FIsMultiSelect = false;
    TNotifyEvent FOnChange;
    int FItemCount = 0;
    bool FIsMultiSelectChanged = false;
    int FButtonBitmapSize = 0;
    qreal FButtonSize = 22;
    qreal FHoriGap = 2;
    qreal FVertGap = 2;
};
