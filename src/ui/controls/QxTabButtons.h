#pragma once
// A row of tabs built from one comma-separated text, in three looks: a
// segmented button strip, flat text tabs with an underline, and classic tabs
// on a base line that scroll, with left, right and menu buttons, when they do
// not fit.
#include "ui/controls/QxTypes.h"
#include "ui/controls/TQxTabButton.h"
#include "platform/fmx/TBrush.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TQXSpeedButton;

// A caption with an optional tag object (not owned).
struct TItemData {
    explicit TItemData(const QString& text, const QVariant& data = {}) : Text(text), Data(data) {}
    QString Text;
    QVariant Data;
};

using TItemDataList = std::vector<std::unique_ptr<TItemData>>;

enum class TQxTabButtonBarStyle { tsButton, tsFlat, tsOld };
enum class TTabBarDirection { DrTop, DrBottom };

using TQxTabButtonBarSelectedEvent = std::function<void(QObject* sender, int selectedIndex)>;
using TQxTabButtonBarItemClickEvent = std::function<void(QObject* sender, const QVariant& data)>;

// Splits at commas only; blanks stay, and a caption in double quotes may hold
// commas (a doubled quote inside stands for one).
QStringList SplitTabCaptions(const QString& text);

class TQxTabButtonBar : public QWidget {
public:
    explicit TQxTabButtonBar(QWidget* parent = nullptr);
    ~TQxTabButtonBar() override;

    QString Text() const { return FText; }
    void SetText(const QString& value);
    int SelectedIndex() const { return Indexof(FSelItem); }
    // Clamped to the tabs; ignored while there are none.
    void SetSelectedIndex(int value);
    TQxTabButton* SelectedItem() const { return FSelItem; }
    void SetSelectedItem(TQxTabButton* value);
    int StartIndex() const { return FStartIndex; }
    void SetStartIndex(int value);
    const std::vector<TQxTabButton*>& Items() const { return FItems; }
    const std::vector<QImage>& IconItems() const { return FIconItems; }
    void SetIconItems(std::vector<QImage> icons);
    bool IsIconOnly() const { return FIsIconOnly; }
    void SetIsIconOnly(bool value);
    qreal TextSize() const { return FTextSize; }
    void SetTextSize(qreal value) { FTextSize = value; }

