/*
 * Holds the look and the open flag of one bar and reports clicks through a single handler. A click
 * does not change the flag; the handler's side decides and calls SetIsOpen.
 */
#pragma once
// The clickable title bar of a drawer: an arrow that shows whether the
// drawer is open, and the bold title beside it.
#include "ui/controls/QxTypes.h"
#include "platform/fmx/TBrush.h"

#include <QPolygonF>
#include <QWidget>

// Knows nothing of the drawer around it, so SetIsOpen changes the arrow and no geometry.
class TVellDrawerTitle : public QWidget {
public:
    explicit TVellDrawerTitle(QWidget* parent = nullptr);

    QString TitleText() const { return FText; }
    void SetTitleText(const QString& value);
    // Cuts off the fraction, while painting rounds the stored size: 12.6 reads as 12 and is drawn
    // at 13.
    int TitleTextSize() const { return int(FTextSize); }
    void SetTitleTextSize(qreal value);
    Fmx::TAlphaColor TitleTextColor() const { return FTextColor; }
    void SetTitleTextColor(Fmx::TAlphaColor value);
    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool value);
    Fmx::TAlphaColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor FillColor() const { return FFillColor; }
    void SetFillColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(Fmx::TAlphaColor value);
    Qt::Edges Sides() const { return FSides; }
    void SetSides(Qt::Edges value);
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

    // The arrow's outline in its 5 x 5 box.
    QPolygonF Arrow() const { return FPath; }
    // Runs the handler as a mouse click would; does nothing without one.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RebuildArrow();

    QString FText = QStringLiteral("Title");
    // Follows FIsOpen; change it through RebuildArrow.
    QPolygonF FPath;
    bool FIsOpen = false;
    // In pixels.
    qreal FTextSize = 12;
    // Colours carry their alpha in the top byte, so 0xFF there is opaque.
    Fmx::TAlphaColor FTextColor = 0xFF000000;
    Fmx::TAlphaColor FFillColor = 0xFFFFFFFF;
    Fmx::TAlphaColor FStrokeColor = 0xFFFC272A;
    Fmx::TAlphaColor FArrowColor = 0xFF1A1A1A;
    Qt::Edges FSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    TNotifyEvent FOnClick;
};
