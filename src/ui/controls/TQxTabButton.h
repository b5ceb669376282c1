/*
 * Declares a tab that holds its own caption, hover state and selection flag, but relies on its bar
 * for background, colours and what a click does.
 */
#pragma once
// One tab of a tab-button bar: a caption drawn in the bar's look.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class TQxTabButtonBar;

class TQxTabButton : public QWidget {
public:
    // Entering sets MsOver, or MsNone on a selected tab; leaving sets MsOut.
    enum class TMouseState { MsNone, MsOver, MsOut, MsDown, MsUp };

    TQxTabButton(TQxTabButtonBar* bar, int tabIndex);

    QString Text() const { return FText; }
    void SetText(const QString& value);

    int TabIndex() const { return FTabIndex; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    TMouseState MouseState() const { return FMouseState; }
    qreal TextWidth() const { return FTextWidth; }
    QColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(const QColor& value);
    qreal TextSize() const { return FTextSize; }
    void SetTextSize(qreal value);

    QFont CaptionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MeasureText();

    TMouseState FMouseState = TMouseState::MsNone;
    // Also the Qt parent, so it deletes the tab. The event handlers use it unchecked, so it must
    // not be null.
    TQxTabButtonBar* FBar;
    QString FText;
    int FTabIndex;
    bool FSelected = false;
    // Width of FText in CaptionFont, refreshed by MeasureText when the text or its size is set.
    qreal FTextWidth = 0;
    QColor FCaptionColor;
    qreal FTextSize = 12;
};
