#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the user's mouse, keys, wheel, touch, drops and shortcuts
// reach no widget of the program except the one left open (a progress
// overlay with its stop button). A task that borrows the window's widgets
// and lets the event loop run (an export drawing other pages on the
// editing canvas) holds one, so nothing the user does lands on what it
// borrowed.
class TInputBlock : public QObject {
public:
    explicit TInputBlock(QWidget* open = nullptr);
    ~TInputBlock() override;
    TInputBlock(const TInputBlock&) = delete;
    TInputBlock& operator=(const TInputBlock&) = delete;

    static bool IsUserInput(int eventType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOpen(QObject* receiver) const;

    QPointer<QWidget> FOpen;
};
