#pragma once
// One yellow information panel in the middle of a window, with a line and an
// optional detail line, shown while a long step runs. Showing it on another
// window moves it there.
#include "ui/controls/UDropShadow.h"
#include "platform/fmx/TBrush.h"

#include <QWidget>

class QLabel;

class TPopInfo : public QWidget {
public:
    static constexpr Fmx::TAlphaColor DefaultFill = 0xFFFACF4E;
    static constexpr Fmx::TAlphaColor DefaultText = 0xFF1A1A1A;

    // Shows (or updates) the panel on form and paints it at once, so that it
    // is seen before the step continues. Returns the panel.
    static TPopInfo* ShowPopInfo(QWidget* form, const QString& text, const QString& detailText);
    static void ReleaseSelf();

    TPopInfo(QWidget* owner, Fmx::TAlphaColor backgroundColor, bool isTranslucence, Fmx::TAlphaColor textColor);

    QLabel* Lab1 = nullptr;
    QLabel* Lab2 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CenterOnParent();

    Fmx::TAlphaColor FFill;
    TDropShadow FShadow{90, 3, 0.2, 0.3};
};
