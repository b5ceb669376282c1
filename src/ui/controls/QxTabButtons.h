#pragma once
// A row of tabs built from one comma-separated text, in three looks: a
// segmented button strip, flat text tabs with an underline, and classic tabs
// on a base line that share the bar when they do not fit.
#include "ui/controls/QxTypes.h"
#include "ui/controls/TQxTabButton.h"
#include "platform/fmx/TBrush.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

enum class TQxTabButtonBarStyle { tsButton, tsFlat, tsOld };

using TQxTabButtonBarSelectedEvent = std::function<void(QObject* sender, int selectedIndex)>;

// Splits at commas only; blanks stay, and a caption in double quotes may hold
// commas (a doubled quote inside stands for one).
QStringList SplitTabCaptions(const QString& text);

class TQxTabButtonBar : public QWidget {
public:
    explicit TQxTabButtonBar(QWidget* parent = nullptr);

    QString Text() const { return FText; }
    void SetText(const QString& value);
    int SelectedIndex() const { return Indexof(FSelItem); }
    // Clamped to the tabs; ignored while there are none.
    void SetSelectedIndex(int value);
    TQxTabButton* SelectedItem() const { return FSelItem; }
    void SetSelectedItem(TQxTabButton* value);
    const std::vector<TQxTabButton*>& Items() const { return FItems; }
    qreal TextSize() const { return FTextSize; }
    void SetTextSize(qreal value) { FTextSize = value; }

    TQxTabButtonBarStyle Style() const { return FStyle; }
    void SetStyle(TQxTabButtonBarStyle value);
    Fmx::TAlphaColor SelColor() const { return FSelColor; }
    void SetSelColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ItemOverColor() const { return FItemOverColor; }
    void SetItemOverColor(Fmx::TAlphaColor value) { FItemOverColor = value; }
    bool BottomLineVisible() const { return FBottomLineVisible; }
    void SetBottomLineVisible(bool value);
    Fmx::TAlphaColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(Fmx::TAlphaColor value) { FHoverColor = value; }
    // The classic tabs' width while they fit; narrower tabs share the bar
    // when they do not.
    qreal ItemWidth() const { return FItemWidth; }
    void SetItemWidth(qreal value) { FItemWidth = value; }
    Fmx::TAlphaColor TextColor() const { return FTextColor; }
    void SetOnSelected(TQxTabButtonBarSelectedEvent value) { FOnSelected = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    int Indexof(const TQxTabButton* tab) const;

    // Called by the tabs.
    void TabClicked(TQxTabButton* tab);
    void PaintTab(const TQxTabButton* tab, QPainter& painter) const;

    QSize sizeHint() const override { return {100, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildTabs();
    void ClearTabs();
    void PrepareCaption(TQxTabButton* tab) const;
    void RepaintTabs();
    void Relayout();
    void LayoutFlat();
    void LayoutOld();
    void PaintButtonTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const;
    void PaintFlatTab(const TQxTabButton* tab, QPainter& painter) const;
    void PaintOldTab(const TQxTabButton* tab, QPainter& painter, const QRectF& box) const;

    std::vector<TQxTabButton*> FItems; // children of the bar
    TQxTabButton* FSelItem = nullptr;
    TQxTabButtonBarSelectedEvent FOnSelected;
    QString FText;
    TQxTabButtonBarStyle FStyle = TQxTabButtonBarStyle::tsButton;
    Fmx::TAlphaColor FSelColor = 0xFF41C7D6;
    Fmx::TAlphaColor FHoverColor = 0xFF2EADBC;
    bool FBottomLineVisible = true;
    Fmx::TAlphaColor FTextColor = 0xFF1A1A1A;
    qreal FItemWidth = 120;
    Fmx::TAlphaColor FItemOverColor = 0xFFEEEEEE;
    TNotifyEvent FOnChange;
    qreal FTextSize = 12;
};
