#pragma once
// Reordering the rows of a list by dragging one onto another with the mouse,
// inside the list itself: the row pressed, then the row the button is
// released over. The platform's drag and drop takes no part, so the drag
// works alike on every platform and nothing from outside the list can be
// dropped on it. While a row is held, the list neither selects nor scrolls
// along with the pointer; a line shows where the row will go.
#include <QObject>
#include <QPoint>

#include <functional>

class QFrame;
class QListWidget;
class QWidget;

class TListRowDrag : public QObject {
public:
    TListRowDrag(QListWidget* list, std::function<void(int from, int to)> onDrop);

    // A list the user may not change takes no drags.
    void SetEnabled(bool enabled);
    bool IsDragging() const { return FDragging; }
    // The line that shows where the held row will go.
    QFrame* Indicator() const { return FIndicator; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Press(const QPoint& at);
    bool Move(const QPoint& at);
    bool Release(const QPoint& at);
    int RowAt(const QPoint& at) const;
    void ShowIndicator(int row);
    void Reset();

    QListWidget* FList;
    QWidget* FViewport;
    QFrame* FIndicator;
    std::function<void(int, int)> FOnDrop;
    bool FEnabled = true;
    int FFrom = -1;
    QPoint FPressed;
    bool FDragging = false;
};