    qreal Radius() const { return FRadius; }
    void SetRadius(qreal value);
    TQxTabButtonBarStyle Style() const { return FStyle; }
    void SetStyle(TQxTabButtonBarStyle value);
    Fmx::TAlphaColor SelColor() const { return FSelColor; }
    void SetSelColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ItemColor() const { return FItemColor; }
    void SetItemColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ItemOverColor() const { return FItemOverColor; }
    void SetItemOverColor(Fmx::TAlphaColor value) { FItemOverColor = value; }
    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(Fmx::TAlphaColor value);
    bool BottomLineVisible() const { return FBottomLineVisible; }
    void SetBottomLineVisible(bool value);
    Fmx::TAlphaColor BottomLineColor() const { return FBottomLineColor; }
    void SetBottomLineColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor TabLineColor() const { return FTabLineColor; }
    void SetTabLineColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor SelLineColor() const { return FSelLineColor; }
    void SetSelLineColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor Color() const { return FColor; }
    void SetColor(Fmx::TAlphaColor value);
    bool TabLineVisible() const { return FTabLineVisible; }
    void SetTabLineVisible(bool value) { FTabLineVisible = value; }
    Fmx::TAlphaColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(Fmx::TAlphaColor value) { FHoverColor = value; }
    qreal ItemWidth() const { return FItemWidth; }
    void SetItemWidth(qreal value) { FItemWidth = value; }
    Fmx::TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(Fmx::TAlphaColor value);
    TTabBarDirection Direction() const { return FDirection; }
    void SetDirection(TTabBarDirection value);
    bool ShowAllItems() const { return FIsShowAllItems; }
    void SetShowAllItems(bool value);
    bool Monospaced() const { return FMonospaced; }
    void SetMonospaced(bool value);
    Fmx::TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(Fmx::TAlphaColor value);
    const TItemDataList* DataProvider() const { return FDataProvider.get(); }
    // The bar owns the list from here on.
    void SetDataProvider(std::unique_ptr<TItemDataList> value);
    void SetOnSelected(TQxTabButtonBarSelectedEvent value) { FOnSelected = std::move(value); }
    void SetOnItemClick(TQxTabButtonBarItemClickEvent value) { FOnItemClick = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void UpdateIcons();
    // The tag object of the tab under the point; invalid when none.
    QVariant GetItemWithMousePoint(qreal x, qreal y) const;
    int Indexof(const TQxTabButton* tab) const;

    // Old style's buttons; null before the bar first turned old.
    TQXSpeedButton* LeftButton() const { return FLeftBtn; }
    TQXSpeedButton* RightButton() const { return FRightBtn; }
    TQXSpeedButton* MenuButton() const { return FMenuButton; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    bool IsAutoScrolling() const { return FAutoScrollStep != 0; }

    // Called by the tabs.
    void TabClicked(TQxTabButton* tab);
    void PaintTab(const TQxTabButton* tab, QPainter& painter) const;

    QSize sizeHint() const override { return {100, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildTabs();
    void ClearTabs();
    void PrepareCaption(TQxTabButton* tab) const;
    void RepaintTabs();
    void Relayout();
    void LayoutFlat();
    void LayoutOld();
    qreal NeededOldWidth(qreal& monoWidth);
    qreal TabWidth(const TQxTabButton* tab, qreal monoWidth) const;
    void EnsureOldButtons();
    void ShowOldButtons(bool visible);
    int MaxStartIndex() const;
    void ScrollSelectedIntoView();
    bool IsLastTabHidden() const;
    void ScrollBy(int step);
    void StartAutoScroll(int step);
    void AutoScrollTick(int delayMs);
    void StopAutoScroll();
    void RebuildMenu();
    void OpenMenu();
    void MenuChosen(int index);
    void PaintButtonTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const;
    void PaintFlatTab(const TQxTabButton* tab, QPainter& painter) const;
    void PaintOldTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const;

    std::vector<TQxTabButton*> FItems; // children of the bar
    TQxTabButton* FSelItem = nullptr;
    TQxTabButtonBarSelectedEvent FOnSelected;
    QString FText;
    TQxTabButtonBarStyle FStyle = TQxTabButtonBarStyle::tsButton;
    qreal FRadius = 0;
    Fmx::TAlphaColor FSelLineColor = 0;
    Fmx::TAlphaColor FTabLineColor = 0xFF41C7D6;
    Fmx::TAlphaColor FBottomLineColor = 0xFF41C7D6;
    bool FTabLineVisible = false;
    Fmx::TAlphaColor FSelColor = 0xFF41C7D6;
    Fmx::TAlphaColor FHoverColor = 0xFF2EADBC;
    bool FBottomLineVisible = true;
    Fmx::TAlphaColor FBorderColor = 0xFF606060;
    Fmx::TAlphaColor FColor = 0xFFF0F0F0;
    Fmx::TAlphaColor FTextColor = 0xFF1A1A1A;
    bool FIsShowAllItems = true;
    qreal FItemWidth = 120;
    bool FMonospaced = true;
    TTabBarDirection FDirection = TTabBarDirection::DrTop;
    std::unique_ptr<TItemDataList> FDataProvider;
    TQXSpeedButton* FMenuButton = nullptr;
    TQXSpeedButton* FLeftBtn = nullptr;
    TQXSpeedButton* FRightBtn = nullptr;
    int FStartIndex = 0;
    Fmx::TAlphaColor FItemOverColor = 0xFFEEEEEE;
    Fmx::TAlphaColor FBackgroundColor = 0xFFF0F0F0;
    QPointer<QMenu> FPopupMenu;
    TQxTabButtonBarItemClickEvent FOnItemClick;
    std::vector<QImage> FIconItems;
    bool FIsIconOnly = false;
    TNotifyEvent FOnChange;
    qreal FTextSize = 12;
    Rtl::TScheduler::TCallId FAutoScrollTimer = 0;
    int FAutoScrollStep = 0;
    Fmx::TAlphaColor FItemColor = 0xFFF0F0F0;
    bool FUpdating = false;
    Rtl::TFreeNotifier FTimerOwner;
};
