#pragma once
// The tags of a picker's group as a wrap of small text buttons ("All",
// "Recent", then the group titles). Clicking a button selects its tag. Tags
// that do not fit into the maximum height go into a menu behind a small
// "more" button at the end of the last row.
#include "model/icons/UIconTags.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

class TQXSpeedButton;
class TVellIconTagPanel;

class TVellIconTag : public QWidget {
public:
    static constexpr QRgb DefaultCheckedColor = 0xFFC0C0C0;

    TVellIconTag(TVellIconTagPanel* panel);

    TIconTagSource* TagSource() const { return FTagSource; }
    // Sets the text to the tag's title; the width follows the text.
    void SetTagSource(TIconTagSource* value);
    bool IsChecked() const { return FIsChecked; }
    // Calls the handler when set to true, also when already checked.
    void SetIsChecked(bool value);
    void SetOnCheckChange(std::function<void(TVellIconTag*)> value) { FOnCheckChange = std::move(value); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TVellIconTagPanel* FPanel;
    TIconTagSource* FTagSource = nullptr;
    bool FIsChecked = false;
    std::function<void(TVellIconTag*)> FOnCheckChange;
};

class TVellIconTagPanel : public QWidget {
public:
    explicit TVellIconTagPanel(QWidget* parent = nullptr);

    IIconTags* IconTags() const { return FIconTags; }
    // Lays out and selects the All tag.
    void SetIconTags(IIconTags* value);
    int HoriInterval() const { return FHoriInterval; }
    int VertInterval() const { return FVertInterval; }
    int MaxHeight() const { return FMaxHeight; }
    int MeasureHeight() const { return FMeasureHeight; }
    int IconTagExpandWidth() const { return FIconTagExpandWidth; }
    void SetOnTagChange(std::function<void(TIconTagSource*)> value) { FOnTagChange = std::move(value); }
    void SetOnMeasureChange(std::function<void(TVellIconTagPanel*)> value) { FOnMeasureChange = std::move(value); }

    // The buttons of the last layout, in show-list order.
    const QList<TVellIconTag*>& TagList() const { return FTagList; }
    TQXSpeedButton* MoreButton() const { return FSpeedButton; }
    QMenu* OverflowMenu() const { return FPopupMenu; }
    const QString& CurrentTagTitle() const { return FCurrentTagTitle; }
    // Selects a tag of the overflow menu, as a click on it does.
    void SelectMenuItem(QAction* action);
    void Relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void TagChecked(TVellIconTag* tag);
    void UncheckAll(TVellIconTag* except);

    IIconTags* FIconTags = nullptr;
    int FHoriInterval = 2;
    int FVertInterval = 2;
    int FMaxHeight = 140;
    int FMeasureHeight = 0;
    int FIconTagExpandWidth = 6;
    QList<TVellIconTag*> FTagList;
    QString FCurrentTagTitle;
    TQXSpeedButton* FSpeedButton = nullptr;
    QMenu* FPopupMenu = nullptr;
    bool FIsChanging = false;
    std::function<void(TIconTagSource*)> FOnTagChange;
    std::function<void(TVellIconTagPanel*)> FOnMeasureChange;
};
