#pragma once
// A picture that follows the mouse in place of the system cursor, for the
// hand shapes of hand panning. One for the process, on the main window,
// never taking mouse input; the caller hides and restores the system cursor.
#include <QImage>
#include <QLabel>
#include <QSizeF>

class TCustomCursor : public QLabel {
public:
    // The window the picture is placed on; set by the main window before
    // first use (without one the picture stays a hidden, parentless label).
    static void SetHostWindow(QWidget* window);
    // The instance, made on first use: hidden and transparent for the mouse.
    static TCustomCursor* GetCustomCursor();
    // The picture and its hot spot; an empty picture keeps the last size.
    static void SetCursor(const QImage& bitmap, float offsetX, float offsetY);
    static void SetSize(const QSizeF& value);
    // Shows the picture with its hot spot under a point on the screen.
    static void Show(float x, float y);
    // Hides the picture; it goes with its host window.
    static void Close();

private:
    explicit TCustomCursor(QWidget* parent);
};
