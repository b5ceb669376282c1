#pragma once
// The zoomers float beside a picker's icon list while the mouse moves over it
// and show the icon under the mouse enlarged, with its name below (at most
// five comma-separated parts, one per line). TIconZoomer shows bitmap icons;
// TIconFontZoomer (its own unit) vector icons.
#include <QImage>
#include <QWidget>

class QPainter;

// Draws up to five parts of text, one per 14-pixel line, each centred in a
// 144-wide row and cut with an ellipsis when too long.
void DrawZoomerText(QPainter& painter, const QPointF& origin, const QString& text);

class TIconZoomerBase : public QWidget {
public:
    static constexpr int ZoomerSize = 164;
    explicit TIconZoomerBase(QWidget* parent);
    const QString& Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The enlarged icon inside the picture area (60 x 60 in its middle).
    virtual void PaintIcon(QPainter& painter, const QRectF& area) = 0;
    void SetText(const QString& text) { FText = text; }

private:
    QString FText;
};

class TIconZoomer : public TIconZoomerBase {
public:
    explicit TIconZoomer(QWidget* parent) : TIconZoomerBase(parent) {}
    // A null bitmap changes nothing but repaints.
    void SetSourceData(const QImage& bitmap, const QString& name);
    const QImage& SourceBitmap() const { return FSourceBmp; }

protected:
    void PaintIcon(QPainter& painter, const QRectF& area) override;

private:
    QImage FSourceBmp;
};
