#pragma once
// Covers the main window during a long task (printing, exporting, syncing):
// a dimmed picture of the window, a box with a title and a detail text, and
// an optional stop button. Input does not reach the window below meanwhile.
// The creator frees it when the task ends.
#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class TFullScreenAlertWindow : public QWidget {
public:
    static constexpr QRgb DimColor = 0xB0000000;

    // Covers window, or the main window when none is given.
    explicit TFullScreenAlertWindow(QWidget* window = nullptr);

    void SetPrompt(const QString& promptTitle, const QString& info);
    bool CanCancel() const { return FCanCancel; }
    // Shows the stop button, whose click runs OnCancel.
    void SetCanCancel(bool value);
    std::function<void()> OnCancel;

    const QImage& BackgroundBitmap() const { return FBackground; }
    QLabel* InfoTitle() const { return FInfoTitle; }
    QLabel* PromptDetail() const { return FPromptDetail; }
    QPushButton* StopButton() const { return FStopBtn; }
    QWidget* Box() const { return FBox; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateBox();
    void FitBox();

    QImage FBackground;
    QWidget* FBox = nullptr;
    QLabel* FInfoTitle = nullptr;
    QLabel* FPromptDetail = nullptr;
    QPushButton* FStopBtn = nullptr;
    bool FCanCancel = false;
};
