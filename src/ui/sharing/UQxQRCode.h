#pragma once
// A control that shows a text as a QR code: the code is rendered once, when
// the text is set, with whole-pixel modules as large as the control allows
// (two modules of quiet zone around it), and drawn scaled without smoothing
// to fill the control. Without a code it shows the outline of a phone.
#include <QImage>
#include <QString>
#include <QWidget>

class TQxQRCode : public QWidget {
public:
    static constexpr int QuietZone = 2;
    static constexpr QRgb StrokeColor = 0xFF404040;

    explicit TQxQRCode(QWidget* parent = nullptr);

    QString Text() const { return FText; }
    void SetText(const QString& text);
    // The rendered code; null without one.
    const QImage& Bitmap() const { return FBitmap; }
    int Rows() const { return FRows; }
    int ModuleSize() const { return FModuleSize; }
    QSize sizeHint() const override { return {128, 128}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Render();

    QString FText;
    QImage FBitmap;
    int FRows = 0;
    int FModuleSize = 0;
};
