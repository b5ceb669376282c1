#pragma once
// The rows of the search box's drop-down: a fixed set of rows reused for
// every page, and a selection bar behind them.
#include "platform/fmx/TBrush.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

enum class TSearchMode { siBitmap, siFontIcon, siNone };

class TSearchListView;

// One row: an image or a font glyph at the left, the name filling the rest.
class TSearchListViewItem : public QWidget {
public:
    explicit TSearchListViewItem(TSearchListView* list);

    QString Text() const { return FText; }
    void SetText(const QString& value);
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);
    TSearchMode SearchMode() const { return FSearchMode; }
    // Throws std::out_of_range for a value outside the enumeration.
    void SetSearchMode(TSearchMode value);
    // The position in the search box's result list of the entry shown.
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    bool IsImageShown() const { return FSearchMode == TSearchMode::siBitmap; }
    bool IsGlyphShown() const { return FSearchMode == TSearchMode::siFontIcon; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF LeadRect() const;

    TSearchListView* FList;
    QString FText;
    QImage FBitmap;
    TSearchMode FSearchMode = TSearchMode::siBitmap;
    int FTag = -1;
};

class TSearchListView : public QWidget {
public:
    using TOnItemClick = std::function<void(TSearchListView* sender, TSearchListViewItem* item)>;

    explicit TSearchListView(QWidget* parent = nullptr);

    int ShowCount() const { return FShowCount; }
    void SetShowCount(int value) { FShowCount = value; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    void SetOnItemClick(TOnItemClick value) { FOnItemClick = std::move(value); }
    int ItemCount() const { return int(FItems.size()); }
    TSearchListViewItem* GetItem(int index) const;
    // Replaces all rows by count new ones.
    void SetCreateItemCount(int count);
    // Row i at y = i x ItemHeight.
    void LayoutRows();
    // Empty while no row is selected.
    QRect SelectionRect() const;

    void ItemClicked(TSearchListViewItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int FItemIndex = -1;
    TOnItemClick FOnItemClick;
    std::vector<TSearchListViewItem*> FItems; // children
    int FItemHeight = 22;
    int FShowCount = 0;
};

// A flat image button of the drop-down's page bar.
class TSearchButton : public QWidget {
public:
    explicit TSearchButton(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);
    void SetOnClick(std::function<void()> value) { FOnClick = std::move(value); }
    Fmx::TAlphaColor FillColor() const { return FFill; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetFill(Fmx::TAlphaColor value);

    static constexpr Fmx::TAlphaColor KMouseOverColor = 0xFFD8D8D8;
    static constexpr Fmx::TAlphaColor KPressedColor = 0xFFC0C0C0;
    Fmx::TAlphaColor FFill = 0x00FFFFFF;
    QImage FBitmap;
    std::function<void()> FOnClick;
};
