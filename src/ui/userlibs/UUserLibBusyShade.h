#pragma once
// The grey shade a library dialog lays over its content while a request of
// the service runs: it takes the clicks and keys meant for what is under
// it, shows a spinner, and follows the size of the part it covers.
#include <QWidget>

class TActivityIndicator;

class TUserLibBusyShade : public QWidget {
public:
    explicit TUserLibBusyShade(QWidget& covered);

    // On: the covered part is disabled and the spinner runs; off: the reverse.
    void SetOn(bool on);
    bool IsOn() const { return isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FollowCovered();

    QWidget& FCovered;
    TActivityIndicator* Ani_SyncProcess = nullptr;
};
