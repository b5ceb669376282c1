#pragma once
// The panel of the state values pop-up: a dark callout over the main window
// that points at the button it was opened from, with a title bar holding a
// close and a help button above the body. It is a child of the window rather
// than a window of its own: a press on the opening button then reaches that
// button (which closes the pop-up) instead of closing the pop-up on its way
// and opening it again; any other press outside the panel asks it to close.
#include <QFrame>
#include <QRect>

#include <functional>

class QLabel;
class QToolButton;

class TStateCalloutPanel : public QFrame {
public:
    static constexpr int PanelWidth = 280;
    static constexpr int PanelHeight = 98;
    static constexpr int CalloutLength = 6;
    static constexpr int CalloutWidth = 10;

    explicit TStateCalloutPanel(QWidget* window);
    ~TStateCalloutPanel() override;

    // The area the rows go into, below the title bar.
    QWidget* Body() const { return FBody; }
    QLabel* TitleLabel() const { return FTitle; }
    QToolButton* CloseButton() const { return FCloseButton; }
    QToolButton* HelpButton() const { return FHelpButton; }

    // Below the button whose bottom-left corner is anchor (window
    // coordinates), or above it when the window's bottom is too near; kept
    // 4 inside the window's right edge; the callout points at the button's
    // middle.
    void PlaceAt(const QPoint& anchor, const QSize& buttonSize);
    bool IsCalloutAtBottom() const { return FCalloutAtBottom; }
    // From the panel's left edge to the callout's left corner.
    int CalloutOffset() const { return FCalloutOffset; }

    // Presses inside this rectangle (global coordinates) are left to the
    // widget there, like presses on the panel.
    void SetKeepRect(const QRect& globalRect) { FKeepRect = globalRect; }
    // A press anywhere else while the panel shows.
    std::function<void()> OnPressOutside;
    // Escape pressed anywhere while the panel shows: it closes the panel
    // alone, and no other part of the window hears the key.
    std::function<void()> OnEscape;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static bool IsEscapeKey(const QEvent& event);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyBodyMargins();

    QWidget* FBody = nullptr;
    QLabel* FTitle = nullptr;
    QToolButton* FCloseButton = nullptr;
    QToolButton* FHelpButton = nullptr;
    QRect FKeepRect;
    bool FCalloutAtBottom = false;
    int FCalloutOffset = 12;
};
