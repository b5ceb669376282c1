#pragma once
// The clickable bar above one drawer of a drawer group: the drawer's name on
// a light band with a line along its top. It only reports clicks; the group
// decides which drawer is open.
#include <QAbstractButton>
#include <QSize>

class QPaintEvent;
class QWidget;

class TVellDrawerTitle : public QAbstractButton {
public:
    explicit TVellDrawerTitle(const QString& text, QWidget* parent = nullptr);

    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool value) { FIsOpen = value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FIsOpen = false;
};
