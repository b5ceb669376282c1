#pragma once
// The small help image a hint bubble can carry beside its text. It follows
// the presses of the widget it watches (its master) without taking them.
#include <QImage>
#include <QPointer>
#include <QWidget>

class THelpButton : public QWidget {
public:
    static constexpr int Side = 20;

    THelpButton(QWidget* parent, QWidget* master);

    const QImage& UpIcon() const { return FUpIcon; }
    const QImage& HoverIcon() const { return FHoverIcon; }
    const QImage& DownIcon() const { return FDownIcon; }
    QString ContextID() const { return FContextID; }
    void SetContextID(const QString& id) { FContextID = id; }
    // The image shown now.
    const QImage& Shown() const { return FShown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowIcon(const QImage& icon);

    QImage FUpIcon;
    QImage FHoverIcon;
    QImage FDownIcon;
    QImage FShown;
    QPointer<QWidget> FMaster;
    QString FContextID;
};
