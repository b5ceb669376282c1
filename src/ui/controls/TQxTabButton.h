#pragma once
// One tab of a tab-button bar: a caption or an icon, drawn in the bar's look.
#include <QImage>
#include <QVariant>
#include <QWidget>

class TQxTabButtonBar;

class TQxTabButton : public QWidget {
public:
    enum class TMouseState { MsNone, MsOver, MsOut, MsDown, MsUp };

    TQxTabButton(TQxTabButtonBar* bar, int tabIndex);

    QString Text() const { return FText; }
    void SetText(const QString& value);
    const QImage& Icon() const { return FIcon; }
    void SetIcon(const QImage& value);
    bool IsIconOnly() const { return FIsIconOnly; }
    // Takes effect only while an icon is present.
    void SetIsIconOnly(bool value);
    // Sizes the tab to its caption.
    virtual void ValdateNow();

    int TabIndex() const { return FTabIndex; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    TMouseState MouseState() const { return FMouseState; }
    qreal TextWidth() const { return FTextWidth; }
    QColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(const QColor& value);
    qreal TextSize() const { return FTextSize; }
    void SetTextSize(qreal value);
    // The tag object of data-provider items and menu entries.
    QVariant TagObject() const { return FTagObject; }
    void SetTagObject(const QVariant& value) { FTagObject = value; }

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
    TQxTabButtonBar* FBar;
    QString FText;
    QImage FIcon;
    int FTabIndex;
    bool FSelected = false;
    bool FIsIconOnly = false;
    qreal FTextWidth = 0;
    QColor FCaptionColor;
    qreal FTextSize = 12;
    QVariant FTagObject;
};
