#pragma once
// The one busy indicator of the program: a small spinner shown on whichever
// control is waiting (a web request, a login). Showing it elsewhere moves it;
// it goes away when hidden or when the control it is on is freed.
#include "platform/fmx/TControlTypes.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Fmx {
class TFloatAnimation;
}

// The spinning part, 32 x 32.
class TActivityIndicator : public QWidget {
public:
    static constexpr int Side = 32;

    explicit TActivityIndicator(QWidget* parent);
    ~TActivityIndicator() override;

    void SetSpinning(bool on);
    qreal Angle() const { return FAngle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal FAngle = 0;
    std::unique_ptr<Fmx::TFloatAnimation> FSpin;
};

class TProgressIndicator : public QObject {
public:
    TProgressIndicator() = default;
    ~TProgressIndicator() override;

    void Show(QWidget* parent, Fmx::TAlignLayout align = Fmx::TAlignLayout::Center);
    void Hide();

    // The control it is shown on, or nullptr.
    QWidget* Parent() const { return FParent; }
    TActivityIndicator* Indicator() const { return FAniIndicator; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyAlign();
    void ParentDestroyed();

    QPointer<TActivityIndicator> FAniIndicator;
    QPointer<QWidget> FParent;
    Fmx::TAlignLayout FAlign = Fmx::TAlignLayout::Center;
    QMetaObject::Connection FParentDestroyed;
};

// Created on first use, lives until the program ends.
TProgressIndicator& GetProgressIndicator();
