#pragma once
// A page map (flow chart, mind map) laid over part of the main window. While
// a map is up the window's own commands and shortcuts rest, so that keys
// meant for the map never reach the page behind it, and the map follows the
// size of the area it covers. Taking it down gives the status back; the map's
// view itself stays its owner's.
#include <QObject>
#include <QPointer>
#include <QWidget>

class TMainMapLayer : public QObject {
public:
    explicit TMainMapLayer(QWidget& area);
    ~TMainMapLayer() override;

    // Lays view (a child of the area) over the whole area, in front.
    void Cover(QWidget* view);
    // Hides the view and gives the window its commands back.
    void Uncover();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Guarded: the window may take the area down before the layer.
    QPointer<QWidget> FArea;
    QPointer<QWidget> FView;
    // The layer holds the suspended status.
    bool FCovered = false;
};
